#include "dialogs/message_box_window.hpp"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <memory>
#include <vector>

#include "dialogs/dialog_font.hpp"
#include "dialogs/dialog_widgets.hpp"
#include "dialogs/shown_window.hpp"
#include "platform/dialog_calls.hpp"
#include "platform/interrupts.hpp"
#include "platform/dialog_window.hpp"

namespace host::gui {
namespace {

// Pixels. kTextWidth is where the text wraps, not the box's width, which follows from the measured
// text and the buttons.
constexpr int kIconSize = 32;
constexpr int kMargin = 12;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;
constexpr int kTextWidth = 360;
constexpr int kMinimumWidth = 220;

// The icon of the box's kind, drawn: a red disc with a cross for an error,
// a yellow triangle with "!" for a warning, a blue disc with "i" or "?".
class MessageIcon : public Fl_Widget {
 public:
  // The other bits are masked off so that draw() can compare the icon value as a whole.
  MessageIcon(int x, int y, UINT icon) : Fl_Widget(x, y, kIconSize, kIconSize), icon_(icon & MB_ICONMASK) {}
  void draw() override {
    const int cx = x() + kIconSize / 2, cy = y() + kIconSize / 2;
    fl_font(FL_HELVETICA_BOLD, 22);
    if (icon_ == MB_ICONWARNING) {
      fl_color(fl_rgb_color(240, 190, 30));
      fl_polygon(cx, y() + 1, x() + kIconSize - 1, y() + kIconSize - 2, x() + 1, y() + kIconSize - 2);
      fl_color(FL_BLACK);
      fl_loop(cx, y() + 1, x() + kIconSize - 1, y() + kIconSize - 2, x() + 1, y() + kIconSize - 2);
      fl_draw("!", x(), y() + 6, kIconSize, kIconSize - 6, FL_ALIGN_CENTER);
      return;
    }
    const Fl_Color disc = icon_ == MB_ICONERROR ? fl_rgb_color(200, 30, 30) : fl_rgb_color(30, 90, 200);
    fl_color(disc);
    fl_pie(x(), y(), kIconSize, kIconSize, 0, 360);
    fl_color(FL_WHITE);
    if (icon_ == MB_ICONERROR) {
      fl_line_style(FL_SOLID, 4);
      fl_line(cx - 7, cy - 7, cx + 7, cy + 7);
      fl_line(cx - 7, cy + 7, cx + 7, cy - 7);
      // The line style is global to FLTK's drawing, so it is set back for whatever is drawn next.
      fl_line_style(0);
    } else {
      fl_draw(icon_ == MB_ICONQUESTION ? "?" : "i", x(), y(), kIconSize, kIconSize, FL_ALIGN_CENTER);
    }
  }

 private:
  UINT icon_;
};

class MessageWindow : public Fl_Double_Window {
 public:
  MessageWindow(int w, int h, const char* caption, int escapeAnswer, int enterAnswer)
      : Fl_Double_Window(w, h), escape_(escapeAnswer), enter_(enterAnswer) {
    copy_label(caption);
    // Replaces the toolkit's own hiding of the window. Where escape_ is 0, as for several buttons
    // without Cancel, the close box leaves the answer at 0 and the window stays open.
    callback([](Fl_Widget* self, void*) { static_cast<MessageWindow*>(self)->answer = static_cast<MessageWindow*>(self)->escape_; });
  }
  int handle(int event) override {
    if (event == FL_KEYBOARD || event == FL_SHORTCUT) {
      const int key = Fl::event_key();
      if (key == FL_Escape) return answer = escape_, 1;
      if (key == FL_Enter || key == FL_KP_Enter) {
        // The button with the focus, else the first.
        for (int n = 0; n < children(); ++n)
          if (child(n) == Fl::focus() && child(n)->user_data() != nullptr)
            return answer = static_cast<int>(reinterpret_cast<std::intptr_t>(child(n)->user_data())), 1;
        return answer = enter_, 1;
      }
    }
    return Fl_Double_Window::handle(event);
  }
  int answer = 0;

 private:
  int escape_;
  int enter_;
};

// The buttons in a row at the foot of the window, centred; the first made.
Fl_Button* AddButtons(const std::vector<int>& buttons, const DialogFont& font, int width, int height) {
  const int buttonsWidth = static_cast<int>(buttons.size()) * (kButtonWidth + 6) - 6;
  int bx = (width - buttonsWidth) / 2;
  Fl_Button* first = nullptr;
  for (int b : buttons) {
    auto* button = new Fl_Button(bx, height - kMargin - kButtonHeight, kButtonWidth, kButtonHeight, platform::ButtonName(b));
    button->labelfont(font.face);
    button->labelsize(font.size);
    button->user_data(reinterpret_cast<void*>(static_cast<std::intptr_t>(b)));
    button->callback([](Fl_Widget* pressed, void* data) {
      static_cast<MessageWindow*>(pressed->window())->answer = static_cast<int>(reinterpret_cast<std::intptr_t>(data));
    }, button->user_data());
    if (first == nullptr) first = button;
    bx += kButtonWidth + 6;
  }
  return first;
}

// Over the dialog that shows it, else in the middle of the screen.
void PlaceOverOwner(Fl_Window& window, HWND owner) {
  const int width = window.w(), height = window.h();
  int ox = (Fl::w() - width) / 2, oy = (Fl::h() - height) / 2;
  if (platform::DialogFromHandle(owner) != nullptr) {
    for (Fl_Window* w = Fl::first_window(); w != nullptr; w = Fl::next_window(w)) {
      if (w != &window && w->modal() && w->shown()) {
        ox = w->x() + (w->w() - width) / 2;
        oy = w->y() + (w->h() - height) / 2;
        break;
      }
    }
  }
  window.position(std::max(0, ox), std::max(0, oy));
}

// What a test sees of the box: its caption, text and buttons.
void TellShown(MessageWindow& window, const platform::MessageBoxRequest& request, const ShownObserver& observer) {
  ShownWindow shown = ShownAs(&window, ShownWindow::Kind::MessageBox, request.caption);
  shown.text = request.text;
  for (int n = 0; n < window.children(); ++n) {
    const Fl_Widget* child = window.child(n);
    if (child->user_data() == nullptr) continue;
    shown.controls.push_back({static_cast<int>(reinterpret_cast<std::intptr_t>(child->user_data())), child->x(),
                              child->y(), child->w(), child->h()});
  }
  observer(shown);
}

}  // namespace

int RunMessageBoxWindow(const platform::MessageBoxRequest& request, const ShownObserver& observer) {
  std::vector<int> buttons = platform::MessageBoxButtons(request.buttons);
  if (buttons.empty()) buttons = {IDOK};
  // Escape gives Cancel where the box offers it, and OK for a box of OK alone.
  int escape = 0;
  for (int b : buttons)
    if (b == IDCANCEL) escape = b;
  if (escape == 0 && buttons.size() == 1) escape = buttons.front();

  const DialogFont font = ChooseTextFont(request.text, request.caption, 9);
  fl_font(font.face, font.size);
  int tw = kTextWidth, th = 0;
  fl_measure(request.text.c_str(), tw, th, 0);
  tw += 4;  // the label's own wrapping must find the same lines
  const bool icon = (request.icon & MB_ICONMASK) != 0;
  const int textLeft = kMargin + (icon ? kIconSize + kMargin : 0);
  const int bodyHeight = std::max(th, icon ? kIconSize : 0);
  const int buttonsWidth = static_cast<int>(buttons.size()) * (kButtonWidth + 6) - 6;
  const int width = std::max({textLeft + tw + kMargin, buttonsWidth + 2 * kMargin, kMinimumWidth});
  const int height = kMargin + bodyHeight + kMargin + kButtonHeight + kMargin;

  MessageWindow window(width, height, request.caption.c_str(), escape, buttons.front());
  if (icon) new MessageIcon(kMargin, kMargin, request.icon);
  auto* text = new DialogLabel(textLeft, kMargin + (bodyHeight - th) / 2, tw, th);
  text->copy_label(ToolkitLabel(request.text.c_str()).c_str());
  text->labelfont(font.face);
  text->labelsize(font.size);
  text->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
  Fl_Button* first = AddButtons(buttons, font, width, height);
  window.end();
  window.set_modal();
  PlaceOverOwner(window, request.owner);
  window.show();
  // The first button has the focus, and shows its mark, as Enter gives it.
  first->take_focus();
  Fl::flush();
  if (observer) TellShown(window, request, observer);
  // An interrupted run's box is answered as its close box answers it.
  while (window.answer == 0 && window.shown() && platform::PendingInterrupt() == 0) Fl::wait(0.1);
  window.hide();
  Fl::flush();
  return window.answer != 0 ? window.answer : (escape != 0 ? escape : buttons.front());
}

}  // namespace host::gui
