// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the change notifications: handlers that unsubscribe or subscribe while a notification is going on.
#include "core/ListNotifier.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class Notifier : public core::ListNotifier {
public:
  void Send() { Notify({core::ListChange::Kind::Reset, -1}); }
};

// Each handler writes its letter into calls; the pass's order is the subscription order.
struct Pass {
  Notifier notifier;
  std::string calls;
  int Add(char letter, std::function<void()> alsoDo = {}) {
    return notifier.Subscribe([this, letter, alsoDo](const core::ListChange&) {
      calls += letter;
      if (alsoDo) alsoDo();
    });
  }
};

TEST(ListNotifier, AHandlerRemovedEarlierInThePassDoesNotRun) {
  Pass p;
  int c = 0;
  p.Add('a', [&] { p.notifier.Unsubscribe(c); });
  p.Add('b');
  c = p.Add('c');
  p.notifier.Send();
  EXPECT_EQ(p.calls, "ab");
  p.notifier.Send();
  EXPECT_EQ(p.calls, "abab");
}

TEST(ListNotifier, AHandlerMayRemoveItselfAndTheOthersStillRun) {
  Pass p;
  int b = 0;
  p.Add('a');
  // Its own state is used after the removal: the handler must outlive its own call.
  b = p.Add('b', [&] {
    p.notifier.Unsubscribe(b);
    p.calls += '!';
  });
  p.Add('c');
  p.notifier.Send();
  EXPECT_EQ(p.calls, "ab!c");
  p.notifier.Send();
  EXPECT_EQ(p.calls, "ab!cac");
}

TEST(ListNotifier, AHandlerAddedDuringThePassRunsFromTheNextOne) {
  Pass p;
  bool added = false;
  p.Add('a', [&] {
    if (!added) p.Add('n');
    added = true;
  });
  p.Add('b');
  p.notifier.Send();
  EXPECT_EQ(p.calls, "ab");
  p.notifier.Send();
  EXPECT_EQ(p.calls, "ababn");
}

TEST(ListNotifier, ANotificationFromInsideAHandlerReachesEveryHandler) {
  Pass p;
  bool nested = false;
  p.Add('a', [&] {
    if (nested) return;
    nested = true;
    p.notifier.Send();
  });
  p.Add('b');
  p.notifier.Send();
  EXPECT_EQ(p.calls, "aabb");
}

}  // namespace
