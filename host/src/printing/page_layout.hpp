#pragma once
// How a printed page is laid out: its paper and orientation, and where its
// header, its body and its footer lie, in points (1/72 inch), y down from
// the page's top.
#include <string_view>

namespace host::printing {

enum class Orientation { Portrait = 1, Landscape = 2 };
enum class Paper { A4, Letter };

struct PageLayout {
  int width = 0;  // the sheet
  int height = 0;
  int left = 0;  // the body: text and plots go here
  int right = 0;
  int top = 0;
  int bottom = 0;
  int headerBaseline = 0;
  int headerRule = 0;
  int footerBaseline = 0;

  int bodyWidth() const { return right - left; }
  int bodyHeight() const { return bottom - top; }
  // The height of a plot: three fifths of its width, or the whole body
  // where that is less (a landscape page holds one plot, a portrait two).
  int plotHeight() const;
};

PageLayout LayoutOf(Paper paper, Orientation orientation);

// "A4" or "LETTER" (any case); false for another word.
bool PaperNamed(std::string_view name, Paper* paper);

}  // namespace host::printing
