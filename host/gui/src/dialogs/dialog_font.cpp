#include "dialogs/dialog_font.hpp"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/gdi_surfaces.hpp"

namespace host::gui {
namespace {

// The face of the machine's CJK family, registered with the toolkit once;
// the sans-serif face when the machine has none.
Fl_Font CjkFace() {
  static const Fl_Font face = [] {
    const std::string family = platform::gdi::CjkFontFamily();
    if (family.empty()) return FL_HELVETICA;
    // The toolkit's names carry the style in their first letter; the bold
    // and italic faces follow the plain one, as for its built-in fonts.
    static const std::string names[4] = {" " + family, "B" + family, "I" + family, "P" + family};
    for (int i = 0; i < 4; ++i) Fl::set_font(static_cast<Fl_Font>(FL_FREE_FONT + i), names[i].c_str());
    return static_cast<Fl_Font>(FL_FREE_FONT);
  }();
  return face;
}

DialogFont Measured(Fl_Font face, int points) {
  DialogFont font;
  font.face = face;
  font.size = static_cast<Fl_Fontsize>(std::lround((points > 0 ? points : 8) * 96.0 / 72.0));
  fl_font(font.face, font.size);
  const double letters = fl_width("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  font.baseWidth = static_cast<int>((letters / 26.0 + 1.0) / 2.0);
  // A face whose digits are wider than its average letter (as CJK faces'
  // Latin digits often are) would not fit the numbers the templates' boxes
  // were sized for; the digits then set the unit.
  font.baseWidth = std::max(font.baseWidth, static_cast<int>(fl_width("0123456789") / 10.0 + 0.5));
  font.baseHeight = fl_height();
  if (font.baseWidth < 1) font.baseWidth = 1;
  if (font.baseHeight < 1) font.baseHeight = 1;
  return font;
}

}  // namespace

bool IsWideText(std::string_view text) {
  for (unsigned char c : text)
    if (c >= 0x80) return true;
  return false;
}

DialogFont ChooseDialogFont(const platform::DialogResource& resource) {
  bool wide = resource.caption != nullptr && IsWideText(resource.caption);
  for (std::size_t i = 0; i < resource.controlCount && !wide; ++i) {
    const char* text = resource.controls[i].text;
    wide = text != nullptr && IsWideText(text);
  }
  return Measured(wide ? CjkFace() : FL_HELVETICA, resource.fontPoints);
}

DialogFont ChooseTextFont(std::string_view a, std::string_view b, int points) {
  return Measured(IsWideText(a) || IsWideText(b) ? CjkFace() : FL_HELVETICA, points);
}

}  // namespace host::gui
