#include "dialogs/open_file_window.hpp"

#include <FL/Fl.H>
#include <FL/Fl_File_Chooser.H>

#include <filesystem>

#include "dialogs/message_box_window.hpp"
#include "platform/dialog_calls.hpp"
#include "window_id.hpp"

namespace host::gui {
namespace {

std::string Patterns(const std::string& patterns) {
  std::string list;
  int count = 0;
  std::size_t start = 0;
  while (start <= patterns.size()) {
    std::size_t end = patterns.find(';', start);
    if (end == std::string::npos) end = patterns.size();
    std::string one = patterns.substr(start, end - start);
    if (one == "*.*") one = "*";
    if (!one.empty()) list += (count++ > 0 ? "," : "") + one;
    start = end + 1;
  }
  return count > 1 ? "{" + list + "}" : list;
}

}  // namespace

std::string ToolkitFilter(const platform::OpenFileRequest& request) {
  std::string filter;
  for (const platform::FileFilter& f : request.filters) {
    // The toolkit reads the pattern between the last parentheses.
    std::string name = f.description.substr(0, f.description.find('('));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (!filter.empty()) filter += '\t';
    filter += (name.empty() ? f.patterns : name) + " (" + Patterns(f.patterns) + ")";
  }
  return filter.empty() ? "*" : filter;
}

std::optional<std::string> RunOpenFileWindow(const platform::OpenFileRequest& request, const ShownObserver& observer) {
  std::error_code ec;
  std::string folder = request.initialFolder;
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) folder = ".";
  const std::string filter = ToolkitFilter(request);
  Fl_File_Chooser chooser(folder.c_str(), filter.c_str(), Fl_File_Chooser::SINGLE, request.title.c_str());
  chooser.preview(0);
  if (!request.startName.empty()) chooser.value(request.startName.c_str());
  while (true) {
    chooser.show();
    Fl::flush();
    // The chooser's window is the one just shown.
    if (Fl_Window* window = Fl::first_window(); observer && window != nullptr) {
      ShownWindow shown;
      shown.kind = ShownWindow::Kind::OpenFile;
      shown.title = request.title;
      shown.windowId = XWindowOf(window);
      shown.x = window->x(), shown.y = window->y(), shown.width = window->w(), shown.height = window->h();
      observer(shown);
    }
    while (chooser.shown()) Fl::wait(0.1);
    const char* picked = chooser.value();
    if (picked == nullptr || *picked == '\0') return std::nullopt;
    const std::string path = platform::WithDefaultExtension(request, picked);
    const std::optional<std::string> why = platform::CheckOpenFileAnswer(request, path);
    if (!why) return path;
    // As the system's own dialog: say why, and ask again.
    RunMessageBoxWindow(platform::MessageBoxRequest{request.owner, *why, request.title, MB_OK,
                                                    MB_ICONWARNING});
  }
}

}  // namespace host::gui
