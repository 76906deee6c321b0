// The image device context a window shows: its pixels in memory, the same
// ink as a PNG surface, every text kept as drawn, PNG writing on demand, and
// refusals where it is not an image DC or cannot be made.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "drawing_fixture.hpp"
#include "platform/faults.hpp"
#include "platform/last_error.hpp"
#include "png_file.hpp"

namespace quillet::test {
namespace {

// Rows are found by the stride, not by the width, because a row may be padded: with a stride of
// 960, pixel 10,10 starts at byte 9640. The caller must keep x and y inside the image, as nothing
// is checked here.
std::uint32_t PixelAt(const platform::gdi::ImagePixels& p, int x, int y) {
  std::uint32_t word;
  // Copying the bytes avoids reading them through a pointer of another type, which could break
  // aliasing or alignment rules.
  std::memcpy(&word, p.data + y * p.stride + 4 * x, sizeof word);
  // Drops the top byte, which holds no colour, so that white compares equal to 0xFFFFFF.
  return word & 0xFFFFFFu;
}

TEST(ImageDC, KeepsItsPixelsAndEveryTextAsDrawnAndWritesThemOnDemand) {
  ScopedDC dc(platform::gdi::CreateImageDC(240, 120));
  ASSERT_NE(dc.get(), nullptr);
  platform::gdi::ImagePixels pixels;
  ASSERT_TRUE(platform::gdi::ImagePixelsOf(dc.get(), &pixels));
  EXPECT_EQ(pixels.width, 240);
  EXPECT_EQ(pixels.height, 120);
  EXPECT_GE(pixels.stride, 240 * 4);
  EXPECT_EQ(PixelAt(pixels, 10, 10), 0xFFFFFFu);  // a white page

  SetTextAlign(dc.get(), TA_LEFT | TA_TOP);
  SetBkMode(dc.get(), TRANSPARENT);
  SetTextColor(dc.get(), RGB(200, 0, 0));
  // The clip ends at x = 120, so the first text starts inside it and the second, at 150, lies
  // wholly outside.
  IntersectClipRect(dc.get(), 0, 0, 120, 120);
  TextOutA(dc.get(), 10, 20, "inside", 6);
  TextOutA(dc.get(), 150, 20, "clipped", 7);

  const auto* texts = platform::gdi::TextsDrawnOn(dc.get());
  ASSERT_NE(texts, nullptr);
  // The clipped text is listed too; only its visible flag tells it from one that left ink.
  ASSERT_EQ(texts->size(), 2u);
  EXPECT_EQ((*texts)[0].text, "inside");
  EXPECT_TRUE((*texts)[0].visible);
  EXPECT_EQ((*texts)[0].color, RGB(200, 0, 0));
  EXPECT_EQ((*texts)[0].bounds.left, 10);
  EXPECT_EQ((*texts)[1].text, "clipped");
  EXPECT_FALSE((*texts)[1].visible);

  // The pixels read now hold the ink; 0x00RRGGBB words.
  ASSERT_TRUE(platform::gdi::ImagePixelsOf(dc.get(), &pixels));
  const RECT inside = (*texts)[0].bounds;
  // Counts reddish pixels, so that blended glyph edges may count as well: the full colour has red
  // 200 and green 0 and passes, while white has green 255 and does not.
  int red = 0;
  for (int y = inside.top; y < inside.bottom; ++y)
    for (int x = inside.left; x < inside.right; ++x)
      if (const std::uint32_t p = PixelAt(pixels, x, y); (p >> 16) > 150 && ((p >> 8) & 0xFF) < 100) ++red;
  EXPECT_GT(red, 10);
  // Covers the full height from where the clipped text would start. ASSERT stops at the first bad
  // pixel instead of reporting thousands.
  for (int x = 150; x < 240; ++x)
    for (int y = 0; y < 120; ++y) ASSERT_EQ(PixelAt(pixels, x, y), 0xFFFFFFu) << x << "," << y;

  const std::string path = TempPath("image-dc.png");
  // Removes the picture of an earlier run, so that loading it below proves this call wrote it.
  std::filesystem::remove(path);
  ASSERT_TRUE(platform::gdi::WriteImagePng(dc.get(), path));
  PngPixels png(path);
  ASSERT_TRUE(png.loaded());
  EXPECT_EQ(png.width(), 240);
  EXPECT_GT(png.ColorIn(inside, RGB(200, 0, 0)), 0);
  // Writing does not end the DC: it draws and writes again.
  TextOutA(dc.get(), 10, 60, "more", 4);
  EXPECT_EQ(platform::gdi::TextsDrawnOn(dc.get())->size(), 3u);
  EXPECT_TRUE(platform::gdi::WriteImagePng(dc.get(), path));
}

TEST(ImageDC, OtherDeviceContextsAndFailuresAreRefused) {
  ScopedDC recording(platform::gdi::CreateRecordingDC(100, 100));
  const std::string file = TempPath("not-image.png");
  ScopedDC surface(platform::gdi::CreateCairoDC(platform::gdi::SurfaceKind::Png, file, 100, 100));
  platform::gdi::ImagePixels pixels;
  // The cast gives all three list entries one type, which the loop needs to deduce it.
  for (HDC other : {recording.get(), surface.get(), static_cast<HDC>(nullptr)}) {
    EXPECT_FALSE(platform::gdi::ImagePixelsOf(other, &pixels));
    EXPECT_EQ(platform::gdi::TextsDrawnOn(other), nullptr);
    EXPECT_FALSE(platform::gdi::WriteImagePng(other, TempPath("other.png")));
  }
  ScopedDC image(platform::gdi::CreateImageDC(50, 50));
  ASSERT_NE(image.get(), nullptr);
  EXPECT_FALSE(platform::gdi::FinishSurface(image.get()));  // an image is not a file surface
  EXPECT_FALSE(platform::gdi::WriteImagePng(image.get(), ""));
  EXPECT_FALSE(platform::gdi::WriteImagePng(image.get(), "/no/such/folder/x.png"));
  // A zero width, a negative height and a width above the 32767 pixels that cairo allows for an
  // image.
  for (auto [w, h] : {std::pair{0, 10}, std::pair{10, -1}, std::pair{40000, 10}})
    EXPECT_EQ(platform::gdi::CreateImageDC(w, h), nullptr) << w << "x" << h;

  platform::faults::Reset();
  platform::faults::FailNthCall("CreateImageDC", 1);
  EXPECT_EQ(platform::gdi::CreateImageDC(50, 50), nullptr);
  platform::faults::FailNthCall("WriteImagePng", 1);
  EXPECT_FALSE(platform::gdi::WriteImagePng(image.get(), TempPath("fails.png")));
  // The fault hits one call only, so the same write now succeeds.
  EXPECT_TRUE(platform::gdi::WriteImagePng(image.get(), TempPath("fails.png")));
  // A drawing that ran out of memory is not written at all.
  std::filesystem::remove(TempPath("short.png"));
  platform::faults::FailNthCall("CairoStatus", 1);
  // Cleared first, so that the error read afterwards must come from this call.
  SetLastError(ERROR_SUCCESS);
  EXPECT_TRUE(platform::gdi::DrawingFailed(image.get()));
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  // Armed again because the DrawingFailed call above used up the first fault; WriteImagePng has to
  // meet its own.
  platform::faults::FailNthCall("CairoStatus", 1);
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(platform::gdi::WriteImagePng(image.get(), TempPath("short.png")));
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_FALSE(std::filesystem::exists(TempPath("short.png")));
  // With the fault spent the same DC reports no failure, so the refused write did not leave it
  // marked as failed.
  EXPECT_FALSE(platform::gdi::DrawingFailed(image.get()));
  platform::faults::Reset();
}

}  // namespace
}  // namespace quillet::test
