// The dialogs' plain number conversion: its documented examples, and texts
// whose digit runs are too long for its 32-bit parts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "options/simple_number.hpp"

namespace {

using quillet::ParseSimpleNumber;

struct Case {
  const char* text;
  double value;
};

// The rows pin an optional leading minus, whole digits, one separator of whatever kind, then
// fraction digits. So "1e3" gives 1 and then .3, " 5" uses the space as the separator and gives
// 0.5, and in "--5" the second minus separates, giving -0.5.
TEST(ParseSimpleNumber, ReadsTextsAsTheRulesSay) {
  const Case cases[] = {
      {"12.5", 12.5},   {".25", 0.25},   {"7", 7.0},        {"", 0.0},      {"abc", 0.0},
      {"3,5", 3.5},     {"1e3", 1.3},    {" 5", 0.5},       {"-2.75", -2.75}, {"-", 0.0},
      {"1.5xyz", 1.5},  {"0.05", 0.05},  {"1000.5", 1000.5}, {"2.3.4", 2.3},  {"--5", -0.5},
      {"5-", 5.0},      {"12.", 12.0},   {"2147483647", 2147483647.0},
      {"0.123456789", 0.123456789},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    EXPECT_DOUBLE_EQ(ParseSimpleNumber(c.text), c.value);
  }
}

// Checked by sign bit because -0.0 compares equal to 0.0.
TEST(ParseSimpleNumber, ZeroIsNeverNegative) {
  EXPECT_FALSE(std::signbit(ParseSimpleNumber("-")));
  EXPECT_FALSE(std::signbit(ParseSimpleNumber("-0.0")));
}

TEST(ParseSimpleNumber, AWholePartBeyond32BitsSaturates) {
  EXPECT_DOUBLE_EQ(ParseSimpleNumber("2147483648"), 2147483647.0);
  // The fraction is still added to the saturated whole part; the sign goes on last, so the lowest
  // whole part is -2147483647.
  EXPECT_DOUBLE_EQ(ParseSimpleNumber("99999999999999999999.5"), 2147483647.5);
  EXPECT_DOUBLE_EQ(ParseSimpleNumber("-" + std::string(400, '9')), -2147483647.0);
}

TEST(ParseSimpleNumber, AFractionKeepsItsFirstNineDigits) {
  EXPECT_DOUBLE_EQ(ParseSimpleNumber("0.1234567891"), 0.123456789);
  // Extra digits are cut, not rounded: rounding would give 2.0.
  EXPECT_DOUBLE_EQ(ParseSimpleNumber("1." + std::string(500, '9')), 1.999999999);
  // Digits past the ninth are read past, so what follows them is not the fraction.
  EXPECT_DOUBLE_EQ(ParseSimpleNumber("0.0000000001"), 0.0);
}

TEST(ParseSimpleNumber, EveryResultIsFinite) {
  // Summed as doubles without a cap, ten thousand nines would overflow to infinity.
  const std::string texts[] = {std::string(10000, '9'), "." + std::string(10000, '9'),
                               std::string(5000, '9') + "." + std::string(5000, '9')};
  for (const std::string& text : texts) EXPECT_TRUE(std::isfinite(ParseSimpleNumber(text)));
}

}  // namespace
