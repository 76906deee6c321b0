// Texts from files as messages show them: control characters of every kind
// and bytes that are not UTF-8 escaped, everything else as it stands.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/shown_text.hpp"

namespace {

using namespace std::string_view_literals;

struct Case {
  const char* name;
  std::string_view text;
  const char* shown;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    {"PlainText", "Version=1, 945.7 M*", "Version=1, 945.7 M*"},
    {"EscapeSequenceAndBell", "\x1B]0;title\x07", "\\x1B]0;title\\x07"},
    {"TabNewlineAndZero", "a\tb\nc\0d"sv, "a\\x09b\\x0Ac\\x00d"},
    {"Delete", "x\x7Fy", "x\\x7Fy"},
    {"RawC1", "\x9B" "2J \x85", "\\x9B2J \\x85"},
    {"EncodedC1", "\xC2\x9B" "2J \xC2\x80", "\\xC2\\x9B2J \\xC2\\x80"},
    {"FirstPrintableAfterC1", "\xC2\xA0\xC2\xA9", "\xC2\xA0\xC2\xA9"},
    {"Chinese", "\xE8\xBF\x90\xE8\xA1\x8C", "\xE8\xBF\x90\xE8\xA1\x8C"},
    {"FourByteCharacter", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    {"StrayContinuation", "a\xBF" "b", "a\\xBFb"},
    {"CutSequence", "ab\xE8\xBF", "ab\\xE8\\xBF"},
    {"OverlongSlash", "\xC0\xAF", "\\xC0\\xAF"},
    {"Surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
    {"PastTheLastCodePoint", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
    {"Empty", "", ""},
};

class ShownTextTest : public ::testing::TestWithParam<Case> {};

TEST_P(ShownTextTest, EscapesWhatATerminalWouldObey) {
  EXPECT_EQ(platform::ShownText(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(ShownText, ShownTextTest, ::testing::ValuesIn(kCases),
                         [](const auto& c) { return std::string(c.param.name); });

// Showing a shown text again changes nothing: a message may pass two sinks.
TEST(ShownText, IsStableWhenAppliedTwice) {
  for (const Case& c : kCases) EXPECT_EQ(platform::ShownText(c.shown), c.shown) << c.name;
}

}  // namespace
