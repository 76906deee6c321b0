// fontconfig reads its configuration (some dozens of XML files) the first
// time anyone asks for a font, and when memory runs out while it parses
// them it crashes instead of failing. That first time may come late in a
// run, when the macro's data fill the memory. So the platform holds back a
// piece of address space from the moment it is loaded, and gives it back
// just before it sets fontconfig up itself: the configuration is read with
// room to spare, whatever the run has used by then. Reading it at start
// instead would cost every run, plots or not, several milliseconds.
#include "gdi/font_setup.hpp"

#include <fontconfig/fontconfig.h>
#include <sys/mman.h>

#include <cstddef>

#include "platform/gdi_surfaces.hpp"

namespace platform::gdi {

namespace {

// Several times what reading the configuration takes (some 400 KiB).
constexpr std::size_t kReserveBytes = std::size_t{2} << 20;

class AddressReserve {
 public:
  AddressReserve()
      : block_(mmap(nullptr, kReserveBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0)) {}
  ~AddressReserve() { Release(); }
  AddressReserve(const AddressReserve&) = delete;
  AddressReserve& operator=(const AddressReserve&) = delete;

  void Release() {
    if (block_ != MAP_FAILED) munmap(block_, kReserveBytes);
    block_ = MAP_FAILED;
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

}  // namespace

bool FontsReady() {
  static const bool ready = [] {
    Reserve().Release();
    return FcInit() == FcTrue;
  }();
  return ready;
}

bool PrepareFonts() { return FontsReady(); }

}  // namespace platform::gdi
