// A picture of an open dialog, drawn with the platform's own device
// contexts in the colours of a plain desktop theme.
#include <cmath>
#include <cstring>
#include <string>

#include "platform/dialog_resources.hpp"
#include "platform/dialog_window.hpp"
#include "platform/gdi.hpp"
#include "platform/gdi_surfaces.hpp"
#include "platform/last_error.hpp"

namespace platform {
namespace {

constexpr COLORREF kFace = RGB(240, 240, 240);
constexpr COLORREF kCaption = RGB(43, 87, 154);
constexpr COLORREF kCaptionText = RGB(255, 255, 255);
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kDisabledText = RGB(160, 160, 160);
constexpr COLORREF kBorder = RGB(122, 122, 122);
constexpr COLORREF kGroupLine = RGB(200, 200, 200);
constexpr COLORREF kButton = RGB(225, 225, 225);
constexpr COLORREF kDefaultBorder = RGB(0, 120, 215);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Takes places and sizes in unscaled dialog pixels and multiplies them by scale_ on the way to the
// device context, so the drawing code is the same at each scale. TextWidth is the exception: it
// answers in scaled pixels.
class Painter {
 public:
  Painter(HDC dc, int scale, int fontPixels) : dc_(dc), scale_(scale), fontPixels_(fontPixels) {
    platform::SetFont(dc_, "DejaVu Sans", fontPixels_ * scale_);
    SetBkMode(dc_, TRANSPARENT);
    SetTextAlign(dc_, TA_LEFT | TA_TOP);
  }

  int S(LONG v) const { return static_cast<int>(v) * scale_; }

  void Fill(RECT r, COLORREF color) {
    const RECT scaled{S(r.left), S(r.top), S(r.right), S(r.bottom)};
    FillSolidRect(dc_, &scaled, color);
  }

  void Frame(RECT r, COLORREF color, int width = 1) {
    SetDCPenColor(dc_, color);
    platform::SetPenWidth(dc_, width * scale_);
    // A RECT's right and bottom lie just outside it, hence the 1 taken off after scaling: a right
    // edge of 10 at scale 2 gives 19, the last column inside. The fifth point repeats the first to
    // close the outline.
    const POINT points[] = {{S(r.left), S(r.top)}, {S(r.right) - 1, S(r.top)}, {S(r.right) - 1, S(r.bottom) - 1},
                            {S(r.left), S(r.bottom) - 1}, {S(r.left), S(r.top)}};
    Polyline(dc_, points, 5);
  }

  void Circle(int cx, int cy, int radius, COLORREF color, bool filled) {
    SetDCPenColor(dc_, color);
    platform::SetPenWidth(dc_, scale_);
    POINT points[33];
    // The pass with i = 32 comes back to the starting angle and closes the ring, so 32 chords need
    // 33 points.
    for (int i = 0; i <= 32; ++i) {
      const double a = i * 2.0 * 3.14159265358979 / 32;
      points[i] = POINT{static_cast<LONG>(std::lround(S(cx) + S(radius) * std::cos(a))),
                        static_cast<LONG>(std::lround(S(cy) + S(radius) * std::sin(a)))};
    }
    Polyline(dc_, points, 33);
    if (filled) {
      // The fill is a square half as wide as the ring, not a disc: radius 3 at scale 2 gives r =
      // 3, a 6 by 6 pixel square around the centre.
      const int r = S(radius) / 2;
      const RECT dot{S(cx) - r, S(cy) - r, S(cx) + r, S(cy) + r};
      FillSolidRect(dc_, &dot, color);
    }
  }

  int TextWidth(const std::string& text) {
    SIZE size{};
    GetTextExtentPointA(dc_, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
  }

  // Draws a text with "&" marks: the access key underlined. `x` and `y`
  // in unscaled pixels; `centreWidth` > 0 centres it in that width.
  void Text(const std::string& marked, LONG x, LONG y, COLORREF color, LONG centreWidth = 0) {
    const std::string shown = ShownText(marked);
    int left = S(x);
    // TextWidth is already in scaled pixels, so only the given width is scaled. A text wider than
    // the space makes the difference negative and sticks out at both sides.
    if (centreWidth > 0) left += (S(centreWidth) - TextWidth(shown)) / 2;
    SetTextColor(dc_, color);
    TextOutA(dc_, left, S(y), shown.c_str(), static_cast<int>(shown.size()));
    // The access key: the character after the first single "&".
    std::string before;
    // `before` gathers the text left of the key with "&&" as one "&", so its width is the distance
    // from `left` to the underline. For "A&&B &Cut" it ends as "A&B " and the line goes under C. A
    // lone "&" at the end marks nothing.
    for (std::size_t i = 0; i < marked.size(); ++i) {
      if (marked[i] != '&') {
        before += marked[i];
        continue;
      }
      if (i + 1 < marked.size() && marked[i + 1] == '&') {
        before += '&';
        ++i;
        continue;
      }
      if (i + 1 >= marked.size()) break;
      std::size_t length = 1;
      const unsigned char lead = static_cast<unsigned char>(marked[i + 1]);
      // The lead byte tells how many bytes the key's character takes, so that a Chinese one is
      // measured whole: 0xE4 gives 3.
      if (lead >= 0xF0) length = 4; else if (lead >= 0xE0) length = 3; else if (lead >= 0xC0) length = 2;
      const int from = left + TextWidth(before);
      const int to = from + TextWidth(marked.substr(i + 1, length));
      const int line = S(y) + fontPixels_ * scale_ + scale_;
      SetDCPenColor(dc_, color);
      platform::SetPenWidth(dc_, scale_);
      MoveToEx(dc_, from, line, nullptr);
      LineTo(dc_, to, line);
      break;
    }
  }

  int fontPixels() const { return fontPixels_; }

 private:
  HDC dc_;
  int scale_;
  int fontPixels_;
};

void DrawControl(Painter& p, const DialogWindow& dialog, const DialogControl& control, LONG ox, LONG oy) {
  // ControlRect is relative to the client area; ox and oy move it past the frame and the caption
  // bar.
  RECT r = dialog.ControlRect(control);
  r.left += ox;
  r.right += ox;
  r.top += oy;
  r.bottom += oy;
  const COLORREF text = control.enabled() ? kText : kDisabledText;
  const int font = p.fontPixels();
  const LONG middle = (r.top + r.bottom) / 2;
  // Centres a line of the font's height plus 2: for a control from 0 to 14 and a font of 11,
  // middle is 7 and textTop is 1.
  const LONG textTop = middle - (font + 2) / 2;
  switch (control.kind()) {
    case ControlKind::Label:
      p.Text(control.text(), r.left, r.top, text);
      break;
    case ControlKind::GroupBox: {
      // The top edge runs through the middle of the title, so the order counts: the frame, then a
      // face-coloured patch that breaks the line, then the title on the patch.
      const LONG lineY = r.top + font / 2 + 1;
      p.Frame(RECT{r.left, lineY, r.right, r.bottom}, kGroupLine);
      const std::string shown = ShownText(control.text());
      // Dividing by S(1) turns scaled pixels back into unscaled ones, as Fill scales again. The 4
      // leaves about 2 pixels on either side of the title, which starts at 8 while the patch
      // starts at 6.
      const LONG width = p.TextWidth(shown) / p.S(1) + 4;
      p.Fill(RECT{r.left + 6, r.top, r.left + 6 + width, r.top + font + 3}, kFace);
      p.Text(control.text(), r.left + 8, r.top, text);
      break;
    }
    case ControlKind::CheckBox: {
      const LONG box = 12;
      const RECT square{r.left, middle - box / 2, r.left + box, middle + box / 2};
      p.Fill(square, control.enabled() ? kWhite : kFace);
      p.Frame(square, control.enabled() ? kBorder : kDisabledText);
      if (control.checked()) p.Fill(RECT{square.left + 3, square.top + 3, square.right - 3, square.bottom - 3}, text);
      p.Text(control.text(), r.left + box + 4, textTop, text);
      break;
    }
    case ControlKind::RadioButton: {
      const LONG radius = 6;
      p.Circle(r.left + radius, middle, radius, control.enabled() ? kBorder : kDisabledText, false);
      if (control.checked()) p.Circle(r.left + radius, middle, 3, text, true);
      p.Text(control.text(), r.left + 2 * radius + 4, textTop, text);
      break;
    }
    case ControlKind::EditBox:
      p.Fill(r, control.enabled() ? kWhite : kFace);
      p.Frame(r, control.enabled() ? kBorder : kGroupLine);
      p.Text(control.text(), r.left + 3, textTop, text);
      break;
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton:
      p.Fill(r, kButton);
      if (control.kind() == ControlKind::DefaultPushButton)
        p.Frame(r, kDefaultBorder, 2);
      else
        p.Frame(r, kBorder);
      p.Text(control.text(), r.left, textTop, text, r.right - r.left);
      break;
  }
}

}  // namespace

bool SaveDialogPicture(const DialogWindow& dialog, const std::string& path, int scale) {
  if (scale < 1) scale = 1;
  const RECT place = dialog.windowRect();
  const LONG width = place.right - place.left;
  const LONG height = place.bottom - place.top;
  // Cleared first, so that an error value left by an earlier call is not taken for the reason of a
  // failure here.
  SetLastError(ERROR_SUCCESS);
  HDC dc = gdi::CreateCairoDC(gdi::SurfaceKind::Png, path, static_cast<int>(width) * scale,
                              static_cast<int>(height) * scale);
  if (dc == nullptr) return false;
  // A template without a font size counts as 8 points, as in DialogWindow::BaseUnits. That makes 8
  // * 96 / 72 * 0.9 = 9.6, so a font of 10 pixels.
  const int points = dialog.resource().fontPoints > 0 ? dialog.resource().fontPoints : 8;
  // The stand-in fonts run wider than the dialog fonts they stand for: a
  // tenth smaller, the texts keep to the places the template gives them.
  Painter p(dc, scale, static_cast<int>(std::lround(points * 96.0 / 72.0 * 0.9)));
  // The frame, the caption bar, then the client area below it.
  constexpr LONG kFrame = 3;
  // These two repeat kFrameWidth and kCaptionHeight of dialog_window.cpp, which went into the size
  // of windowRect. Change them together, or the controls no longer fit the face area.
  constexpr LONG kCaptionHeight = 22;
  // The whole picture gets the caption colour first; the face laid over it leaves the bar and a
  // 3-pixel border.
  p.Fill(RECT{0, 0, width, height}, kCaption);
  p.Fill(RECT{kFrame, kFrame + kCaptionHeight, width - kFrame, height - kFrame}, kFace);
  p.Text(dialog.caption(), 8, kFrame + (kCaptionHeight - p.fontPixels()) / 2 - 1, kCaptionText);
  for (const auto& control : dialog.controls()) DrawControl(p, dialog, *control, kFrame, kFrame + kCaptionHeight);
  const bool written = gdi::FinishSurface(dc);
  DeleteDC(dc);
  return written;
}

}  // namespace platform
