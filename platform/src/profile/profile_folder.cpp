// Where profile names are found.
#include <unistd.h>

#include <mutex>
#include <string>
#include <string_view>

#include "platform/profile.hpp"

namespace platform {
namespace {

// Turns a profile name into a path: an absolute name stays as it is, a bare name goes under the
// folder set by SetProfileFolder, and other names, or a bare one while no folder is set, go under
// the current directory. The folder string is shared and is touched only with FolderMutex held.
std::mutex& FolderMutex() {
  static std::mutex m;
  return m;
}
std::string& Folder() {
  static std::string folder;
  return folder;
}

std::string CurrentDirectory() {
  std::string dir(256, '\0');
  while (::getcwd(dir.data(), dir.size()) == nullptr) {
    // The buffer doubles from 256 to 131072 bytes; when getcwd still fails there, for whatever
    // reason, "." stands in.
    if (dir.size() > (1u << 16)) return ".";
    dir.resize(dir.size() * 2);
  }
  dir.resize(dir.find('\0'));
  return dir;
}

std::string Join(std::string folder, std::string_view name) {
  if (folder.empty() || folder.back() != '/') folder.push_back('/');
  folder.append(name);
  return folder;
}

}  // namespace

void SetProfileFolder(std::string_view folder) {
  std::string absolute;
  // Made absolute now, so that a later change of directory does not move the folder.
  if (!folder.empty()) absolute = folder.front() == '/' ? std::string(folder) : Join(CurrentDirectory(), folder);
  std::lock_guard lock(FolderMutex());
  Folder() = std::move(absolute);
}

std::string ProfileFolder() {
  std::lock_guard lock(FolderMutex());
  return Folder();
}

std::string ProfilePath(std::string_view name) {
  if (!name.empty() && name.front() == '/') return std::string(name);
  if (name.find('/') == std::string_view::npos) {
    std::string folder = ProfileFolder();
    if (!folder.empty()) return Join(std::move(folder), name);
  }
  return Join(CurrentDirectory(), name);
}

}  // namespace platform
