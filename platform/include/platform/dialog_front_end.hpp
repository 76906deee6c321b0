#pragma once
// Who answers dialogs: the one small interface between the dialog runtime and
// whatever plays the user. The host installs one at start (a script, an
// immediate OK or Cancel, or real windows); a dialog class never knows which.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hostapi/win_types.hpp"
#include "platform/export.hpp"

namespace platform {

class DialogWindow;

struct MessageBoxRequest {
  HWND owner;
  std::string text;
  std::string caption;
  UINT buttons;  // MB_OK, MB_OKCANCEL, ...
  UINT icon;     // MB_ICONERROR, ... or 0
};

struct FileFilter {
  std::string description;  // "Data Sets (*.svx)"
  std::string patterns;     // "*.svx"
};

struct OpenFileRequest {
  HWND owner;
  std::string title;
  std::vector<FileFilter> filters;
  std::string defaultExtension;
  std::string initialFolder;
  std::string startName;  // what the file-name buffer held
  DWORD flags;
  void* hook;
  std::size_t bufferSize;  // bytes for the path, the terminating NUL included
};

class DialogFrontEnd {
 public:
  virtual ~DialogFrontEnd() = default;
  // Plays the user on an open dialog until it ends (DialogWindow::End, by
  // the dialog's own code or the front end's).
  virtual void RunModal(DialogWindow& dialog) = 0;
  // The button pressed: one of the request's buttons (IDOK, IDCANCEL, ...).
  virtual int AnswerMessageBox(const MessageBoxRequest& request) = 0;
  // The chosen path, or nothing for Cancel.
  virtual std::optional<std::string> AnswerOpenFile(const OpenFileRequest& request) = 0;
  // A script that no longer fits what the dialogs ask: its file, line and
  // what did not fit, once; nothing when all went well. The host stops the
  // macro when it sees one after a command.
  virtual std::optional<std::string> TakeFailure() { return std::nullopt; }
};

// Makes `frontEnd` (kept by the caller) the one that answers; null restores
// the built-in one, which presses OK at once, cancels file dialogs and
// answers message boxes with their first button. Gives the one before.
PLATFORM_API DialogFrontEnd* SetDialogFrontEnd(DialogFrontEnd* frontEnd);
PLATFORM_API DialogFrontEnd& CurrentDialogFrontEnd();
// How many questions (dialogs to play, message boxes, file dialogs) the
// dialog runtime has put to the current front end so far. A front end
// fails only while it answers one, so who saw the same number before has no
// new failure to take.
PLATFORM_API std::uint64_t DialogQuestions();

// While it lives, `frontEnd` answers (null: the built-in one); then the one
// it found answers again, however the scope is left.
class ScopedDialogFrontEnd {
 public:
  explicit ScopedDialogFrontEnd(DialogFrontEnd* frontEnd) : previous_(SetDialogFrontEnd(frontEnd)) {}
  ~ScopedDialogFrontEnd() { SetDialogFrontEnd(previous_); }
  ScopedDialogFrontEnd(const ScopedDialogFrontEnd&) = delete;
  ScopedDialogFrontEnd& operator=(const ScopedDialogFrontEnd&) = delete;

 private:
  DialogFrontEnd* previous_;
};

// The buttons a message-box type offers, in their order; empty for an
// unknown type.
PLATFORM_API std::vector<int> MessageBoxButtons(UINT buttons);
// "OK", "Cancel", "Yes", ... for IDOK, IDCANCEL, ...; "" for another number.
PLATFORM_API const char* ButtonName(int button);

// `path` with the request's default extension added when its file name has
// no extension.
PLATFORM_API std::string WithDefaultExtension(const OpenFileRequest& request, const std::string& path);
// Why `path` cannot be the answer to `request` (a file that must exist and
// does not, a path the buffer cannot hold); nothing when it can.
PLATFORM_API std::optional<std::string> CheckOpenFileAnswer(const OpenFileRequest& request, const std::string& path);

}  // namespace platform
