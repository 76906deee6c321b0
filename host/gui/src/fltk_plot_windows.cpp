// One FLTK window a SHOWPLOT: the plot above, a status line below.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>
#include <FL/fl_draw.H>
// The drawing header brings in Xlib, whose macros clash with our names.
#undef Status
#undef None

#include <cstdlib>
#include <memory>
#include <string>

#include "host/gui/display.hpp"
#include "host/gui/plot_windows.hpp"
#include "host/plot/chromatogram_plot.hpp"
#include "platform/gdi_surfaces.hpp"
#include "platform/interrupts.hpp"
#include "plot_canvas.hpp"
#include "status_line.hpp"

namespace host::gui {

namespace {

constexpr int kStatusHeight = 24;
constexpr int kSmallestWidth = 420;
constexpr int kSmallestHeight = 300;

// The status line: what the canvas last said, and as many of the hints as
// fit its width, fitted afresh at every drawing (a resize redraws it).
class StatusBox final : public Fl_Box {
 public:
  StatusBox(int x, int y, int w, int h, std::function<void(const ShownStatus&)> observer)
      : Fl_Box(x, y, w, h), observer_(std::move(observer)) {
    box(FL_FLAT_BOX);
  }

  void Say(const std::string& text) {
    said_ = text;
    redraw();
  }

  void draw() override {
    draw_box();
    fl_font(FL_HELVETICA, kFontSize);
    auto measure = [](const std::string& text) { return static_cast<int>(fl_width(text.c_str())); };
    const int room = w() - 2 * Fl::box_dx(box()) - kRightMargin;
    const std::string text = FitStatusLine(said_, room, measure);
    fl_color(FL_FOREGROUND_COLOR);
    // As it is: no '@' of a saved file's name is taken for a symbol.
    fl_draw(text.c_str(), x() + Fl::box_dx(box()), y(), room, h(), FL_ALIGN_LEFT | FL_ALIGN_CLIP, nullptr, 0);
    if (observer_) observer_(ShownStatus{text, measure(text), room});
  }

 private:
  static constexpr int kFontSize = 12;
  static constexpr int kRightMargin = 6;
  std::string said_;
  std::function<void(const ShownStatus&)> observer_;
};

class PlotWindow final : public Fl_Double_Window {
 public:
  PlotWindow(const PlotWindowRequest& request, const std::function<void(const DrawnFrame&)>& observer,
             const std::function<void(const ShownStatus&)>& statusObserver)
      : Fl_Double_Window(plot::PlotPage{}.width, plot::PlotPage{}.height + kStatusHeight) {
    copy_label(request.caption.c_str());
    begin();
    PlotCanvas::Hooks hooks;
    hooks.status = [this](const std::string& text) { status_->Say(text); };
    hooks.close = [this] { hide(); };
    hooks.drawn = observer;
    canvas_ = new PlotCanvas(0, 0, w(), h() - kStatusHeight, request, std::move(hooks));
    status_ = new StatusBox(0, h() - kStatusHeight, w(), kStatusHeight, statusObserver);
    end();
    resizable(canvas_);
    // No larger than the largest picture a view is drawn as.
    size_range(kSmallestWidth, kSmallestHeight, plot::kLargestPictureSide, plot::kLargestPictureSide + kStatusHeight);
  }

  void show() override {
    Fl_Double_Window::show();
    // Comes after show(), so that the keys work before the first click in the plot.
    canvas_->take_focus();
  }

  hostapi::Status firstFailure() const { return canvas_->firstFailure(); }

 private:
  PlotCanvas* canvas_ = nullptr;  // children are owned by the window
  StatusBox* status_ = nullptr;
};

}  // namespace

bool FltkPlotWindows::CanShow(std::string* why) {
  if (OpenToolkitDisplay()) return true;
  if (why == nullptr) return false;
  const DisplayCheck check = CheckDisplay();
  // The check may find the display back by now: the toolkit's own attempt failed.
  *why = !check.problem.empty() ? check.problem
                                : "cannot connect to the display " + std::string(std::getenv("DISPLAY"));
  return false;
}

hostapi::Status FltkPlotWindows::Show(const PlotWindowRequest& request) {
  if (!request.draw || !request.wholeRun) return hostapi::kOk;
  // The toolkit's fonts come from fontconfig too, and live to the end.
  platform::gdi::KeepFontCachesAtExit();
  Fl::visual(FL_RGB);
  if (!OpenToolkitDisplay()) return hostapi::kOk;
  auto window = std::make_unique<PlotWindow>(request, observer_, statusObserver_);
  window->show();
  // Until it is closed, or the run is interrupted (the wait wakes up now
  // and then, as a signal may come just before it begins).
  while (window->shown() && platform::PendingInterrupt() == 0) Fl::wait(0.25);
  const hostapi::Status status = window->firstFailure();
  window.reset();
  Fl::flush();
  return status;
}

}  // namespace host::gui
