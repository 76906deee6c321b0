// Help requests: each is kept for the host to read, resolved to a page of
// the help index (help_pages.hpp), opened where a display is present, and
// told to the user as one line on stderr.
#include <cstdio>
#include <vector>

#include "help_pages.hpp"
#include "host/pellimar_hooks.hpp"
#include "platform/shown_text.hpp"

namespace pellimar {

namespace {
std::vector<HelpRequest>& Requests() {
  static std::vector<HelpRequest> requests;
  return requests;
}
}  // namespace

std::vector<HelpRequest> HelpRequests() { return Requests(); }
void ClearHelpRequests() { Requests().clear(); }

}  // namespace pellimar

extern "C" void DisplayHelp(hostapi::CCommandProcessor* cp, const char* file, UINT command, std::uintptr_t data) {
  const char* name = file != nullptr ? file : "";
  // Called from plug-in handlers, which must not throw: a request the host
  // cannot keep is still shown.
  try {
    pellimar::Requests().push_back(pellimar::HelpRequest{cp, name, command, data});
    pellimar::HelpPage help = pellimar::ResolveHelpPage(name, command, data);
    // The page names come from the help index, a file.
    help.problem = platform::ShownText(help.problem);
    help.shown = platform::ShownText(help.shown);
    if (!help.found) {
      std::fprintf(stderr, "help: %s\n", help.problem.c_str());
    } else if (!pellimar::DisplayPresent()) {
      std::fprintf(stderr, "help: %s (%s; no display to open it on)\n", help.shown.c_str(), help.what.c_str());
    } else if (pellimar::OpenDetached("xdg-open", help.page)) {
      std::fprintf(stderr, "help: opening %s (%s)\n", help.shown.c_str(), help.what.c_str());
    } else {
      std::fprintf(stderr, "help: %s (%s; xdg-open could not be started)\n", help.shown.c_str(), help.what.c_str());
    }
  } catch (...) {
    std::fprintf(stderr, "help: %s (command %u, data %ju)\n", name, command, static_cast<std::uintmax_t>(data));
  }
}
