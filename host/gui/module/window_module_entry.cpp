// The entry of the host's window module, libquillet_windows.so (see
// host/window_module.hpp): the dialog and plot windows of this library
// behind the host's interface to them.
#include <string>

#include "host/gui/dialog_front_end.hpp"
#include "host/gui/display.hpp"
#include "host/gui/plot_windows.hpp"
#include "host/window_module.hpp"

namespace host::gui {
namespace {

class FltkWindowModule final : public WindowModule {
 public:
  std::string DisplayProblem() override { return CheckDisplay().problem; }
  bool OpenDisplay() override { return OpenToolkitDisplay(); }
  platform::DialogFrontEnd& DialogWindows() override { return dialogs_; }
  PlotWindows& PlotWindowsFrontEnd() override { return plots_; }
  void SetDisplayClosedHandler(DisplayClosedHandler handler) override { gui::SetDisplayClosedHandler(handler); }

 private:
  FltkDialogFrontEnd dialogs_;
  FltkPlotWindows plots_;
};

}  // namespace
}  // namespace host::gui

extern "C" __attribute__((visibility("default"))) host::WindowModule* QuilletWindowModule() {
  static host::gui::FltkWindowModule module;
  return &module;
}
