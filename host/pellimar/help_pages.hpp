#pragma once
// The help of this host. Where the real host's help engine reads a compiled
// help file, this one reads a help index of the same name: an INI text that
// names, for the contents and for each context number, a page beside it.
//
//   [Contents]
//   Page=commands.md
//   [Topics]
//   256=run-options.md
//
// A page found is opened with the desktop's opener (xdg-open) when a
// display is present; otherwise the host says which page it would open.
#include <cstdint>
#include <string>

#include "hostapi/win_types.hpp"

namespace pellimar {

struct HelpPage {
  bool found = false;
  std::string page;     // absolute path of the page, when found
  std::string shown;    // the page as the user named its folder (through _HELPPATH$)
  std::string problem;  // what is wrong, when not found
  std::string what;     // "contents" or "topic 256"
};

HelpPage ResolveHelpPage(const std::string& helpFile, UINT command, std::uintptr_t data);

// True when there is a display for the opener to show the page on.
bool DisplayPresent();

// Starts `opener` (looked up in PATH) on `page`, without waiting for it.
// False when no such program is found or it cannot be started.
bool OpenDetached(const char* opener, const std::string& page);

}  // namespace pellimar
