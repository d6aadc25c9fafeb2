// Change notifications of the run lists, observed by the panes that show them.
#pragma once

#include <functional>
#include <map>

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
  void Unsubscribe(int id);

protected:
  void Notify(const ListChange& change) const;

private:
  std::map<int, Handler> m_handlers;
  int m_nextId = 1;
};

}  // namespace core
