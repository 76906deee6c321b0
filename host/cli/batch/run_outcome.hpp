#pragma once
// How one run of a batch ended, as the summary shows it.
#include <string>

namespace quillet_host::batch {

struct RunOutcome {
  enum class Ending {
    Exited,     // `code` is its exit status
    Signalled,  // ended by signal `code` (a crash, or killed)
    Lost,       // a cluster's task that left no status
  };
  Ending ending = Ending::Exited;
  int code = 0;
  double seconds = 0;
  std::string firstError;  // the first error line it wrote, or its last line when it failed without one

  bool succeeded() const { return ending == Ending::Exited && code == 0; }
  // "0", "1", "SIGSEGV", "no status".
  std::string StatusText() const;
};

// Seconds as the summary and the progress show them: "0.412".
std::string SecondsText(double seconds);

}  // namespace quillet_host::batch
