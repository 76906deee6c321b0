// The entry of the platform's cairo module (see gdi/cairo_module.hpp).
#include "cairo_backend.hpp"
#include "font_setup.hpp"
#include "gdi/cairo_module.hpp"

extern "C" __attribute__((visibility("default"))) const platform::gdi::CairoModule* PlatformCairoModule() {
  using namespace platform::gdi;
  UseCaches();
  static const CairoModule module{&MakeFileSurface, &MakeDocument, &MakeImage,
                                  &FontsReady,      &CjkFamily,    &KeepCachesAtExit};
  return &module;
}
