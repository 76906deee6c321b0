#pragma once
// Interrupts of a run (SIGINT, SIGTERM, SIGHUP): the signal handler only
// notes which signal came, as a handler may safely do; the program acts on
// it where it can stop cleanly (between statements of a macro, in the
// loops of a window waiting for its user), removes what it was writing and
// ends. The note lives here, in the one library every module of the
// process shares, so that the host and its window module see the same one.
#include <atomic>

#include "platform/export.hpp"

namespace platform {

// Handlers for SIGINT, SIGTERM and SIGHUP that note the signal. System
// calls they interrupt are restarted, so that output under way is not lost;
// the waits of windows and of child processes notice the note themselves.
// A signal that is ignored when they are installed stays ignored. False
// when a handler cannot be installed (errno says why).
PLATFORM_API bool NoteInterruptSignals() noexcept;

// The first interrupt signal that came since the handlers were installed,
// or 0 when none has.
PLATFORM_API int PendingInterrupt() noexcept;

// Where that signal is noted, for a loop that looks between every two of its
// steps (a macro's statements): read with relaxed order, it is
// PendingInterrupt() without a call.
PLATFORM_API const std::atomic<int>& InterruptNote() noexcept;

// Notes `signal` as an interrupt; what the handlers do. Safe in a signal
// handler.
PLATFORM_API void NoteInterrupt(int signal) noexcept;

}  // namespace platform
