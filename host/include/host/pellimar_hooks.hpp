#pragma once
// The host's side of libpellimar. The plug-in calls pellimar with a bare
// hostapi::CCommandProcessor*; pellimar finds the host's error sink for that
// processor here (the host's processor attaches itself while it lives), and
// records what has no real counterpart in this stand-in (help requests, the
// function-key inhibitor) so the host and tests can read it.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "hostapi/client_processor.hpp"
#include "hostapi/pellimar.hpp"
#include "platform/dialog_calls.hpp"

namespace pellimar {

// Receives the messages raised through FormatErrorEx / FormatErrorNumEx.
class ErrorSink {
 public:
  virtual void RaiseMessage(hostapi::Status number, std::string_view text) = 0;

 protected:
  ~ErrorSink() = default;
};

// While attached, messages raised on `processor` go to `sink`. The formatter
// raises the processor's pending-error count itself (also without a sink),
// except for a processor of the older interface revision, whose sink counts
// them (`sinkCounts`): `processor` is the address the plug-in was given, of
// either revision (hostapi/revision.hpp).
PELLIMAR_API void AttachErrorSink(const void* processor, ErrorSink* sink, bool sinkCounts = false);
PELLIMAR_API void DetachErrorSink(const void* processor);

// Flags GetKorvaneSelectFileBits adds.
inline constexpr DWORD kKorvaneSelectFileFlags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_EXPLORER;

// A help request made through DisplayHelp; the host keeps every one, in
// order, whether or not a page was found for it.
struct HelpRequest {
  hostapi::CCommandProcessor* processor;
  std::string file;
  UINT command;
  std::uintptr_t data;
};
PELLIMAR_API std::vector<HelpRequest> HelpRequests();
PELLIMAR_API void ClearHelpRequests();

// Where each help request is told to the user as one line: the error
// stream unless set; null tells nobody (a test that reads HelpRequests).
// Gives the stream before.
PELLIMAR_API std::FILE* SetHelpNotes(std::FILE* stream);

// While it lives, help requests are told to nobody.
class ScopedQuietHelp {
 public:
  ScopedQuietHelp() : previous_(SetHelpNotes(nullptr)) {}
  ~ScopedQuietHelp() { SetHelpNotes(previous_); }
  ScopedQuietHelp(const ScopedQuietHelp&) = delete;
  ScopedQuietHelp& operator=(const ScopedQuietHelp&) = delete;

 private:
  std::FILE* previous_;
};

// How many CMyFunctionKeyInhibitor objects are alive.
PELLIMAR_API int FunctionKeyInhibitDepth();

}  // namespace pellimar
