// SPDX-License-Identifier: GPL-3.0-or-later
// Stop signals held back with the thread's signal mask and, for the other threads, a handler that notes them.
#include "platform/DeferStops.h"

#include <pthread.h>
#include <atomic>
#include <csignal>
#include <iterator>

namespace platform {

namespace {

constexpr int kStops[] = {SIGINT, SIGTERM, SIGHUP};

// A stop that reached another thread while a guard held the default action back; raised again at the guard's end.
// Lock-free atomics: set in a handler on one thread, taken on another.
std::atomic<int> g_noted[std::size(kStops)] = {};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void NoteStop(int signal) {
  for (unsigned i = 0; i < std::size(kStops); ++i) {
    if (kStops[i] == signal) g_noted[i] = 1;
  }
}

}  // namespace

DeferStops::DeferStops() {
  sigset_t stops, before;
  sigemptyset(&stops);
  for (const int signal : kStops) sigaddset(&stops, signal);
  if (pthread_sigmask(SIG_BLOCK, &stops, &before) != 0) return;
  m_held = true;
  for (unsigned i = 0; i < std::size(kStops); ++i) {
    if (sigismember(&before, kStops[i]) == 1) m_blockedBefore |= 1u << i;
  }
  // The mask holds this thread only; a process-wide stop may land on another thread (the toolkit's, the journal's)
  // and end the process there. Where the action is the default one, a noting handler stands in while the guard
  // lives. A program's own handler (the CLI's) is left as it is.
  for (unsigned i = 0; i < std::size(kStops); ++i) {
    struct sigaction current {};
    if (sigaction(kStops[i], nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction noting {};
    noting.sa_handler = NoteStop;
    sigemptyset(&noting.sa_mask);
    if (sigaction(kStops[i], &noting, nullptr) == 0) m_noting |= 1u << i;
  }
}

DeferStops::~DeferStops() {
  if (!m_held) return;
  unsigned raiseAgain = 0;
  for (unsigned i = 0; i < std::size(kStops); ++i) {
    if ((m_noting & (1u << i)) == 0) continue;
    struct sigaction original {};
    original.sa_handler = SIG_DFL;
    sigemptyset(&original.sa_mask);
    sigaction(kStops[i], &original, nullptr);
    if (g_noted[i].exchange(0) != 0) raiseAgain |= 1u << i;
  }
  // Only the ones this guard blocked: an outer guard, or the program, keeps its own.
  sigset_t release;
  sigemptyset(&release);
  for (unsigned i = 0; i < std::size(kStops); ++i) {
    if ((m_blockedBefore & (1u << i)) == 0) sigaddset(&release, kStops[i]);
  }
  pthread_sigmask(SIG_UNBLOCK, &release, nullptr);
  // The file has its old or its new name again: a stop noted meanwhile now takes its default course.
  for (unsigned i = 0; i < std::size(kStops); ++i) {
    if ((raiseAgain & (1u << i)) != 0) std::raise(kStops[i]);
  }
}

}  // namespace platform
