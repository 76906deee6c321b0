#pragma once
// The part of a plot window that shows the plot and answers the mouse and
// the keys: drag a box to zoom into it, the wheel zooms the time around the
// pointer (with Shift the abundance), the right button drags the view,
// arrows move it, Home or a double click shows the whole run again, `s`
// saves the view, Escape or `q` closes.
#include <FL/Fl_Widget.H>

#include <functional>
#include <string>
#include <vector>

#include "host/gui/plot_windows.hpp"
#include "host/plot/chromatogram_plot.hpp"
#include "host/plot_windows.hpp"

namespace host::gui {

class PlotCanvas final : public Fl_Widget {
 public:
  struct Hooks {
    // What the status line says before its hints: the point under the
    // pointer, or what the last key did.
    std::function<void(const std::string&)> status;
    std::function<void()> close;
    std::function<void(const DrawnFrame&)> drawn;  // may be empty
  };

  PlotCanvas(int x, int y, int w, int h, const PlotWindowRequest& request, Hooks hooks);
  ~PlotCanvas() override;
  PlotCanvas(const PlotCanvas&) = delete;
  PlotCanvas& operator=(const PlotCanvas&) = delete;

  void draw() override;
  int handle(int event) override;
  void resize(int x, int y, int w, int h) override;

  // The first failing status of a label draw, 0 while none failed.
  hostapi::Status firstFailure() const { return firstFailure_; }

 private:
  enum class Drag { None, Box, Pan };

  plot::PlotPage Page() const;
  // Draws the plot afresh when its size or range changed since the last time.
  void RenderIfStale();
  void Report(const DrawnFrame& frame);
  void ShowRange(const plot::PlotRange& range);
  void ShowWholeRun();
  void SaveView();
  void TellPointer(int x, int y);
  // The view moved so that the point under the drag's start lies under its end.
  void PanToDragEnd();
  bool Key(int key);
  // The mouse: a button pressed, released (a box zooms), the wheel turned.
  void Push();
  void Release();
  bool Wheel();
  // Widget positions relative to the plot's own top left.
  double LocalX(int x) const { return x - this->x(); }
  double LocalY(int y) const { return y - this->y(); }

  PlotWindowRequest request_;
  Hooks hooks_;
  plot::PlotRange range_;
  bool zoomed_ = false;  // false: the whole run, kept so when the size changes
  bool stale_ = true;
  HDC frame_ = nullptr;  // the last drawing, what `s` saves
  // Why the last drawing failed, as a last-error value (0 while none did).
  DWORD drawError_ = 0;
  std::vector<unsigned char> rgb_;
  int rgbWidth_ = 0, rgbHeight_ = 0;
  hostapi::Status firstFailure_ = hostapi::kOk;

  Drag drag_ = Drag::None;
  int dragX0_ = 0, dragY0_ = 0, dragX1_ = 0, dragY1_ = 0;
  plot::PlotRange dragRange_;
};

}  // namespace host::gui
