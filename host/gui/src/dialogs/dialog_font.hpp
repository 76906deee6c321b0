#pragma once
// The font a dialog's texts are drawn in, and its dialog units in pixels.
#include <string_view>

#include <FL/Enumerations.H>

#include "platform/dialog_resources.hpp"

namespace host::gui {

struct DialogFont {
  Fl_Font face = FL_HELVETICA;
  Fl_Fontsize size = 11;  // pixels
  // Base units from the font's own metrics: the average width of its Latin
  // letters and its line height, in pixels. A horizontal dialog unit is a
  // quarter of the first, a vertical one an eighth of the second.
  int baseWidth = 6;
  int baseHeight = 13;

  int X(int units) const { return (units * baseWidth + 2) / 4; }
  int Y(int units) const { return (units * baseHeight + 4) / 8; }
};

// Whether a text needs more than Latin letters (Chinese, say).
bool IsWideText(std::string_view text);

// The font for this template: the template's point size at 96 pixels an
// inch, in the machine's sans-serif face, or in its CJK face when any text
// of the template needs one. The toolkit must be connected to its display.
DialogFont ChooseDialogFont(const platform::DialogResource& resource);
// The same for a message box or another window with only these texts.
DialogFont ChooseTextFont(std::string_view a, std::string_view b, int points);

}  // namespace host::gui
