/*
 * Turns an image's 32-bit pixel words into packed bytes, dropping each word's top byte and any row
 * padding.
 */
#include "rgb_pixels.hpp"

#include <cstdint>
#include <cstring>

namespace host::gui {

std::vector<unsigned char> RgbPixels(const platform::gdi::ImagePixels& image) {
  std::vector<unsigned char> rgb;
  if (image.data == nullptr || image.width <= 0 || image.height <= 0) return rgb;
  rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
  unsigned char* out = rgb.data();
  for (int y = 0; y < image.height; ++y) {
    // The signed offset keeps a negative stride valid.
    const unsigned char* row = image.data + static_cast<std::ptrdiff_t>(y) * image.stride;
    for (int x = 0; x < image.width; ++x) {
      std::uint32_t word;
      // Copying avoids alignment and aliasing trouble; 0x00112233 then gives bytes 0x11, 0x22,
      // 0x33.
      std::memcpy(&word, row + 4 * x, sizeof word);
      *out++ = static_cast<unsigned char>(word >> 16);
      *out++ = static_cast<unsigned char>(word >> 8);
      *out++ = static_cast<unsigned char>(word);
    }
  }
  return rgb;
}

}  // namespace host::gui
