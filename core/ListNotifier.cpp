// Change notifications of the run lists.
#include "core/ListNotifier.h"

#include <vector>

namespace core {

int ListNotifier::Subscribe(Handler handler) {
  const int id = m_nextId++;
  m_handlers.emplace(id, std::move(handler));
  return id;
}

void ListNotifier::Unsubscribe(int id) { m_handlers.erase(id); }

void ListNotifier::Notify(const ListChange& change) const {
  if (m_handlers.empty()) return;
  // A handler may unsubscribe itself (or another) while we are calling them.
  std::vector<Handler> handlers;
  handlers.reserve(m_handlers.size());
  for (const auto& [id, handler] : m_handlers) handlers.push_back(handler);
  for (const auto& handler : handlers) {
    if (handler) handler(change);
  }
}

}  // namespace core
