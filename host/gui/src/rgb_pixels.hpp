#pragma once
// The pixels of an image device context as the toolkit draws them: three
// bytes a pixel, red, green, blue, rows one after another.
#include <vector>

#include "platform/gdi_surfaces.hpp"

namespace host::gui {

std::vector<unsigned char> RgbPixels(const platform::gdi::ImagePixels& image);

}  // namespace host::gui
