// SPDX-License-Identifier: GPL-3.0-or-later
// Change notifications of the run lists.
#include "core/ListNotifier.h"

namespace core {

int ListNotifier::Subscribe(Handler handler) {
  const int id = m_nextId++;
  m_handlers.emplace(id, std::make_shared<const Handler>(std::move(handler)));
  return id;
}

void ListNotifier::Unsubscribe(int id) { m_handlers.erase(id); }

void ListNotifier::Notify(const ListChange& change) const {
  // Ids grow with every subscription: one from end on was subscribed during this pass.
  const int end = m_nextId;
  // Looked up afresh after each call, since a handler may unsubscribe itself or any other.
  for (auto it = m_handlers.begin(); it != m_handlers.end() && it->first < end;) {
    const int id = it->first;
    const std::shared_ptr<const Handler> handler = it->second;
    if (*handler) (*handler)(change);
    it = m_handlers.upper_bound(id);
  }
}

}  // namespace core
