#pragma once
// A message box as a modal window over the dialog that shows it: its icon,
// its text and its buttons; the button pressed is the answer.
#include "host/gui/dialog_front_end.hpp"
#include "platform/dialog_front_end.hpp"

namespace host::gui {

int RunMessageBoxWindow(const platform::MessageBoxRequest& request, const ShownObserver& observer = {});

}  // namespace host::gui
