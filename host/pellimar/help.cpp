// Help requests. There is no help viewer in this host: a request is kept
// for the host to read and shown to the user as one line on stderr.
#include <cstdio>
#include <vector>

#include "host/pellimar_hooks.hpp"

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
  } catch (...) {
  }
  if (command == HELP_CONTENTS) {
    std::fprintf(stderr, "help: %s (contents)\n", name);
  } else if (command == HELP_CONTEXT) {
    std::fprintf(stderr, "help: %s (topic %ju)\n", name, static_cast<std::uintmax_t>(data));
  } else {
    std::fprintf(stderr, "help: %s (command %u, data %ju)\n", name, command, static_cast<std::uintmax_t>(data));
  }
}
