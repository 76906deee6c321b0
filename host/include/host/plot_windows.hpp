#pragma once
// Windows that show a chromatogram's or a spectrum's plot on screen. The host itself knows
// no window toolkit: the front end that opens real windows lives in the
// host's window module (gui/), which quillet-host opens when the first plot
// window is asked for; with none installed, or without a reachable display,
// plots are not shown.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

#include "hostapi/status.hpp"
#include "hostapi/win_types.hpp"
#include "host/plot/chromatogram_plot.hpp"

namespace host {

struct PlotWindowRequest {
  // Draws the plot on `dc`, a fresh device context of the page's size,
  // showing `range` (the whole run when null): what SAVEPLOT draws. Gives the
  // first failing status of an attached object's draw operator, 0 otherwise.
  std::function<hostapi::Status(HDC dc, const plot::PlotPage& page, const plot::PlotRange* range)> draw;
  // The range that shows the whole run on this page (`dc` measures the label font).
  std::function<plot::PlotRange(const plot::PlotPage& page, HDC dc)> wholeRun;
  // How the status line names the point of the plot under the pointer
  // (along the plot, and its abundance); a chromatogram's time and
  // abundance when empty.
  std::function<std::string(double along, double abundance)> pointText;
  std::string caption;               // the window's title
  std::filesystem::path saveFolder;  // where a saved view goes
  std::ostream* out = nullptr;       // where the name of a saved view is told
};

class PlotWindows {
 public:
  virtual ~PlotWindows() = default;
  // Whether a window can be opened now; when not, `why` says why.
  virtual bool CanShow(std::string* why) = 0;
  // Opens the window and returns once it is closed. Gives the first failing
  // status of an attached object's draw operator, 0 otherwise.
  virtual hostapi::Status Show(const PlotWindowRequest& request) = 0;
};

// Installs the front end (null: none); the caller keeps it alive while installed.
void InstallPlotWindows(PlotWindows* windows);
PlotWindows* InstalledPlotWindows();

}  // namespace host
