#pragma once
// The plot windows of the host, made with FLTK: each SHOWPLOT opens one
// window and waits until it is closed. Every redraw of a new size or range
// draws the plot afresh on an image device context of the platform, with a
// fresh label draw request for the visible range, and shows the image.
//
//   host::gui::FltkPlotWindows windows;
//   host::InstallPlotWindows(&windows);
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/plot_windows.hpp"
#include "hostapi/win_types.hpp"
#include "platform/gdi_surfaces.hpp"

namespace host::gui {

// What one drawing of a plot window showed.
struct DrawnFrame {
  int width = 0;  // the plot's size in pixels (the window without its status line)
  int height = 0;
  RECT plotArea{};  // where the plot area lies, pixels
  // The visible range the draw request carried, and its time scale.
  std::int64_t xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  std::int32_t timeScale = 1;
  double startMinutes = 0, endMinutes = 0, lowAbundance = 0, highAbundance = 0;
  // The labels drawn: every text in the draw request's label colour.
  std::vector<platform::gdi::RecordedText> labels;
};

// What a window's status line showed when it was last drawn.
struct ShownStatus {
  std::string text;
  int textWidth = 0;  // pixels, in the line's font
  int room = 0;       // the pixels the line has for its text
};

class FltkPlotWindows final : public PlotWindows {
 public:
  bool CanShow(std::string* why) override;
  hostapi::Status Show(const PlotWindowRequest& request) override;

  // Called after every drawing of a window, on the thread that runs SHOWPLOT.
  void SetFrameObserver(std::function<void(const DrawnFrame&)> observer) { observer_ = std::move(observer); }
  // Called after every drawing of a window's status line, on the same thread.
  void SetStatusObserver(std::function<void(const ShownStatus&)> observer) { statusObserver_ = std::move(observer); }

 private:
  std::function<void(const DrawnFrame&)> observer_;
  std::function<void(const ShownStatus&)> statusObserver_;
};

}  // namespace host::gui
