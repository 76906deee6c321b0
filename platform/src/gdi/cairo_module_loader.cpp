// Opens the cairo module beside the platform library, once
// (platform/module_opening.hpp).
//
// The module is opened late in a run, when the macro's data may fill the
// memory, and two things on the way do not survive memory running out:
// pixman, which cairo loads, sets itself up as it is loaded without looking
// at what malloc gives, and fontconfig crashes when memory runs out while it
// parses its configuration (some dozens of XML files, read the first time a
// font is asked for). So the platform holds back address space from the
// moment it is loaded, as much as the module's libraries and the
// configuration take, and gives it back just before it opens the module:
// they are loaded and read with room to spare, whatever the run has used by
// then, and a limit tighter still fails the opening cleanly.
#include <sys/mman.h>

#include <cerrno>
#include <cstddef>
#include <string>

#include "gdi/cairo_module.hpp"
#include "platform/last_error.hpp"
#include "platform/module_opening.hpp"

// Present when the module's code is linked into the program itself (the
// fuzz targets build the platform from its sources so).
extern "C" const platform::gdi::CairoModule* PlatformCairoModule() __attribute__((weak));

namespace platform::gdi {

namespace {

// The module's libraries map some 8 MiB (9.5 at the peak of loading them),
// the configuration some 400 KiB more.
constexpr std::size_t kReserveBytes = std::size_t{12} << 20;

class AddressReserve {
 public:
  AddressReserve()
      : block_(mmap(nullptr, kReserveBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0)) {}
  ~AddressReserve() { Release(); }
  AddressReserve(const AddressReserve&) = delete;
  AddressReserve& operator=(const AddressReserve&) = delete;

  // Gives the room back for what comes next; false when there is no room
  // as large to give: not taken at load, and not to be had now either.
  bool Release() {
    if (block_ == MAP_FAILED) block_ = mmap(nullptr, kReserveBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (block_ == MAP_FAILED) return false;
    munmap(block_, kReserveBytes);
    block_ = MAP_FAILED;
    return true;
  }

 private:
  void* block_;
};

AddressReserve& Reserve() {
  static AddressReserve reserve;
  return reserve;
}
// Taken when the library is loaded, while memory is there.
[[maybe_unused]] const AddressReserve& kTakenAtLoad = Reserve();

const CairoModule* Opened() {
  if (PlatformCairoModule != nullptr) return PlatformCairoModule();
  // The module stands beside this library.
  const OpenedModule opened = OpenModule(kCairoModuleFile, kCairoModuleEntry, reinterpret_cast<const void*>(&Cairo));
  if (opened.entry == nullptr) {
    // The loader maps the module's libraries: failing that is memory run
    // out. (The reason follows the file's name, which may hold anything.)
    const std::string reason = opened.error.substr(opened.path.size());
    const bool memory = opened.systemError == ENOMEM || reason.find("map") != std::string::npos;
    if (memory) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    } else {
      SetLastModuleError(opened.error);
    }
    return nullptr;
  }
  return reinterpret_cast<const CairoModule* (*)()>(opened.entry)();
}

const CairoModule*& Slot() {
  static const CairoModule* module = nullptr;
  return module;
}

bool keepCaches = false;

}  // namespace

const CairoModule* Cairo() {
  const CairoModule*& module = Slot();
  if (module != nullptr) return module;
  // Opened without the room, the libraries might be set up without memory.
  if (!Reserve().Release()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  module = Opened();
  if (module == nullptr) return nullptr;
  module->prepareFonts();
  if (keepCaches) module->keepFontCachesAtExit();
  return module;
}

void KeepCairoCachesAtExit() {
  keepCaches = true;
  if (const CairoModule* module = Slot()) module->keepFontCachesAtExit();
}

}  // namespace platform::gdi
