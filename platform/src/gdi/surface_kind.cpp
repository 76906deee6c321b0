/*
 * Picks an output format from the text after a path's last dot, ignoring case, so "Plot.PDF" gives
 * Pdf. For an unknown or absent extension it returns false and leaves `*kind` untouched.
 */
#include <algorithm>
#include <cctype>
#include <string>

#include "platform/gdi_surfaces.hpp"

namespace platform::gdi {

bool SurfaceKindForPath(const std::string& path, SurfaceKind* kind) {
  const auto dot = path.find_last_of('.');
  if (dot == std::string::npos || kind == nullptr) return false;
  std::string ext = path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == "png") *kind = SurfaceKind::Png;
  else if (ext == "svg") *kind = SurfaceKind::Svg;
  else if (ext == "pdf") *kind = SurfaceKind::Pdf;
  else return false;
  return true;
}

}  // namespace platform::gdi
