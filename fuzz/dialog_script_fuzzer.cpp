// Any text given as a dialog script (--ui script:FILE): it reads, or it is
// refused with "NAME:LINE: why" naming a line the text has. A script that
// reads is played on a small dialog of every control kind, with a message
// box and a file dialog behind two of its buttons, for as many dialogs as
// it answers: it ends by fitting, by failing once at a line of its own, or
// with lines left over; it never waits, and every dialog closes.
#include <strings.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "platform/dialog_calls.hpp"
#include "platform/dialog_front_end.hpp"
#include "platform/dialog_front_ends.hpp"
#include "platform/dialog_window.hpp"
#include "sample_template.hpp"

namespace {

using dialog_test::kSampleEnglish;

// On the runtime tests' sample template: edit box 30 is disabled at the
// start and enabled by check box 10; push button 40 asks a Yes/No/Cancel
// message box, 41 opens a file dialog for a file that must exist.
class SampleEvents final : public platform::DialogEvents {
 public:
  platform::DialogWindow* window = nullptr;

  bool OnStart() override {
    window->Find(30)->Enable(false);
    window->Find(30)->SetLimit(6);
    window->Find(20)->SetChecked(true);
    return true;
  }

  void OnNotify(int id, platform::DialogNotification notification) override {
    if (notification != platform::DialogNotification::Clicked) return;
    switch (id) {
      case 10: window->Find(30)->Enable(window->Find(10)->checked()); break;
      case 40:
        // Cancel keeps the dialog open, as a question before OK would.
        if (MessageBoxA(window->hwnd(), "Keep going?", "Question", MB_YESNOCANCEL | MB_ICONQUESTION) == IDYES)
          window->Find(31)->SetText("yes");
        break;
      case 41: {
        char path[64] = "start.svx";
        OPENFILENAMEA request{};
        request.lStructSize = sizeof request;
        request.hwndOwner = window->hwnd();
        request.lpstrFilter = "Data Sets (*.svx)\0*.svx\0";
        request.lpstrFile = path;
        request.nMaxFile = sizeof path;
        request.lpstrTitle = "Open";
        request.lpstrDefExt = "svx";
        request.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
        if (GetOpenFileNameA(&request)) {
          if (std::memchr(path, 0, sizeof path) == nullptr) std::abort();  // the path overran its buffer
          window->Find(31)->SetText(path);
        }
        break;
      }
      case IDOK:
        // A message box refusing OK unless box 31 holds something.
        if (window->Find(31)->text().empty()) {
          MessageBoxA(window->hwnd(), "Box 31 is empty.", "Sample", MB_OK | MB_ICONERROR);
          window->SetFocus(31);
        } else {
          window->End(IDOK);
        }
        break;
      case IDCANCEL: window->End(IDCANCEL); break;
      default: break;
    }
  }
};

bool HasPictureLine(const std::string& text) {
  // Playing a picture line writes a file wherever the script says; such
  // scripts are only read.
  for (std::size_t at = 0; (at = text.find_first_of("pP", at)) != std::string::npos; ++at) {
    if (text.size() - at >= 7 && strncasecmp(text.c_str() + at, "picture", 7) == 0) return true;
  }
  return false;
}

// The line number a "NAME:LINE: why" text names, or -1.
long LineOf(const std::string& message, const std::string& name) {
  if (message.compare(0, name.size() + 1, name + ":") != 0) return -1;
  char* end = nullptr;
  const long line = std::strtol(message.c_str() + name.size() + 1, &end, 10);
  if (end == message.c_str() + name.size() + 1 || std::strncmp(end, ": ", 2) != 0) return -1;
  return line;
}

long LineCount(const std::string& text) {
  long lines = 0;
  for (char c : text) lines += c == '\n';
  return lines + (text.empty() || text.back() == '\n' ? 0 : 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string name = "fuzz.ui";
  const long lines = LineCount(text);
  std::string error;
  std::unique_ptr<platform::ScriptedFrontEnd> script = platform::ScriptedFrontEnd::FromText(name, text, &error);
  if (!script) {
    const long line = LineOf(error, name);
    if (line < 1 || line > lines) std::abort();  // a refusal must name a line of the text
    return 0;
  }
  if (HasPictureLine(text)) return 0;

  const platform::ScopedDialogFrontEnd answering(script.get());
  // Every line answers at most one dialog, so a script cannot keep more
  // dialogs open than it has lines; a few more show that the rest cancel.
  bool failed = false;
  for (long shown = 0; shown <= lines + 2; ++shown) {
    SampleEvents events;
    platform::DialogWindow dialog(kSampleEnglish, nullptr, events);
    events.window = &dialog;
    const int result = dialog.RunModal();
    if (!dialog.ended() || (result != IDOK && result != IDCANCEL)) std::abort();
    if (std::optional<std::string> failure = script->TakeFailure()) {
      if (failed) std::abort();  // a script fails once
      // A failure names a line of the text; only a script without lines
      // names none.
      const long line = LineOf(*failure, name);
      const bool lineless = failure->rfind(name + ": the script has no lines, ", 0) == 0;
      if (lineless ? line != -1 : (line < 1 || line > lines)) std::abort();
      if (result != IDCANCEL) std::abort();  // the dialog it failed in is cancelled
      failed = true;
    } else if (failed && result != IDCANCEL) {
      std::abort();  // after a failure every dialog is cancelled
    }
  }
  if (!failed) {
    // The script ended with a dialog still open, which is a failure, unless
    // every line was used; with lines + 3 dialogs shown it cannot have fitted.
    std::abort();
  }
  if (script->Leftover()) std::abort();  // failed scripts leave nothing over
  return 0;
}
