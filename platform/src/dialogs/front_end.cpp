#include <filesystem>
#include <iostream>

#include "platform/dialog_calls.hpp"
#include "platform/dialog_front_end.hpp"
#include "platform/dialog_front_ends.hpp"
#include "dialogs/front_end_to_ask.hpp"

namespace platform {
namespace {

DialogFrontEnd* gFrontEnd = nullptr;
std::uint64_t gQuestions = 0;

DialogFrontEnd& BuiltIn() {
  // Made on first use and never deleted, so it is still there while statics are destroyed at exit.
  static auto* builtIn = new ImmediateFrontEnd(ImmediateFrontEnd::Press::Ok, std::cerr);
  return *builtIn;
}

}  // namespace

// The pointer is kept, not owned: the object must live as long as it is set. Null brings the
// built-in one back, and a null result means that one was in use.
DialogFrontEnd* SetDialogFrontEnd(DialogFrontEnd* frontEnd) {
  DialogFrontEnd* previous = gFrontEnd;
  gFrontEnd = frontEnd;
  return previous;
}

DialogFrontEnd& CurrentDialogFrontEnd() { return gFrontEnd != nullptr ? *gFrontEnd : BuiltIn(); }

std::uint64_t DialogQuestions() { return gQuestions; }

DialogFrontEnd& FrontEndToAsk() {
  ++gQuestions;
  return CurrentDialogFrontEnd();
}

std::vector<int> MessageBoxButtons(UINT buttons) {
  switch (buttons & MB_TYPEMASK) {
    case MB_OK: return {IDOK};
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {};
  }
}

const char* ButtonName(int button) {
  switch (button) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "Abort";
    case IDRETRY: return "Retry";
    case IDIGNORE: return "Ignore";
    case IDYES: return "Yes";
    case IDNO: return "No";
    default: return "";
  }
}

std::string WithDefaultExtension(const OpenFileRequest& request, const std::string& path) {
  if (request.defaultExtension.empty()) return path;
  const std::filesystem::path p(path);
  // A path ending in a slash has no file name to extend. With "txt", "notes" becomes "notes.txt",
  // while "notes." counts as having an extension and stays.
  if (p.filename().empty() || p.has_extension()) return path;
  return path + "." + request.defaultExtension;
}

std::optional<std::string> CheckOpenFileAnswer(const OpenFileRequest& request, const std::string& answer) {
  const std::string path = WithDefaultExtension(request, answer);
  if (path.empty()) return std::string("an empty file name");
  // The 1 is for the closing NUL: a buffer of 260 takes a path of 259 bytes.
  if (path.size() + 1 > request.bufferSize) {
    return "the path " + path + " is longer than the dialog's buffer of " + std::to_string(request.bufferSize) +
           " bytes";
  }
  std::error_code ec;
  if ((request.flags & OFN_FILEMUSTEXIST) != 0 && !std::filesystem::is_regular_file(path, ec)) {
    return "the dialog asks for an existing file, and " + path + " is none";
  }
  if ((request.flags & OFN_PATHMUSTEXIST) != 0) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
      return "the dialog asks for an existing folder, and " + folder.string() + " is none";
    }
  }
  return std::nullopt;
}

}  // namespace platform
