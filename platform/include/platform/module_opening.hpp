#pragma once
// Opening a module: a shared library of the installation that a program
// opens when it first needs it (the drawing back end, the host's mzML reader
// and windows), so that a run that needs none loads none of their
// libraries. A module stands in the folder of a library already loaded --
// the one that holds `anchor`, an address in it -- and is opened by its
// whole path there, so that neither the loader's search path nor a
// sanitizer's run time that stands in for dlopen decides which file is
// opened; in the build tree every library stands in one folder, and once
// installed in the lib folder, so it is found in both. It offers itself
// through one entry, an extern "C" function without arguments that gives
// its table, and is never closed: what it made may be in use until the
// process ends.
#include <string>

#include "platform/export.hpp"

namespace platform {

struct OpenedModule {
  void* entry = nullptr;  // the entry function; null when the module could not be opened
  std::string path;       // the file tried
  // Why it could not be opened, naming the file tried:
  // "/opt/quillet/lib/libquillet_mzml.so: cannot open shared object file: No such file or directory".
  std::string error;
  int systemError = 0;  // errno after the attempt: ENOMEM when the loader ran out of memory
};

// The module `file` beside the library that holds `anchor`, with its entry
// `entry`.
PLATFORM_API OpenedModule OpenModule(const char* file, const char* entry, const void* anchor);

// The table the module's entry gives (`Table` its type, const or not); null
// with `why` (when asked) set to OpenModule's error when it cannot be had.
template <typename Table>
Table* OpenModuleTable(const char* file, const char* entry, const void* anchor, std::string* why) {
  const OpenedModule opened = OpenModule(file, entry, anchor);
  Table* table = opened.entry != nullptr ? reinterpret_cast<Table* (*)()>(opened.entry)() : nullptr;
  if (table == nullptr && why != nullptr) {
    *why = opened.entry != nullptr ? opened.path + ": its entry " + entry + " gave no table" : opened.error;
  }
  return table;
}

}  // namespace platform
