#include "plot_canvas.hpp"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/fl_draw.H>
// The drawing header brings in Xlib, whose macros clash with our names.
#undef Status
#undef None

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>

#include "host/plot/plot_view.hpp"
#include "platform/gdi.hpp"
#include "platform/gdi_surfaces.hpp"
#include "platform/last_error.hpp"
#include "platform/write_failure.hpp"
#include "rgb_pixels.hpp"

namespace host::gui {

namespace {

// A box narrower than this (pixels) on one side keeps that side's range:
// a flat drag zooms the time alone, a tall thin one the abundance alone.
constexpr int kSmallestBox = 5;
// One wheel event scales the range by 1.25 or by 1 / 1.25 = 0.8, so one each way brings the same
// width back.
constexpr double kWheelStep = 1.25;
constexpr double kArrowStep = 0.1;

std::string Number(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Names tried for one save: other programs taking that many names in the
// moment between the look and the write is not a case to serve.
constexpr int kViewNamesTried = 100;

// The first name "plot-view-N.png", from N = `from`, at which nothing at
// all stands in `folder`: not a file, not a folder, not a link (not even
// one to nothing, which a write would otherwise follow).
int FreeViewNumber(const std::filesystem::path& folder, int from) {
  for (int n = from;; ++n) {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(folder / ("plot-view-" + std::to_string(n) + ".png"), ec);
    if (status.type() == std::filesystem::file_type::not_found) return n;
  }
}

}  // namespace

PlotCanvas::PlotCanvas(int x, int y, int w, int h, const PlotWindowRequest& request, Hooks hooks)
    : Fl_Widget(x, y, w, h), request_(request), hooks_(std::move(hooks)) {}

PlotCanvas::~PlotCanvas() {
  if (frame_ != nullptr) DeleteDC(frame_);
}

// A window larger than a picture may be shows the plot at the largest size
// in its top left corner, so that a view never takes more memory than the
// largest SAVEPLOT picture, nor is saved larger.
plot::PlotPage PlotCanvas::Page() const {
  plot::PlotPage page;
  page.width = std::clamp(w(), 1, plot::kLargestPictureSide);
  page.height = std::clamp(h(), 1, plot::kLargestPictureSide);
  return page;
}

void PlotCanvas::resize(int x, int y, int w, int h) {
  if (w != this->w() || h != this->h()) stale_ = true;
  Fl_Widget::resize(x, y, w, h);
}

void PlotCanvas::RenderIfStale() {
  if (!stale_ && frame_ != nullptr) return;
  stale_ = false;
  const plot::PlotPage page = Page();
  if (frame_ != nullptr) DeleteDC(frame_);
  SetLastError(ERROR_SUCCESS);
  frame_ = platform::gdi::CreateImageDC(page.width, page.height);
  rgb_.clear();
  drawError_ = frame_ == nullptr ? GetLastError() : ERROR_SUCCESS;
  if (frame_ == nullptr) return;
  if (!zoomed_) range_ = request_.wholeRun(page, frame_);
  const hostapi::Status status = request_.draw(frame_, page, &range_);
  if (status != hostapi::kOk && firstFailure_ == hostapi::kOk) firstFailure_ = status;
  // A drawing cairo could not finish is not shown (nor saved) as if it were whole.
  if (platform::gdi::DrawingFailed(frame_)) {
    drawError_ = GetLastError();
    DeleteDC(frame_);
    frame_ = nullptr;
    return;
  }
  platform::gdi::ImagePixels pixels;
  if (platform::gdi::ImagePixelsOf(frame_, &pixels)) {
    rgb_ = RgbPixels(pixels);
    rgbWidth_ = pixels.width;
    rgbHeight_ = pixels.height;
  }

  if (hooks_.drawn) {
    const plot::PlotFrame f = plot::FrameFor(range_);
    DrawnFrame drawn;
    drawn.width = page.width;
    drawn.height = page.height;
    drawn.plotArea = plot::PlotArea(page);
    drawn.xmin = f.xmin;
    drawn.xmax = f.xmax;
    drawn.ymin = f.ymin;
    drawn.ymax = f.ymax;
    drawn.timeScale = f.timeScale;
    drawn.startMinutes = f.startMinutes;
    drawn.endMinutes = f.endMinutes;
    drawn.lowAbundance = f.lowAbundance;
    drawn.highAbundance = f.highAbundance;
    if (const auto* texts = platform::gdi::TextsDrawnOn(frame_)) {
      for (const auto& text : *texts)
        if (text.color == plot::kLabelColor) drawn.labels.push_back(text);
    }
    hooks_.drawn(drawn);
  }
}

void PlotCanvas::draw() {
  RenderIfStale();
  if (rgb_.empty()) {
    fl_color(FL_WHITE);
    fl_rectf(x(), y(), w(), h());
    fl_color(FL_BLACK);
    fl_font(FL_HELVETICA, 14);
    fl_draw(drawError_ == ERROR_NOT_ENOUGH_MEMORY ? "The plot cannot be drawn: out of memory." : "The plot cannot be drawn.",
            x(), y(), w(), h(), FL_ALIGN_CENTER);
    return;
  }
  fl_push_clip(x(), y(), w(), h());
  fl_color(FL_WHITE);
  fl_rectf(x(), y(), w(), h());
  fl_draw_image(rgb_.data(), x(), y(), rgbWidth_, rgbHeight_, 3, 0);
  if (drag_ == Drag::Box) {
    fl_color(FL_BLACK);
    fl_line_style(FL_DASH, 1);
    const int left = std::min(dragX0_, dragX1_), top = std::min(dragY0_, dragY1_);
    fl_rect(left, top, std::abs(dragX1_ - dragX0_) + 1, std::abs(dragY1_ - dragY0_) + 1);
    fl_line_style(0);
  }
  fl_pop_clip();
}

void PlotCanvas::ShowRange(const plot::PlotRange& range) {
  range_ = range;
  zoomed_ = true;
  stale_ = true;
  redraw();
}

void PlotCanvas::ShowWholeRun() {
  // range_ keeps its old value until the next render works out the whole run.
  zoomed_ = false;
  stale_ = true;
  redraw();
}

void PlotCanvas::SaveView() {
  RenderIfStale();
  std::filesystem::path path;
  bool saved = false;
  SetLastError(ERROR_SUCCESS);
  // A view is saved as a new file, whole: a name another program takes
  // after the look is left to it, and the next free name is taken.
  for (int n = FreeViewNumber(request_.saveFolder, 1), tries = 0; frame_ != nullptr && tries < kViewNamesTried;
       n = FreeViewNumber(request_.saveFolder, n + 1), ++tries) {
    path = request_.saveFolder / ("plot-view-" + std::to_string(n) + ".png");
    saved = platform::gdi::WriteImagePng(frame_, path.string(), false);
    if (saved || GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  const std::string reason = saved ? std::string() : platform::WhyLastWriteFailed(path.string());
  std::string said = saved ? "saved the view as " + path.string()
                           : "cannot write " + path.string() + (reason.empty() ? "" : ": " + reason);
  if (frame_ == nullptr) {
    // The view could not be drawn: there is nothing to save.
    said = "the view cannot be drawn" + (drawError_ == ERROR_SUCCESS ? "" : ": " + platform::WhyNotWritten("", drawError_)) +
           "; nothing was written";
  }
  if (request_.out != nullptr) *request_.out << "SHOWPLOT: " << said << std::endl;
  if (hooks_.status) hooks_.status(saved ? "saved " + path.string() : said);
}

void PlotCanvas::TellPointer(int x, int y) {
  if (!hooks_.status) return;
  const plot::PlotPoint p = plot::PointAt(range_, Page(), LocalX(x), LocalY(y));
  if (request_.pointText) {
    hooks_.status(request_.pointText(p.minutes, p.abundance));
    return;
  }
  hooks_.status(Number("%.3f min", p.minutes) + ",  abundance " + Number("%.0f", p.abundance));
}

void PlotCanvas::PanToDragEnd() {
  const plot::PlotPage page = Page();
  const plot::PlotPoint from = plot::PointAt(dragRange_, page, LocalX(dragX0_), LocalY(dragY0_));
  const plot::PlotPoint to = plot::PointAt(dragRange_, page, LocalX(dragX1_), LocalY(dragY1_));
  // Counted from the range at the press, so that repeated drag events don't add up. Pressed at 5
  // minutes with the pointer now at 6, the shift is 5 - 6 = -1 minute, which keeps the pressed
  // point under the pointer.
  ShowRange(plot::Shift(dragRange_, from.minutes - to.minutes, from.abundance - to.abundance));
}

bool PlotCanvas::Key(int key) {
  switch (key) {
    case FL_Escape:
    case 'q':
      if (hooks_.close) hooks_.close();
      return true;
    case 's': SaveView(); return true;
    case FL_Home: ShowWholeRun(); return true;
    case FL_Left: ShowRange(plot::Pan(range_, -kArrowStep, 0)); return true;
    case FL_Right: ShowRange(plot::Pan(range_, kArrowStep, 0)); return true;
    case FL_Up: ShowRange(plot::Pan(range_, 0, kArrowStep)); return true;
    case FL_Down: ShowRange(plot::Pan(range_, 0, -kArrowStep)); return true;
    default: return false;
  }
}

void PlotCanvas::Push() {
  take_focus();
  if (Fl::event_button() == FL_LEFT_MOUSE && Fl::event_clicks() > 0) {
    drag_ = Drag::None;
    ShowWholeRun();
    return;
  }
  dragX0_ = dragX1_ = Fl::event_x();
  dragY0_ = dragY1_ = Fl::event_y();
  dragRange_ = range_;
  if (Fl::event_button() == FL_LEFT_MOUSE) drag_ = Drag::Box;
  if (Fl::event_button() == FL_RIGHT_MOUSE) drag_ = Drag::Pan;
}

void PlotCanvas::Release() {
  // Where the button came up, even when no drag event told it before.
  dragX1_ = Fl::event_x();
  dragY1_ = Fl::event_y();
  const Drag ended = std::exchange(drag_, Drag::None);
  if (ended == Drag::Pan) PanToDragEnd();
  if (ended != Drag::Box) return;
  const bool wide = std::abs(dragX1_ - dragX0_) >= kSmallestBox;
  const bool tall = std::abs(dragY1_ - dragY0_) >= kSmallestBox;
  if (!wide && !tall) {
    redraw();  // the box goes away
    return;
  }
  const plot::PlotPage page = Page();
  const plot::PlotPoint a = plot::PointAt(range_, page, LocalX(dragX0_), LocalY(dragY0_));
  const plot::PlotPoint b = plot::PointAt(range_, page, LocalX(dragX1_), LocalY(dragY1_));
  plot::PlotRange box = plot::RangeBetween(a, b);
  if (!wide) box.start = range_.start, box.end = range_.end;
  if (!tall) {
    box.low = range_.low, box.high = range_.high;
  } else if (frame_ != nullptr) {
    // As for the whole run: a peak at the box's top keeps its label whole.
    box = plot::WithLabelRoom(box, plot::ShareBelowLabelRoom(page, frame_));
  }
  ShowRange(box);
}

bool PlotCanvas::Wheel() {
  if (Fl::event_dy() == 0) return false;
  const plot::PlotPoint centre = plot::PointAt(range_, Page(), LocalX(Fl::event_x()), LocalY(Fl::event_y()));
  plot::PlotRange zoomed = plot::ZoomAround(range_, centre, Fl::event_dy() < 0 ? 1 / kWheelStep : kWheelStep);
  // The wheel zooms the time and keeps the abundance, so results close
  // in time part while their labels stay in view; with Shift it zooms
  // the abundance alone.
  if (Fl::event_state(FL_SHIFT) != 0) {
    zoomed.start = range_.start, zoomed.end = range_.end;
  } else {
    zoomed.low = range_.low, zoomed.high = range_.high;
  }
  ShowRange(zoomed);
  return true;
}

int PlotCanvas::handle(int event) {
  switch (event) {
    case FL_FOCUS:
    case FL_UNFOCUS:
    case FL_ENTER:
      return 1;
    case FL_KEYBOARD:
    case FL_SHORTCUT:
      return Key(Fl::event_key()) ? 1 : 0;
    case FL_MOVE:
      TellPointer(Fl::event_x(), Fl::event_y());
      return 1;
    case FL_PUSH:
      Push();
      return 1;
    case FL_DRAG:
      dragX1_ = Fl::event_x();
      dragY1_ = Fl::event_y();
      TellPointer(dragX1_, dragY1_);
      if (drag_ == Drag::Box) redraw();
      if (drag_ == Drag::Pan) PanToDragEnd();
      return 1;
    case FL_RELEASE:
      Release();
      return 1;
    case FL_MOUSEWHEEL:
      return Wheel() ? 1 : 0;
    default:
      return Fl_Widget::handle(event);
  }
}

}  // namespace host::gui
