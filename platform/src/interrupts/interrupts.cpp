#include "platform/interrupts.hpp"

#include <signal.h>

#include <atomic>

namespace platform {
namespace {

// A handler may touch only a lock-free atomic: nothing that allocates or
// locks.
std::atomic<int> pending{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnInterruptSignal(int signal) { NoteInterrupt(signal); }

}  // namespace

void NoteInterrupt(int signal) noexcept {
  // The first signal decides the exit status; later ones change nothing.
  int none = 0;
  pending.compare_exchange_strong(none, signal, std::memory_order_relaxed);
}

int PendingInterrupt() noexcept { return pending.load(std::memory_order_relaxed); }

const std::atomic<int>& InterruptNote() noexcept { return pending; }

bool NoteInterruptSignals() noexcept {
  struct sigaction action {};
  action.sa_handler = &OnInterruptSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    // A signal the parent set to be ignored stays ignored (a run started
    // with nohup, or in the background of a script, is meant to outlive
    // its terminal or its Ctrl-C).
    struct sigaction before {};
    if (::sigaction(signal, nullptr, &before) != 0) return false;
    if (before.sa_handler == SIG_IGN) continue;
    if (::sigaction(signal, &action, nullptr) != 0) return false;
  }
  return true;
}

}  // namespace platform
