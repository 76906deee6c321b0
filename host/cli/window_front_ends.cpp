/*
 * Connects the host's plot and dialog calls to the window module, which is opened on demand
 * through WindowModule. Plot calls are passed straight on, while dialogs go to a front end that is
 * picked once and then kept.
 */
#include "window_front_ends.hpp"

#include <iostream>

#include "host/window_module.hpp"
#include "platform/dialog_front_ends.hpp"
#include "window_module_loader.hpp"

namespace quillet_host {

// `why` is filled by whichever step says no: opening the module, or its plot front end.
bool ModulePlotWindows::CanShow(std::string* why) {
  host::WindowModule* module = WindowModule(why);
  return module != nullptr && module->PlotWindowsFrontEnd().CanShow(why);
}

hostapi::Status ModulePlotWindows::Show(const host::PlotWindowRequest& request) {
  host::WindowModule* module = WindowModule(nullptr);
  return module != nullptr ? module->PlotWindowsFrontEnd().Show(request) : hostapi::kOk;
}

DefaultFrontEnd::DefaultFrontEnd() = default;
DefaultFrontEnd::~DefaultFrontEnd() = default;

platform::DialogFrontEnd& DefaultFrontEnd::Chosen() {
  // The first choice holds for the whole run, so a display that appears later changes nothing.
  // chosen_ only points; the fallback is owned by pressOk_.
  if (chosen_ != nullptr) return *chosen_;
  host::WindowModule* module = WindowModule(nullptr);
  if (module != nullptr && module->DisplayProblem().empty() && module->OpenDisplay()) {
    chosen_ = &module->DialogWindows();
    return *chosen_;
  }
  pressOk_ = std::make_unique<platform::ImmediateFrontEnd>(
      platform::ImmediateFrontEnd::Press::Ok, std::cerr, "quillet-host: ",
      "no --ui given: dialogs are answered as if OK were pressed");
  chosen_ = pressOk_.get();
  return *chosen_;
}

std::unique_ptr<platform::DialogFrontEnd> MakeGuiFrontEnd() {
  std::string why;
  host::WindowModule* module = WindowModule(&why);
  // From here an empty `why` means success so far, and OpenDisplay is tried only then.
  if (module != nullptr) why = module->DisplayProblem();
  if (module != nullptr && why.empty() && !module->OpenDisplay()) why = "cannot connect to the display";
  if (!why.empty()) {
    std::cerr << "quillet-host: --ui gui: " << why << "; use ok, cancel or script:FILE\n";
    return nullptr;
  }
  return std::make_unique<WindowFrontEnd>(module->DialogWindows());
}

}  // namespace quillet_host
