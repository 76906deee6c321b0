#pragma once
// fontconfig, set up once, when the platform opens this module (with the
// room it held back for it: see the platform's module loader).

namespace platform::gdi {

// Loads fontconfig's configuration and font list, once; false when that
// failed, and then no font call may be made (fontconfig would try again,
// and may crash on the way).
bool FontsReady();

}  // namespace platform::gdi
