#include <strings.h>

#include <optional>
#include <string>

#include "dialogs/script_reader.hpp"
#include "platform/dialog_calls.hpp"
#include "platform/dialog_front_ends.hpp"
#include "platform/dialog_window.hpp"
#include "platform/write_failure.hpp"

namespace platform {
namespace {

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

std::string Describe(const DialogWindow& dialog) {
  return "dialog " + std::to_string(dialog.templateId()) + " " + Quote(dialog.caption());
}

const char* KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::CheckBox: return "a check box";
    case ControlKind::RadioButton: return "a radio button";
    case ControlKind::GroupBox: return "a group box";
    case ControlKind::Label: return "a label";
    case ControlKind::EditBox: return "an edit box";
    case ControlKind::PushButton: return "a push button";
    case ControlKind::DefaultPushButton: return "a default push button";
  }
  return "a control";
}

bool Is(const ScriptWord& word, const char* name) { return !word.quoted && strcasecmp(word.text.c_str(), name) == 0; }

// The answer that gives up: Cancel where offered, else No, else the first.
int GivingUp(UINT buttons) {
  // The outer loop runs over the preferences: Yes/No gives No, while Abort/Retry/Ignore has
  // neither Cancel nor No and gives Abort.
  const std::vector<int> offered = MessageBoxButtons(buttons);
  for (int button : {IDCANCEL, IDNO}) {
    for (int b : offered)
      if (b == button) return b;
  }
  return offered.empty() ? IDOK : offered.front();
}

}  // namespace

ScriptedFrontEnd::ScriptedFrontEnd(std::string name, std::vector<ScriptLine> lines)
    : name_(std::move(name)), lines_(std::move(lines)) {}

std::unique_ptr<ScriptedFrontEnd> ScriptedFrontEnd::FromText(const std::string& name, const std::string& text,
                                                             std::string* error) {
  std::string why;
  auto lines = script::ReadScript(text, &why);
  if (!lines) {
    // The reason already starts with the line number, so the message reads "name:3: reason".
    if (error != nullptr) *error = name + ":" + why;
    return nullptr;
  }
  return std::unique_ptr<ScriptedFrontEnd>(new ScriptedFrontEnd(name, std::move(*lines)));
}

std::unique_ptr<ScriptedFrontEnd> ScriptedFrontEnd::FromFile(const std::string& path, std::string* error) {
  std::string why;
  const std::optional<std::string> text = script::ReadScriptFile(path, &why);
  if (!text) {
    // "FILE:LINE: why" for a line, "FILE: why" for the file.
    const bool atLine = !why.empty() && why[0] >= '0' && why[0] <= '9';
    if (error != nullptr) *error = path + (atLine ? ":" : ": ") + why;
    return nullptr;
  }
  return FromText(path, *text, error);
}

std::string ScriptedFrontEnd::ScriptEnds() const {
  return lines_.empty() ? "the script has no lines" : "the script ends here";
}

// Moves past the line even if the caller then finds it wrong. The pointer leads into lines_, so
// lines_ must not change while a line is being played.
const ScriptLine* ScriptedFrontEnd::Next() { return next_ < lines_.size() ? &lines_[next_++] : nullptr; }

void ScriptedFrontEnd::Fail(const ScriptLine* line, const std::string& what) {
  if (failed_) return;
  failed_ = true;
  if (line == nullptr && lines_.empty()) {
    failure_ = name_ + ": " + what;  // an empty script has no line to name
    return;
  }
  const int number = line != nullptr ? line->number : lines_.back().number;
  failure_ = name_ + ":" + std::to_string(number) + ": " + what;
}

std::optional<std::string> ScriptedFrontEnd::TakeFailure() {
  std::optional<std::string> failure = std::move(failure_);
  // Moving from an optional leaves it holding a value, so it is emptied here and a second call
  // gives nothing. failed_ stays set, so taking the failure does not start the script again.
  failure_.reset();
  return failure;
}

std::optional<std::string> ScriptedFrontEnd::Leftover() const {
  // After a failure the remaining lines are left unplayed, which is no second thing to report.
  if (failed_ || next_ >= lines_.size()) return std::nullopt;
  return name_ + ":" + std::to_string(lines_[next_].number) + ": no dialog is open for this line";
}

void ScriptedFrontEnd::RunModal(DialogWindow& dialog) {
  while (!failed_ && !dialog.ended()) {
    const ScriptLine* line = Next();
    if (line == nullptr) {
      Fail(nullptr, ScriptEnds() + ", and " + Describe(dialog) + " is still open");
      break;
    }
    Play(dialog, *line);
  }
  // A script that gives up cancels the dialog the way a user would, so the
  // dialog's own Cancel rule gives the result.
  if (!dialog.ended()) dialog.PressCancel();
  if (!dialog.ended()) dialog.End(IDCANCEL);
}

DialogControl* ScriptedFrontEnd::Control(DialogWindow& dialog, const ScriptLine& line, std::size_t word) {
  const std::string& name = line.words[word].text;
  DialogControl* control = dialog.Find(script::ControlId(name).value_or(-1));
  if (control == nullptr) Fail(&line, Describe(dialog) + " has no control " + name);
  return control;
}

void ScriptedFrontEnd::Play(DialogWindow& dialog, const ScriptLine& line) {
  const auto& w = line.words;
  if (Is(w[0], "dialog")) {
    if (std::to_string(dialog.templateId()) != w[1].text) Fail(&line, Describe(dialog) + " is open, not dialog " + w[1].text);
    return;
  }
  if (Is(w[0], "message")) {
    Fail(&line, "no message box is open (" + Describe(dialog) + " is)");
    return;
  }
  if (Is(w[0], "file")) {
    Fail(&line, "no file dialog is open (" + Describe(dialog) + " is)");
    return;
  }
  if (Is(w[0], "expect")) {
    Expect(dialog, line);
    return;
  }
  if (Is(w[0], "enter")) {
    if (!dialog.PressEnter()) Fail(&line, Describe(dialog) + " has no default button to press");
    return;
  }
  if (Is(w[0], "escape")) {
    if (!dialog.PressCancel()) Fail(&line, Describe(dialog) + " has no Cancel button to press");
    return;
  }
  if (Is(w[0], "picture")) {
    if (!SaveDialogPicture(dialog, w[1].text)) {
      const std::string reason = WhyLastWriteFailed(w[1].text);
      Fail(&line, "the picture " + w[1].text + " cannot be written" + (reason.empty() ? "" : ": " + reason));
    }
    return;
  }
  DialogControl* control = Control(dialog, line, 1);
  if (control == nullptr) return;
  const std::string who = "control " + w[1].text + " (" + KindName(control->kind()) + ")";
  if (!control->enabled()) {
    Fail(&line, who + " is disabled");
    return;
  }
  if (Is(w[0], "click") || Is(w[0], "press")) {
    if (!dialog.Click(control->id())) Fail(&line, who + " cannot be clicked");
  } else if (Is(w[0], "type") || Is(w[0], "append")) {
    if (!dialog.Type(control->id(), w[2].text, Is(w[0], "append"))) Fail(&line, who + " cannot be typed into");
  } else if (Is(w[0], "focus")) {
    if (!dialog.MoveFocus(control->id())) Fail(&line, who + " cannot take the focus");
  }
}

void ScriptedFrontEnd::Expect(DialogWindow& dialog, const ScriptLine& line) {
  const auto& w = line.words;
  if (Is(w[1], "message")) {
    if (messageBoxes_.empty()) {
      Fail(&line, "no message box has been shown");
      return;
    }
    // A box takes its answer from the script before the next line is played, so the one checked
    // here is already closed: click OK, message OK, then expect message.
    const MessageBoxRequest& last = messageBoxes_.back();
    if (last.caption != w[2].text || last.text != w[3].text) {
      Fail(&line, "the last message box said " + Quote(last.caption) + " " + Quote(last.text) + ", expected " +
                      Quote(w[2].text) + " " + Quote(w[3].text));
    }
    return;
  }
  DialogControl* control = Control(dialog, line, 2);
  if (control == nullptr) return;
  const std::string who = "control " + w[2].text;
  if (Is(w[1], "text")) {
    if (control->text() != w[3].text) Fail(&line, who + " shows " + Quote(control->text()) + ", expected " + Quote(w[3].text));
  } else if (Is(w[1], "selected")) {
    const std::string selected = control->SelectedText();
    if (selected != w[3].text) Fail(&line, who + " has " + Quote(selected) + " selected, expected " + Quote(w[3].text));
  } else if (Is(w[1], "checked") || Is(w[1], "unchecked")) {
    const bool want = Is(w[1], "checked");
    if (control->checked() != want) Fail(&line, who + " is " + (control->checked() ? "checked" : "unchecked"));
  } else if (Is(w[1], "enabled") || Is(w[1], "disabled")) {
    const bool want = Is(w[1], "enabled");
    if (control->enabled() != want) Fail(&line, who + " is " + (control->enabled() ? "enabled" : "disabled"));
  } else if (Is(w[1], "focus")) {
    if (dialog.focus() != control->id()) {
      Fail(&line, "the focus is in " + (dialog.focus() == -1 ? std::string("no control") : "control " + std::to_string(dialog.focus())) +
                      ", not in " + who);
    }
  }
}

int ScriptedFrontEnd::AnswerMessageBox(const MessageBoxRequest& request) {
  messageBoxes_.push_back(request);
  if (failed_) return GivingUp(request.buttons);
  const std::string box = "a message box " + Quote(request.caption) + " " + Quote(request.text);
  const ScriptLine* line = Next();
  if (line == nullptr) {
    Fail(nullptr, ScriptEnds() + ", and " + box + " is open");
    return GivingUp(request.buttons);
  }
  if (!Is(line->words[0], "message")) {
    Fail(line, box + " is open, and this line does not answer it");
    return GivingUp(request.buttons);
  }
  const int button = script::ButtonId(line->words[1].text).value_or(0);
  for (int offered : MessageBoxButtons(request.buttons)) {
    if (offered == button) return button;
  }
  std::string names;
  for (int offered : MessageBoxButtons(request.buttons)) names += std::string(names.empty() ? "" : ", ") + ButtonName(offered);
  Fail(line, box + " offers " + names + ", not " + line->words[1].text);
  return GivingUp(request.buttons);
}

std::optional<std::string> ScriptedFrontEnd::AnswerOpenFile(const OpenFileRequest& request) {
  fileDialogs_.push_back(request);
  if (failed_) return std::nullopt;
  const std::string box = "a file dialog " + Quote(request.title);
  const ScriptLine* line = Next();
  if (line == nullptr) {
    Fail(nullptr, ScriptEnds() + ", and " + box + " is open");
    return std::nullopt;
  }
  if (!Is(line->words[0], "file")) {
    Fail(line, box + " is open, and this line does not answer it");
    return std::nullopt;
  }
  if (Is(line->words[1], "cancel")) return std::nullopt;
  if (auto why = CheckOpenFileAnswer(request, line->words[1].text)) {
    Fail(line, *why);
    return std::nullopt;
  }
  return line->words[1].text;
}

}  // namespace platform
