#pragma once
// Reading back a written PNG: its header as the file holds it, and its pixels.
#include <cstdint>
#include <string>

#include "hostapi/win_types.hpp"

namespace quillet::test {

// Asks PngPixels::ColorIn for any colour but white.
inline constexpr COLORREF CLR_NOT_WHITE = 0xFF000000u;

struct PngHeader {
  bool valid = false;  // signature and a first chunk IHDR of 13 bytes
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int bitDepth = 0;
  int colorType = 0;
};
PngHeader ReadPngHeader(const std::string& path);

// Pixels of a PNG file; `loaded` is false when cairo cannot read it.
class PngPixels {
 public:
  explicit PngPixels(const std::string& path);
  ~PngPixels();
  PngPixels(const PngPixels&) = delete;
  PngPixels& operator=(const PngPixels&) = delete;

  bool loaded() const { return data_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  COLORREF At(int x, int y) const;
  // Pixels in `area` (clipped to the picture) that are not white.
  int InkIn(const RECT& area) const;
  // Pixels in `area` of about `color` (each channel within 60).
  int ColorIn(const RECT& area, COLORREF color) const;

 private:
  void* surface_ = nullptr;
  const unsigned char* data_ = nullptr;
  int width_ = 0, height_ = 0, stride_ = 0;
};

std::string TempPath(const std::string& name);

}  // namespace quillet::test
