// The font family for Chinese texts: the first of the usual CJK families
// that fontconfig really has (not a substitute it would offer instead).
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <string>

#include "font_setup.hpp"
#include "cairo_backend.hpp"

namespace platform::gdi {

namespace {

// fontconfig's answers are checked: with memory short it gives null
// patterns and false results.
bool Installed(const char* family) {
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return false;
  if (!FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family)) ||
      !FcConfigSubstitute(nullptr, pattern, FcMatchPattern)) {
    FcPatternDestroy(pattern);
    return false;
  }
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  bool found = false;
  if (match != nullptr) {
    FcChar8* name = nullptr;
    for (int i = 0; !found && FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
      found = strcasecmp(reinterpret_cast<const char*>(name), family) == 0;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return found;
}

std::string FindCjkFamily() {
  if (!FontsReady()) return {};
  for (const char* family : {"Noto Sans CJK SC", "WenQuanYi Zen Hei", "WenQuanYi Micro Hei", "Noto Sans SC",
                             "Droid Sans Fallback", "AR PL UMing CN"}) {
    if (Installed(family)) return family;
  }
  return {};
}

}  // namespace

std::string CjkFamily() {
  static const std::string family = FindCjkFamily();
  return family;
}

}  // namespace platform::gdi
