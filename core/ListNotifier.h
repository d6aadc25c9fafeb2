// SPDX-License-Identifier: GPL-3.0-or-later
// Change notifications of the run lists, observed by the panes that show them.
#pragma once

#include <functional>
#include <map>
#include <memory>

namespace core {

struct ListChange {
  enum class Kind {
    Reset,      // everything may have changed (emptied, many removed)
    Inserted,   // one entry at index
    Removed,    // one entry at index
    Changed,    // the text of the entry at index
    Selection,  // the selected flag of the entry at index; index -1: of every entry
    TopLine,    // the top line shown moved to index
    Current,    // the current line (run log) moved to index
  };
  Kind kind = Kind::Reset;
  int index = -1;
};

class ListNotifier {
public:
  using Handler = std::function<void(const ListChange&)>;
  // Returns an id for Unsubscribe.
  int Subscribe(Handler handler);
  // Takes effect at once, also in the middle of a notification: a handler removed there is not called.
  void Unsubscribe(int id);

protected:
  // Calls, in the order they subscribed, the handlers subscribed when the call starts and still subscribed when
  // their turn comes; one subscribed on the way is called from the next notification on.
  void Notify(const ListChange& change) const;

private:
  // Shared, so that a handler that unsubscribes itself is not destroyed while it runs.
  std::map<int, std::shared_ptr<const Handler>> m_handlers;
  int m_nextId = 1;
};

}  // namespace core
