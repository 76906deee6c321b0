#pragma once
// The cairo back end lives in a module of the platform of its own,
// libplatform_cairo.so, opened the first time a picture, an image or a font
// is needed: cairo brings some twenty libraries with it (X11 among them),
// and a run that draws nothing need not load them. This is what the module
// gives the platform, through its one entry.
#include <memory>
#include <string>

#include "gdi/backend.hpp"
#include "platform/gdi_surfaces.hpp"

namespace platform::gdi {

struct CairoModule {
  // The back end of a surface written to `path` (a PNG drawn in memory and
  // written at the end; an SVG or PDF document streamed into a whole-file
  // writer as it is made), or null with the last-error value set.
  std::unique_ptr<Backend> (*makeFileSurface)(SurfaceKind kind, const std::string& path, int width, int height);
  // The back end of a PDF document of pages, each kept as it is drawn and
  // streamed into a whole-file writer at the end, or null with the last error.
  std::unique_ptr<Backend> (*makeDocument)(const std::string& path, int width, int height);
  // The back end of an image kept in memory, or null with the last error.
  std::unique_ptr<Backend> (*makeImage)(int width, int height);
  // Sets fontconfig up, once; false when it could not be.
  bool (*prepareFonts)();
  std::string (*cjkFontFamily)();
  void (*keepFontCachesAtExit)();
};

// The module's file, found beside the platform library, and its entry:
//   extern "C" const platform::gdi::CairoModule* PlatformCairoModule();
inline constexpr char kCairoModuleFile[] = "libplatform_cairo.so";
inline constexpr char kCairoModuleEntry[] = "PlatformCairoModule";

// The module, opened on the first call (null, with the last-error value set,
// when it cannot be): fontconfig is set up then too, with the address space
// the platform held back for it since it was loaded.
const CairoModule* Cairo();
// The module's font caches stay to the end of the process, also when it is
// opened after this call (a window toolkit shares fontconfig with it).
void KeepCairoCachesAtExit();

}  // namespace platform::gdi
