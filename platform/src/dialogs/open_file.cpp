#include <cstring>
#include <filesystem>
#include <string>

#include "platform/dialog_calls.hpp"
#include "platform/dialog_front_end.hpp"
#include "platform/fault_sites.hpp"
#include "platform/faults.hpp"
#include "dialogs/front_end_to_ask.hpp"

namespace {

DWORD gLastError = 0;

// The filter list: pairs of NUL-ended texts, the list ended by an empty text.
std::vector<platform::FileFilter> ReadFilters(const char* list) {
  std::vector<platform::FileFilter> filters;
  if (list == nullptr) return filters;
  while (*list != '\0') {
    platform::FileFilter filter;
    filter.description = list;
    // Steps over the text and its NUL. "Text\0*.txt\0\0" gives one filter, and the second NUL in a
    // row ends the loop.
    list += filter.description.size() + 1;
    if (*list == '\0') break;  // a description without its patterns ends the list
    filter.patterns = list;
    list += filter.patterns.size() + 1;
    filters.push_back(std::move(filter));
  }
  return filters;
}

}  // namespace

extern "C" DWORD CommDlgExtendedError() { return gLastError; }

extern "C" BOOL GetOpenFileNameA(OPENFILENAMEA* ofn) {
  gLastError = 0;
  if (ofn == nullptr || platform::faults::Enter(platform::faults::Site::GetOpenFileNameA)) {
    gLastError = CDERR_INITIALIZATION;
    return 0;
  }
  if (ofn->lStructSize != sizeof(OPENFILENAMEA) && ofn->lStructSize != kOpenFileNameOlderSize) {
    gLastError = CDERR_STRUCTSIZE;
    return 0;
  }
  if (ofn->lpstrFile == nullptr || ofn->nMaxFile == 0) {
    gLastError = CDERR_INITIALIZATION;
    return 0;
  }
  platform::OpenFileRequest request;
  request.owner = ofn->hwndOwner;
  request.title = ofn->lpstrTitle != nullptr ? ofn->lpstrTitle : "Open";
  request.filters = ReadFilters(ofn->lpstrFilter);
  request.defaultExtension = ofn->lpstrDefExt != nullptr ? ofn->lpstrDefExt : "";
  request.initialFolder = ofn->lpstrInitialDir != nullptr ? ofn->lpstrInitialDir : "";
  request.startName.assign(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile));
  request.flags = ofn->Flags;
  request.hook = reinterpret_cast<void*>(ofn->lpfnHook);
  request.bufferSize = ofn->nMaxFile;

  const std::optional<std::string> answer = platform::FrontEndToAsk().AnswerOpenFile(request);
  if (!answer) return 0;
  const std::string path = platform::WithDefaultExtension(request, *answer);
  if (path.size() + 1 > ofn->nMaxFile) {
    gLastError = FNERR_BUFFERTOOSMALL;
    return 0;
  }
  std::memcpy(ofn->lpstrFile, path.c_str(), path.size() + 1);
  const std::size_t slash = path.find_last_of('/');
  const std::size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = path.find_last_of('.');
  ofn->nFileOffset = static_cast<WORD>(nameAt);
  ofn->nFileExtension = static_cast<WORD>(dot != std::string::npos && dot >= nameAt ? dot + 1 : path.size());
  return 1;
}
