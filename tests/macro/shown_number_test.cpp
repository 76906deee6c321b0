// How messages show what a file measured (text/number_format.hpp): at most
// 6 significant digits in the shortest form, and more only where fewer
// would put a range's end on the wrong side of the value it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "text/number_format.hpp"

namespace {

struct Shown {
  double value;
  const char* text;
};

TEST(ShownNumber, KeepsSixSignificantDigitsInTheShortestForm) {
  const Shown cases[] = {
      {70.04869079589844, "70.0487"},
      {898.7489624023438, "898.749"},
      {131.58139000055513, "131.581"},
      {2.5, "2.5"},
      {0.1, "0.1"},
      {100.25, "100.25"},
      {12, "12"},
      {-0.0, "0"},
      {999999.5, "1000000"},     // the rounding carries into a seventh digit
      {12345678, "12345700"},    // whole, so written out in full
      {0.000123456789, "0.000123457"},
      {1.5e20, "1.5e+20"},
      {-3.14159265, "-3.14159"},
      {std::numeric_limits<double>::max(), "1.79769e+308"},
      {std::numeric_limits<double>::infinity(), "inf"},
  };
  for (const Shown& c : cases) EXPECT_EQ(host::ShownNumber(c.value), c.text) << c.text;
  EXPECT_EQ(host::ShownNumber(std::nan("")), host::FormatNumber(std::nan("")));
}

// A range's end shown beside a value outside the range: the digits it takes
// to stay on its own side, never more, and the value itself when equal.
TEST(ShownNumber, KeepsARangesEndOnItsSideOfTheValueItRefuses) {
  struct Apart {
    double value, other;
    const char* text;
  };
  const Apart cases[] = {
      {898.7489624023438, 898.749, "898.74896"},     // 6 digits would be 898.749 itself
      {898.7489624023438, 898.75, "898.749"},        // 6 digits stay below it
      {996.173541536962, 996.18 - 0.006, "996.1735"},
      {11.99999985, 11.9999999, "11.99999985"},      // 6 to 9 digits round up onto it or past it
      {0.5, 0.49, "0.5"},
      {5, 5, "5"},
  };
  for (const Apart& c : cases) {
    EXPECT_EQ(host::ShownNumber(c.value, c.other), c.text) << c.text;
    const double shown = std::stod(host::ShownNumber(c.value, c.other));
    EXPECT_EQ(shown < c.other, c.value < c.other) << c.text;
    EXPECT_EQ(shown > c.other, c.value > c.other) << c.text;
  }
}

}  // namespace
