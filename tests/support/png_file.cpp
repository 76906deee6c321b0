/*
 * Reads a PNG back in two separate ways and names scratch files for the pictures. The header
 * reader works on the raw bytes without decoding the picture. The pixel reader has cairo decode
 * the file once, in its constructor, and then answers queries from cairo's own buffer, which lives
 * until the destructor. Counting ink is counting colour with a marker value, and both counts are 0
 * for a file that did not decode.
 */
#include "png_file.hpp"

#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace quillet::test {

namespace {

std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

PngHeader ReadPngHeader(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  PngHeader h;
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // 33 bytes are the 8-byte signature and a whole IHDR chunk: length 4, type 4, data 13, checksum
  // 4. A shorter file gives the default header, so the fixed offsets below stay in range.
  if (bytes.size() < 33 || !std::equal(kSignature, kSignature + 8, bytes.begin())) return h;
  if (BigEndian32(&bytes[8]) != 13 || std::string(bytes.begin() + 12, bytes.begin() + 16) != "IHDR") return h;
  h.valid = true;
  h.width = BigEndian32(&bytes[16]);
  h.height = BigEndian32(&bytes[20]);
  h.bitDepth = bytes[24];
  h.colorType = bytes[25];
  return h;
}

PngPixels::PngPixels(const std::string& path) {
  // On failure cairo still returns a surface, in an error state. It is stored before the check so
  // that the destructor can release it; data_ stays null.
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  surface_ = s;
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return;
  cairo_surface_flush(s);
  data_ = cairo_image_surface_get_data(s);
  width_ = cairo_image_surface_get_width(s);
  height_ = cairo_image_surface_get_height(s);
  stride_ = cairo_image_surface_get_stride(s);
}

PngPixels::~PngPixels() { cairo_surface_destroy(static_cast<cairo_surface_t*>(surface_)); }

// The caller keeps x and y inside a loaded picture, as ColorIn does by clipping. A pixel
// 0xFF336699 comes back as RGB(0x33, 0x66, 0x99), its alpha dropped.
COLORREF PngPixels::At(int x, int y) const {
  // cairo's 32-bit pixels: 0xAARRGGBB in native order.
  const auto* row = reinterpret_cast<const std::uint32_t*>(data_ + static_cast<std::ptrdiff_t>(y) * stride_);
  const std::uint32_t p = row[x];
  return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}

int PngPixels::InkIn(const RECT& a) const { return ColorIn(a, CLR_NOT_WHITE); }

int PngPixels::ColorIn(const RECT& a, COLORREF color) const {
  if (!loaded()) return 0;
  int n = 0;
  for (int y = std::max(0, static_cast<int>(a.top)); y < std::min(height_, static_cast<int>(a.bottom)); ++y) {
    for (int x = std::max(0, static_cast<int>(a.left)); x < std::min(width_, static_cast<int>(a.right)); ++x) {
      const COLORREF p = At(x, y);
      // The marker has its top byte set, which RGB() leaves zero, so it cannot clash with a real
      // colour.
      if (color == CLR_NOT_WHITE) {
        n += p != RGB(255, 255, 255);
        continue;
      }
      // For a wanted red of 10, a pixel's red of 70 still counts and 71 does not.
      auto near = [](int u, int v) { return std::abs(u - v) <= 60; };
      n += near(p & 0xFF, color & 0xFF) && near((p >> 8) & 0xFF, (color >> 8) & 0xFF) &&
           near((p >> 16) & 0xFF, (color >> 16) & 0xFF);
    }
  }
  return n;
}

namespace {

// The test's own folder for the files it writes, removed when the test program ends.
struct TempFolder {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("quillet-drawing-" + std::to_string(getpid()));
  ~TempFolder() {
    // The error code form keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

}  // namespace

std::string TempPath(const std::string& name) {
  // Made on the first call and shared by later ones; the process id in its name keeps test
  // programs running side by side apart.
  static TempFolder folder;
  std::filesystem::create_directories(folder.path);
  return (folder.path / name).string();
}

}  // namespace quillet::test
