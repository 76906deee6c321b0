#pragma once
// fontconfig, set up once before the first font is asked for. See
// font_setup.cpp for why this is not left to the first cairo call.

namespace platform::gdi {

// Loads fontconfig's configuration and font list, once; false when that
// failed, and then no font call may be made (fontconfig would try again,
// and may crash on the way).
bool FontsReady();

}  // namespace platform::gdi
