#include "runs/mzml/reader_module_loader.hpp"

#include <dlfcn.h>

#include "hostapi/pellimar.hpp"

namespace host::runs::mzml {
namespace {

// The folder of the host's utility library, libpellimar.so: the host's
// modules stand beside it, in the build tree as in an installation's lib
// folder. (Opened by its bare name, the module would be looked for along
// the run path of whoever calls dlopen, which a sanitizer's run time that
// stands in for dlopen is.)
std::string LibraryFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&IsFile), &info) == 0 || info.dli_fname == nullptr) return ".";
  const std::string library = info.dli_fname;
  const auto slash = library.rfind('/');
  return slash == std::string::npos ? "." : library.substr(0, slash);
}

const ReaderModule* Open(std::string& why) {
  // Never closed: what it read may still be in use when the process ends.
  const std::string path = LibraryFolder() + "/" + kReaderModuleFile;
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* error = dlerror();
    why = std::string("the mzML reader cannot be opened: ") + (error != nullptr ? error : "unknown error");
    return nullptr;
  }
  using Entry = const ReaderModule* (*)();
  auto entry = reinterpret_cast<Entry>(dlsym(library, kReaderModuleEntry));
  const ReaderModule* module = entry != nullptr ? entry() : nullptr;
  if (module == nullptr) {
    why = std::string("the mzML reader cannot be opened: ") + kReaderModuleFile + " is not the host's mzML reader";
  }
  return module;
}

}  // namespace

const ReaderModule* Reader(std::string& why) {
  static const ReaderModule* opened = nullptr;
  if (opened == nullptr) opened = Open(why);
  return opened;
}

}  // namespace host::runs::mzml
