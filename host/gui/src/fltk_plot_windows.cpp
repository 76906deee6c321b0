// One FLTK window a SHOWPLOT: the plot above, a status line below.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>

#include <cstdlib>
#include <memory>
#include <string>

#include "host/gui/display.hpp"
#include "host/gui/plot_windows.hpp"
#include "host/plot/chromatogram_plot.hpp"
#include "platform/gdi_surfaces.hpp"
#include "platform/interrupts.hpp"
#include "plot_canvas.hpp"

namespace host::gui {

namespace {

constexpr int kStatusHeight = 24;
constexpr int kSmallestWidth = 420;
constexpr int kSmallestHeight = 300;

class PlotWindow final : public Fl_Double_Window {
 public:
  PlotWindow(const PlotWindowRequest& request, const std::function<void(const DrawnFrame&)>& observer)
      : Fl_Double_Window(plot::PlotPage{}.width, plot::PlotPage{}.height + kStatusHeight) {
    copy_label(request.caption.c_str());
    begin();
    PlotCanvas::Hooks hooks;
    hooks.status = [this](const std::string& text) { status_->copy_label(text.c_str()); };
    hooks.close = [this] { hide(); };
    hooks.drawn = observer;
    canvas_ = new PlotCanvas(0, 0, w(), h() - kStatusHeight, request, std::move(hooks));
    status_ = new Fl_Box(0, h() - kStatusHeight, w(), kStatusHeight);
    status_->box(FL_FLAT_BOX);
    status_->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    status_->labelsize(12);
    status_->copy_label((std::string("  ") + kPlotWindowHints).c_str());
    end();
    resizable(canvas_);
    // No larger than the largest picture a view is drawn as.
    size_range(kSmallestWidth, kSmallestHeight, plot::kLargestPictureSide, plot::kLargestPictureSide + kStatusHeight);
  }

  void show() override {
    Fl_Double_Window::show();
    canvas_->take_focus();
  }

  hostapi::Status firstFailure() const { return canvas_->firstFailure(); }

 private:
  PlotCanvas* canvas_ = nullptr;  // children are owned by the window
  Fl_Box* status_ = nullptr;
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
  auto window = std::make_unique<PlotWindow>(request, observer_);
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
