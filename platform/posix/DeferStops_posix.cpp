// Stop signals held back with the thread's signal mask.
#include "platform/DeferStops.h"

#include <csignal>
#include <iterator>
#include <pthread.h>

namespace platform {

namespace {

constexpr int kStops[] = {SIGINT, SIGTERM, SIGHUP};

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
}

DeferStops::~DeferStops() {
  if (!m_held) return;
  // Only the ones this guard blocked: an outer guard, or the program, keeps its own.
  sigset_t release;
  sigemptyset(&release);
  for (unsigned i = 0; i < std::size(kStops); ++i) {
    if ((m_blockedBefore & (1u << i)) == 0) sigaddset(&release, kStops[i]);
  }
  pthread_sigmask(SIG_UNBLOCK, &release, nullptr);
}

}  // namespace platform
