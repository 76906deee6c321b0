/*
 * Keeps one process-wide pointer to the plot window front end, null until installed.
 */
#include "host/plot_windows.hpp"

namespace host {

namespace {
PlotWindows* installed = nullptr;
}  // namespace

void InstallPlotWindows(PlotWindows* windows) { installed = windows; }
PlotWindows* InstalledPlotWindows() { return installed; }

}  // namespace host
