#pragma once
// The open-file dialog as a modal window over the dialog that asks: the
// request's title, filters and folder; the path chosen, or nothing.
#include <optional>
#include <string>

#include "host/gui/dialog_front_end.hpp"
#include "platform/dialog_front_end.hpp"

namespace host::gui {

// The toolkit's pattern list for the request's filters: "Data Sets (*.svx)"
// with "*.svx" gives "Data Sets (*.svx)", several patterns "*.a;*.b" give
// "{*.a,*.b}", and "*.*" stands for every file.
std::string ToolkitFilter(const platform::OpenFileRequest& request);

std::optional<std::string> RunOpenFileWindow(const platform::OpenFileRequest& request, const ShownObserver& observer);

}  // namespace host::gui
