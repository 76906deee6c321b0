// The plot window's status line on its own: the longest form of the hints
// that fits after what the line says, measured here at 7 pixels a byte.
#include <gtest/gtest.h>

#include <string>

#include "status_line.hpp"

namespace host::gui {
namespace {

int Measure(const std::string& text) { return 7 * static_cast<int>(text.size()); }

const std::string kReading = "11.336 min,  abundance 756767";
const std::string kLead = "  " + kReading + "      ";
const std::string kWhole =
    "drag, wheel: zoom   Shift+wheel: abundance   right drag, arrows: move   Home: whole run   s: save   q: close";
const std::string kShorter = "drag, wheel: zoom   right drag: move   Home: whole run   s: save   q: close";
const std::string kShort = "wheel: zoom   Home: whole run   s: save   q: close";

TEST(StatusLine, TakesTheLongestFormOfTheHintsThatFits) {
  struct Case {
    std::string said;
    int width;
    std::string shown;
  };
  const Case cases[] = {
      {"", 2000, "  " + kWhole},
      {kReading, 2000, kLead + kWhole},
      {kReading, Measure(kLead + kWhole), kLead + kWhole},  // exactly as wide
      {kReading, Measure(kLead + kWhole) - 1, kLead + kShorter},
      {kReading, Measure(kLead + kShorter) - 1, kLead + kShort},
      {kReading, Measure(kLead + kShort) - 1, kLead + "s: save   q: close"},
      {kReading, Measure(kLead + "s: save   q: close") - 1, kLead + "q: close"},
      // Not even the close key fits: what was said, alone.
      {kReading, Measure(kLead + "q: close") - 1, "  " + kReading},
      {"", 0, "  "},
  };
  for (const Case& c : cases) EXPECT_EQ(FitStatusLine(c.said, c.width, Measure), c.shown) << c.width;
}

}  // namespace
}  // namespace host::gui
