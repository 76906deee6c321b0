#pragma once
// The end of a run by an interrupt signal (platform/interrupts.hpp). The
// interpreter stops at its next statement by throwing Interrupted, which
// unwinds everything the run holds (its report files' temporary files go
// with their writers); quillet-host catches it, ends the plug-in's instance
// and exits with 128 plus the signal. It is no std::exception, so that
// nothing that handles a macro's errors takes it for one.
#include <string>

#include "host/macro/run_macro.hpp"
#include "platform/interrupts.hpp"

namespace host {

struct Interrupted {
  int signal;
  std::string place;  // "FILE:LINE" of the last statement run, or ""
};

[[noreturn]] inline void StopInterrupted(int signal) { throw Interrupted{signal, macro::RunningStatementPlace()}; }

// Throws Interrupted when an interrupt signal has come; cheap when none has.
inline void StopIfInterrupted() {
  if (const int signal = platform::PendingInterrupt(); signal != 0) [[unlikely]]
    StopInterrupted(signal);
}

// The same on the note (platform::InterruptNote()) found once: a load and a
// branch, for the interpreter's every statement.
inline void StopIfInterrupted(const std::atomic<int>& note) {
  if (const int signal = note.load(std::memory_order_relaxed); signal != 0) [[unlikely]]
    StopInterrupted(signal);
}

}  // namespace host
