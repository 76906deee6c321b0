#include <dlfcn.h>

#include <cerrno>
#include <string>

#include "platform/module.hpp"
#include "platform/module_opening.hpp"

namespace platform {
namespace {

// The folder of the library that holds `anchor`; "." when none is known.
std::string FolderOf(const void* anchor) {
  const std::string library = ModuleFileName(ModuleHandleOf(anchor));
  const auto slash = library.rfind('/');
  return slash == std::string::npos ? "." : library.substr(0, slash);
}

// The loader's reason, which names the file; named here when it does not.
std::string Reason(const std::string& path, const char* loaderError) {
  const std::string reason = loaderError != nullptr ? loaderError : "unknown error";
  return reason.rfind(path, 0) == 0 ? reason : path + ": " + reason;
}

}  // namespace

OpenedModule OpenModule(const char* file, const char* entry, const void* anchor) {
  OpenedModule opened;
  opened.path = FolderOf(anchor) + "/" + file;
  errno = 0;
  void* library = dlopen(opened.path.c_str(), RTLD_NOW | RTLD_LOCAL);
  opened.systemError = errno;
  if (library == nullptr) {
    opened.error = Reason(opened.path, dlerror());
  } else if ((opened.entry = dlsym(library, entry)) == nullptr) {
    opened.error = Reason(opened.path, dlerror());
  }
  return opened;
}

}  // namespace platform
