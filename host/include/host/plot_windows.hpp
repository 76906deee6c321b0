#pragma once
// Windows that show a chromatogram's plot on screen. The host itself knows
// no window toolkit: the front end that opens real windows lives in the
// host's GUI library and is installed at start (quillet-host does so); with
// none installed, or without a reachable display, plots are not shown.
#include <filesystem>
#include <iosfwd>
#include <string>

#include "host/processor.hpp"
#include "hostapi/objects.hpp"
#include "hostapi/status.hpp"

namespace host {

struct PlotWindowRequest {
  CommandProcessor* processor = nullptr;
  hostapi::OBJ_BASECLASS* chromatogram = nullptr;  // a chromatogram the processor holds
  std::string caption;                             // the window's title
  std::filesystem::path saveFolder;                // where a saved view goes
  std::ostream* out = nullptr;                     // where the name of a saved view is told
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
