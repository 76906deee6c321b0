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

// Throws Interrupted when an interrupt signal has come; cheap when none has.
inline void StopIfInterrupted() {
  if (const int signal = platform::PendingInterrupt(); signal != 0) [[unlikely]] {
    throw Interrupted{signal, macro::RunningStatementPlace()};
  }
}

}  // namespace host
