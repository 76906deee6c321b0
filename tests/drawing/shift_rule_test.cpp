// The shift rule on its own: arithmetic right shifts round towards minus
// infinity, left shifts wrap in 32 bits, and no shift is undefined.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "results/label_drawing.hpp"

namespace quillet::test {
namespace {

TEST(ShiftRule, ScalesDifferencesBothWays) {
  struct Case {
    std::int64_t difference;
    std::int32_t shift;
    std::int32_t expected;
  };
  const Case cases[] = {
      {10, 2, 2},     {10, -1, 20},   {10, 0, 10},   {-3, 1, -2},  {-1, 5, -1},   {7, 63, 0},
      {-7, 63, -1},   {-7, 100, -1},  {1, -31, std::numeric_limits<std::int32_t>::min()},
      {-5, -2, -20},  {1, -64, 0},    {1, std::numeric_limits<std::int32_t>::min(), 0},
      // Only the low 32 bits are kept.
      {(std::int64_t{1} << 32) + 5, 0, 5}, {std::int64_t{3} << 40, 8, 0}, {std::int64_t{3} << 40, 10, -1073741824},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScaleByShift(c.difference, c.shift), c.expected) << c.difference << " by " << c.shift;
  }
}

}  // namespace
}  // namespace quillet::test
