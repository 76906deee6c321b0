// The cairo back end: files that other programs can read, of the size asked
// for, with ink exactly where texts were drawn inside the clip, and text
// sizes from real font metrics.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "drawing_fixture.hpp"
#include "platform/faults.hpp"
#include "png_file.hpp"

namespace quillet::test {
namespace {

using platform::gdi::SurfaceKind;

// Reads at most the first n bytes. A shorter file gives a shorter string and one that cannot be
// opened gives an empty one, so a missing file shows up as a failed comparison.
std::string Head(const std::string& path, std::size_t n) {
  std::ifstream in(path, std::ios::binary);
  std::string s(n, '\0');
  in.read(s.data(), static_cast<std::streamsize>(n));
  // Without this cut the unread part of the buffer would stay as NUL characters: a 300-byte file
  // read with n = 4000 must give 300 characters.
  s.resize(static_cast<std::size_t>(in.gcount()));
  return s;
}

// Checks with EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
// value. The length passed is in bytes, which for UTF-8 text is more than the number of
// characters.
SIZE Extent(HDC dc, const std::string& text) {
  SIZE s{};
  EXPECT_TRUE(GetTextExtentPointA(dc, text.c_str(), static_cast<int>(text.size()), &s));
  return s;
}

TEST(CairoSurface, PngHasTheSizeAndInkOnlyWhereTextWasDrawnInsideTheClip) {
  const std::string path = TempPath("texts.png");
  {
    // The DC has a block of its own, so it is gone before the file is read back below.
    ScopedDC dc(platform::gdi::CreateCairoDC(SurfaceKind::Png, path, 320, 200));
    ASSERT_NE(dc.get(), nullptr);
    // Makes the point given to TextOutA the top left corner of the text, which the rectangles
    // checked below rely on.
    SetTextAlign(dc.get(), TA_LEFT | TA_TOP);
    SetBkMode(dc.get(), TRANSPARENT);
    IntersectClipRect(dc.get(), 0, 0, 200, 200);
    TextOutA(dc.get(), 20, 20, "945.7 M", 7);
    TextOutA(dc.get(), 220, 120, "445.1 I*", 8);  // outside the clip
    ASSERT_TRUE(platform::gdi::FinishSurface(dc.get()));
  }
  const PngHeader header = ReadPngHeader(path);
  ASSERT_TRUE(header.valid);
  EXPECT_EQ(header.width, 320u);
  EXPECT_EQ(header.height, 200u);
  EXPECT_EQ(header.bitDepth, 8);

  PngPixels png(path);
  ASSERT_TRUE(png.loaded());
  // The first text starts at this rectangle's corner. The count is only a lower bound, since the
  // exact number of inked pixels depends on the font.
  EXPECT_GT(png.InkIn(RECT{20, 20, 90, 40}), 20);
  // The second text would start at 220,120, inside this rectangle, so any ink here means that the
  // clip ending at x = 200 was ignored.
  EXPECT_EQ(png.InkIn(RECT{210, 110, 320, 150}), 0);
  EXPECT_EQ(png.InkIn(RECT{0, 60, 320, 200}), 0);
}

TEST(CairoSurface, OpaqueTextFillsItsCellWithTheBackgroundColour) {
  const std::string path = TempPath("opaque.png");
  {
    ScopedDC dc(platform::gdi::CreateCairoDC(SurfaceKind::Png, path, 100, 60));
    ASSERT_NE(dc.get(), nullptr);
    SetBkColor(dc.get(), RGB(0, 200, 0));
    TextOutA(dc.get(), 10, 10, "ab", 2);  // OPAQUE is the default
    ASSERT_TRUE(platform::gdi::FinishSurface(dc.get()));
  }
  PngPixels png(path);
  ASSERT_TRUE(png.loaded());
  // The square has 100 pixels at the start of the text's cell. The glyphs cover some of them, so
  // only more than 10 need to show the background.
  EXPECT_GT(png.ColorIn(RECT{10, 10, 20, 20}, RGB(0, 200, 0)), 10);
}

TEST(CairoSurface, TextSizesComeFromTheFont) {
  ScopedDC dc(platform::gdi::CreateCairoDC(SurfaceKind::Png, TempPath("metrics.png"), 100, 100));
  ASSERT_NE(dc.get(), nullptr);
  const SIZE wide = Extent(dc.get(), "MMMM");
  // Both texts have four characters, so equal widths would mean a fixed cell per character. The
  // height belongs to the font and must not change with the text.
  const SIZE narrow = Extent(dc.get(), "iiii");
  EXPECT_GT(wide.cx, narrow.cx);
  EXPECT_EQ(wide.cy, narrow.cy);
  EXPECT_GT(wide.cy, 10);
  EXPECT_EQ(Extent(dc.get(), "").cx, 0);
  platform::SetFont(dc.get(), "DejaVu Sans", 26);
  // The product is taken before the integer division: a width of 41 gives a bound of 61.
  EXPECT_GT(Extent(dc.get(), "MMMM").cx, wide.cx * 3 / 2);
}

TEST(CairoSurface, ChineseTextIsMeasuredInAChineseFont) {
  // Checked first, so that a machine without such a font fails with this reason and not with a
  // puzzling width below.
  ASSERT_FALSE(platform::gdi::CjkFontFamily().empty())
      << "no CJK font installed (scripts/setup build-and-run installs one)";
  ScopedDC dc(platform::gdi::CreateCairoDC(SurfaceKind::Png, TempPath("cjk.png"), 100, 100));
  ASSERT_NE(dc.get(), nullptr);
  // Ideographs are about one em wide each; a missing-glyph box would not be.
  const SIZE three = Extent(dc.get(), "\xE8\x89\xB2\xE8\xB0\xB1\xE5\x9B\xBE");  // 色谱图
  // The nine bytes are three characters, so the width must lie from 33 to 45, which is 11 to 15
  // for each.
  EXPECT_GE(three.cx, 3 * 11);
  EXPECT_LE(three.cx, 3 * 15);
}

TEST(CairoSurface, SvgAndPdfAreWrittenAsDocuments) {
  struct Case {
    SurfaceKind kind;
    const char* name;
    const char* start;
  };
  for (const Case& c : {Case{SurfaceKind::Svg, "doc.svg", "<?xml"}, Case{SurfaceKind::Pdf, "doc.pdf", "%PDF-"}}) {
    const std::string path = TempPath(c.name);
    ScopedDC dc(platform::gdi::CreateCairoDC(c.kind, path, 400, 300));
    ASSERT_NE(dc.get(), nullptr);
    TextOutA(dc.get(), 10, 10, "945.7 M", 7);
    ASSERT_TRUE(platform::gdi::FinishSurface(dc.get()));
    // Both expected starts are five characters long. The DC is still open here, so FinishSurface
    // itself must have put the bytes in the file.
    EXPECT_EQ(Head(path, 5), c.start);
    EXPECT_GT(std::filesystem::file_size(path), 200u);
  }
  const std::string svg = Head(TempPath("doc.svg"), 4000);
  // The closing quote is left out of the search so that a unit may follow the number, as in 400pt.
  EXPECT_NE(svg.find("width=\"400"), std::string::npos);
}

TEST(CairoSurface, UnwritableFilesAndBadSizesFail) {
  const std::string missingFolder = TempPath("no-such-folder/x.png");
  ScopedDC png(platform::gdi::CreateCairoDC(SurfaceKind::Png, missingFolder, 50, 50));
  ASSERT_NE(png.get(), nullptr);  // a PNG is written only at the end
  EXPECT_FALSE(platform::gdi::FinishSurface(png.get()));
  // Unlike the PNG above, a PDF in a missing folder is already refused when the DC is created.
  EXPECT_EQ(platform::gdi::CreateCairoDC(SurfaceKind::Pdf, TempPath("no-such-folder/x.pdf"), 50, 50), nullptr);
  EXPECT_EQ(platform::gdi::CreateCairoDC(SurfaceKind::Png, TempPath("zero.png"), 0, 50), nullptr);
  // The size and folder are good this time, so only the injected fault can make the creation fail.
  platform::faults::FailNthCall("CreateCairoDC", 1);
  EXPECT_EQ(platform::gdi::CreateCairoDC(SurfaceKind::Png, TempPath("refused.png"), 50, 50), nullptr);
  // Clears the fault settings so that none reaches a later test in the same process.
  platform::faults::Reset();
  ScopedDC recording(platform::gdi::CreateRecordingDC(10, 10));
  EXPECT_FALSE(platform::gdi::FinishSurface(recording.get()));
}

TEST(CairoSurface, SurfaceKindFollowsTheExtension) {
  SurfaceKind kind{};
  ASSERT_TRUE(platform::gdi::SurfaceKindForPath("a/b.PNG", &kind));
  EXPECT_EQ(kind, SurfaceKind::Png);
  // Each expected kind differs from the one before, so a call that returned true without storing
  // its result would be noticed.
  ASSERT_TRUE(platform::gdi::SurfaceKindForPath("plot.svg", &kind));
  EXPECT_EQ(kind, SurfaceKind::Svg);
  ASSERT_TRUE(platform::gdi::SurfaceKindForPath("plot.Pdf", &kind));
  EXPECT_EQ(kind, SurfaceKind::Pdf);
  EXPECT_FALSE(platform::gdi::SurfaceKindForPath("plot.bmp", &kind));
  // A name without a dot has no extension, even when it spells one.
  EXPECT_FALSE(platform::gdi::SurfaceKindForPath("png", &kind));
}

}  // namespace
}  // namespace quillet::test
