#pragma once
// The open-file dialog as a modal window over the dialog that asks: the
// request's title, folder and filters; the path chosen (a name typed or
// picked in the folder shown, with the default extension), or nothing.
#include <optional>
#include <string>

#include "host/gui/dialog_front_end.hpp"
#include "platform/dialog_front_end.hpp"

namespace host::gui {

std::optional<std::string> RunOpenFileWindow(const platform::OpenFileRequest& request, const ShownObserver& observer);

}  // namespace host::gui
