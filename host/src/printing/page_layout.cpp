#include "printing/page_layout.hpp"

#include <algorithm>

#include "host/names.hpp"

namespace host::printing {

namespace {

// ISO A4 (210 x 297 mm) and US Letter (8.5 x 11 in), portrait, in points.
constexpr int kA4Width = 595, kA4Height = 842;
constexpr int kLetterWidth = 612, kLetterHeight = 792;
// About 18 mm at each side; the header and the footer in the top and
// bottom margins.
constexpr int kSideMargin = 50;
constexpr int kHeaderBaseline = 36;
constexpr int kHeaderRule = 44;
constexpr int kBodyTop = 58;
constexpr int kFooterFromBottom = 30;
constexpr int kBodyFromBottom = 50;

}  // namespace

int PageLayout::plotHeight() const { return std::min(bodyHeight(), bodyWidth() * 3 / 5); }

PageLayout LayoutOf(Paper paper, Orientation orientation) {
  int width = paper == Paper::A4 ? kA4Width : kLetterWidth;
  int height = paper == Paper::A4 ? kA4Height : kLetterHeight;
  if (orientation == Orientation::Landscape) std::swap(width, height);
  PageLayout l;
  l.width = width;
  l.height = height;
  l.left = kSideMargin;
  l.right = width - kSideMargin;
  l.top = kBodyTop;
  l.bottom = height - kBodyFromBottom;
  l.headerBaseline = kHeaderBaseline;
  l.headerRule = kHeaderRule;
  l.footerBaseline = height - kFooterFromBottom;
  return l;
}

bool PaperNamed(std::string_view name, Paper* paper) {
  if (SameName(name, "A4")) {
    *paper = Paper::A4;
    return true;
  }
  if (SameName(name, "LETTER")) {
    *paper = Paper::Letter;
    return true;
  }
  return false;
}

}  // namespace host::printing
