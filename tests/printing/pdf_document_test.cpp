// The platform's PDF document of pages (CreatePdfDocumentDC): pages added
// and drawn on again in any order, each keeping what was drawn on it, the
// file written whole at FinishSurface only, and the page calls refused for
// any other device context.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "drawing_fixture.hpp"
#include "pdf_pages.hpp"
#include "png_file.hpp"

namespace quillet::test {
namespace {

// Setting the alignment at each call makes y the top of the text on whichever page is selected,
// whatever that page's state was.
void Say(HDC dc, int y, const std::string& text) {
  SetTextAlign(dc, TA_LEFT | TA_TOP);
  TextOutA(dc, 40, y, text.c_str(), static_cast<int>(text.size()));
}

TEST(PdfDocument, PagesAreDrawnOnInAnyOrderAndWrittenAtTheEnd) {
  if (!PopplerInstalled()) GTEST_SKIP() << "poppler's tools are not installed (package poppler-utils)";
  const std::string path = TempPath("pages.pdf");
  // A file left by an earlier run would fail the check below that nothing exists before finishing.
  std::filesystem::remove(path);
  {
    ScopedDC dc(platform::gdi::CreatePdfDocumentDC(path, 300, 400));
    ASSERT_NE(dc.get(), nullptr);
    // A new document already has page 1, so the first page added is number 2.
    EXPECT_EQ(platform::gdi::DocumentPageCount(dc.get()), 1);
    Say(dc.get(), 40, "first page");
    EXPECT_EQ(platform::gdi::AddDocumentPage(dc.get()), 2);
    Say(dc.get(), 40, "second page");
    EXPECT_EQ(platform::gdi::AddDocumentPage(dc.get()), 3);
    EXPECT_TRUE(platform::gdi::SelectDocumentPage(dc.get(), 1));
    Say(dc.get(), 300, "back on the first");
    // Pages count from 1, so with three of them both 0 and 4 are out of range.
    EXPECT_FALSE(platform::gdi::SelectDocumentPage(dc.get(), 0));
    EXPECT_FALSE(platform::gdi::SelectDocumentPage(dc.get(), 4));
    // Page 1 was the last one selected; without this the next text would land there and page 3
    // would stay empty.
    EXPECT_TRUE(platform::gdi::SelectDocumentPage(dc.get(), 3));
    Say(dc.get(), 40, "third page");
    EXPECT_FALSE(std::filesystem::exists(path));  // nothing at the name until it is finished
    ASSERT_TRUE(platform::gdi::FinishSurface(dc.get()));
    // Page numbers start at 1, which leaves 0 free to mean refused.
    EXPECT_EQ(platform::gdi::AddDocumentPage(dc.get()), 0);  // finished: no more pages
  }
  const PdfInfo info = ReadPdfInfo(path);
  EXPECT_EQ(info.pages, 3);
  // The width and height given at creation come back unscaled as points.
  EXPECT_EQ(info.pageSize, "300 x 400 pts");
  const std::string first = PdfText(path, 1);
  EXPECT_NE(first.find("first page"), std::string::npos) << first;
  EXPECT_NE(first.find("back on the first"), std::string::npos) << first;
  // Text added to page 1 after the others existed must not show up on page 2.
  EXPECT_EQ(PdfText(path, 2).find("back on the first"), std::string::npos);
  EXPECT_NE(PdfText(path, 2).find("second page"), std::string::npos);
  EXPECT_NE(PdfText(path, 3).find("third page"), std::string::npos);
}

// The context goes away at the end of the inner block without FinishSurface. Checking the whole
// folder, not just x.pdf, also catches a partial file left under another name.
TEST(PdfDocument, ADocumentNotFinishedLeavesNothing) {
  const std::string folder = TempPath("unfinished");
  std::filesystem::create_directories(folder);
  {
    ScopedDC dc(platform::gdi::CreatePdfDocumentDC(folder + "/x.pdf", 300, 400));
    ASSERT_NE(dc.get(), nullptr);
    platform::gdi::AddDocumentPage(dc.get());
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST(PdfDocument, OtherDeviceContextsHaveNoPages) {
  ScopedDC recording(platform::gdi::CreateRecordingDC(100, 100));
  // This one writes a PDF too, but as a single picture, so the page calls must tell a document
  // from a mere PDF surface.
  ScopedDC picture(platform::gdi::CreateCairoDC(platform::gdi::SurfaceKind::Pdf, TempPath("one.pdf"), 100, 100));
  for (HDC dc : {recording.get(), picture.get()}) {
    EXPECT_EQ(platform::gdi::DocumentPageCount(dc), 0);
    EXPECT_EQ(platform::gdi::AddDocumentPage(dc), 0);
    EXPECT_FALSE(platform::gdi::SelectDocumentPage(dc, 1));
  }
}

}  // namespace
}  // namespace quillet::test
