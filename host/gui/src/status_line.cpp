#include "status_line.hpp"

#include <array>

namespace host::gui {

namespace {

// What the mouse and the keys do, longest first; each form keeps the keys
// of the shorter ones.
constexpr std::array<const char*, 5> kHintForms = {
    "drag, wheel: zoom   Shift+wheel: abundance   right drag, arrows: move   Home: whole run   s: save   q: close",
    "drag, wheel: zoom   right drag: move   Home: whole run   s: save   q: close",
    "wheel: zoom   Home: whole run   s: save   q: close",
    "s: save   q: close",
    "q: close",
};

constexpr const char* kIndent = "  ";
constexpr const char* kGap = "      ";

}  // namespace

std::string FitStatusLine(const std::string& said, int width, const std::function<int(const std::string&)>& measure) {
  const std::string lead = kIndent + said + (said.empty() ? "" : kGap);
  for (const char* hints : kHintForms) {
    std::string text = lead + hints;
    if (measure(text) <= width) return text;
  }
  return kIndent + said;
}

}  // namespace host::gui
