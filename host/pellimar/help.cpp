// Help requests: each is kept for the host to read, resolved to a page of
// the help index (help_pages.hpp), opened where a display is present, and
// told to the user as one line (on stderr unless the host chose otherwise).
#include <cstdio>
#include <string>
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

std::FILE*& Notes() {
  static std::FILE* notes = stderr;
  return notes;
}

// One line telling the user what became of a help request.
void TellHelp(const std::string& line) {
  if (Notes() != nullptr) std::fprintf(Notes(), "help: %s\n", line.c_str());
}
}  // namespace

std::vector<HelpRequest> HelpRequests() { return Requests(); }
void ClearHelpRequests() { Requests().clear(); }

std::FILE* SetHelpNotes(std::FILE* stream) {
  std::FILE* previous = Notes();
  Notes() = stream;
  return previous;
}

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
      pellimar::TellHelp(help.problem);
    } else if (!pellimar::DisplayPresent()) {
      pellimar::TellHelp(help.shown + " (" + help.what + "; no display to open it on)");
    } else if (pellimar::OpenDetached("xdg-open", help.page)) {
      pellimar::TellHelp("opening " + help.shown + " (" + help.what + ")");
    } else {
      pellimar::TellHelp(help.shown + " (" + help.what + "; xdg-open could not be started)");
    }
  } catch (...) {
    if (pellimar::Notes() != nullptr)
      std::fprintf(pellimar::Notes(), "help: %s (command %u, data %ju)\n", name, command,
                   static_cast<std::uintmax_t>(data));
  }
}
