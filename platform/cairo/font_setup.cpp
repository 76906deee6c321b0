/*
 * Sets fontconfig up on first use and remembers the outcome.
 */
#include "font_setup.hpp"

#include <fontconfig/fontconfig.h>

namespace platform::gdi {

bool FontsReady() {
  // A failure sticks too: FcInit is never retried.
  static const bool ready = FcInit() == FcTrue;
  return ready;
}

}  // namespace platform::gdi
