#pragma once
// The front ends that live beside the runtime: immediate OK or Cancel for
// batch runs, and a script of user actions for tests and --ui script:FILE
// (its format: docs/dialogs.md).
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog_front_end.hpp"
#include "platform/export.hpp"

namespace platform {

class DialogControl;
class DialogWindow;

// Presses OK (or Cancel) as soon as a dialog opens. When the dialog refuses
// OK (a message box, or a check that keeps it open), what it said is written
// to `notes` and the dialog is closed with Cancel, so a run never waits.
// Message boxes are answered with their first button, file dialogs cancelled.
class PLATFORM_API ImmediateFrontEnd final : public DialogFrontEnd {
 public:
  enum class Press { Ok, Cancel };
  // Every note starts with `prefix`. `announce`, when not empty, is written
  // once, at the first dialog (to say that nobody was asked).
  ImmediateFrontEnd(Press press, std::ostream& notes, std::string prefix = {}, std::string announce = {});

  void RunModal(DialogWindow& dialog) override;
  int AnswerMessageBox(const MessageBoxRequest& request) override;
  std::optional<std::string> AnswerOpenFile(const OpenFileRequest& request) override;

 private:
  Press press_;
  std::ostream& notes_;
  std::string prefix_;
  std::string announce_;
  std::vector<MessageBoxRequest> shown_;  // message boxes of the dialog now pressed
};

// One line of a script, as read.
struct ScriptWord {
  std::string text;  // unquoted
  bool quoted;
};
struct ScriptLine {
  int number;
  std::vector<ScriptWord> words;  // the verb first
};

// Plays a script of user actions, line by line. A line that does not fit
// (an unknown control, a disabled one, a check that fails, a message box or
// file dialog nobody answers, an answer with nothing to answer) ends the
// dialog with Cancel and is kept as the failure "FILE:LINE: what"; after it
// every dialog closes at once with Cancel.
class PLATFORM_API ScriptedFrontEnd final : public DialogFrontEnd {
 public:
  // Reads and checks every line; nothing when the text does not read,
  // with the reason ("FILE:LINE: ...") in `error`.
  static std::unique_ptr<ScriptedFrontEnd> FromText(const std::string& name, const std::string& text,
                                                    std::string* error);
  // The same for a script file, which is read only when it is a regular
  // file (a FIFO or device is refused at once, without waiting) and whose
  // lines may be at most 1 MiB long; nothing, with the reason ("FILE: no
  // such file", "FILE: is not a regular file (...)", "FILE:LINE: the line
  // is longer than 1 MiB") in `error`, when it is not one to read.
  static std::unique_ptr<ScriptedFrontEnd> FromFile(const std::string& path, std::string* error);

  void RunModal(DialogWindow& dialog) override;
  int AnswerMessageBox(const MessageBoxRequest& request) override;
  std::optional<std::string> AnswerOpenFile(const OpenFileRequest& request) override;
  std::optional<std::string> TakeFailure() override;

  // Lines not yet played, as a failure naming the first of them; nothing
  // when the script was played to its end. For the end of a run.
  std::optional<std::string> Leftover() const;
  // What the dialogs asked, for tests.
  const std::vector<MessageBoxRequest>& messageBoxes() const { return messageBoxes_; }
  const std::vector<OpenFileRequest>& fileDialogs() const { return fileDialogs_; }

 private:
  ScriptedFrontEnd(std::string name, std::vector<ScriptLine> lines);
  void Play(DialogWindow& dialog, const ScriptLine& line);
  void Expect(DialogWindow& dialog, const ScriptLine& line);
  DialogControl* Control(DialogWindow& dialog, const ScriptLine& line, std::size_t word);
  void Fail(const ScriptLine* line, const std::string& what);
  std::string ScriptEnds() const;
  const ScriptLine* Next();

  std::string name_;
  std::vector<ScriptLine> lines_;
  std::size_t next_ = 0;
  bool failed_ = false;
  std::optional<std::string> failure_;
  std::vector<MessageBoxRequest> messageBoxes_;
  std::vector<OpenFileRequest> fileDialogs_;
};

}  // namespace platform
