#pragma once
// Another user of a shared folder, as the whole-file writer meets one: at
// one step of a write, the writer's temporary file is swapped for a link to
// a file of the victim's. Installed as the writer's step observer.
#include <string>

#include "platform/whole_file_writer.hpp"

namespace quillet::test {

struct LinkSwap {
  platform::files::WholeFileWriter::Step at;
  std::string victim;
  bool done = false;
};

// The step observer: at `swap->at` (once), a link to the victim made beside
// the temporary file and renamed over it in one step, as an attacker would.
void SwapForLink(platform::files::WholeFileWriter::Step step, const std::string& temporary, void* swap);

}  // namespace quillet::test
