#pragma once
// The logical-to-device mapping of a device context's state.
#include "hostapi/win_types.hpp"
#include "platform/gdi_surfaces.hpp"

namespace platform::gdi {

POINT LogicalToDevice(const DcState& state, POINT logical);
POINT DeviceToLogical(const DcState& state, POINT device);
// A size measured in device units as logical units (always positive).
SIZE DeviceSizeToLogical(const DcState& state, SIZE device);
// A logical rectangle in device units, normalised (left <= right, top <= bottom).
RECT LogicalRectToDevice(const DcState& state, const RECT& logical);

RECT Intersect(const RECT& a, const RECT& b);
bool IsEmpty(const RECT& r);

}  // namespace platform::gdi
