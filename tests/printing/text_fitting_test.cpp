// Text fitted to a width (host/src/text/fitted_text.hpp), measured here in
// cells of one unit a byte for ASCII and two a CJK character: paragraphs
// wrapped at spaces and between CJK characters, words wider than a line
// broken, line ends kept, an indent kept on the first line only; one line
// cut with an ellipsis.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/fitted_text.hpp"

namespace {

// ASCII one unit, every other character (three UTF-8 bytes here) two.
int Cells(const std::string& text) {
  int width = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80)
      ++width;
    else if ((c & 0xC0) != 0x80)
      width += 2;
  }
  return width;
}

using Lines = std::vector<std::string>;

struct WrapCase {
  const char* name;
  const char* text;
  int width;
  Lines lines;
};
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class Wrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrap, GivesItsLines) {
  const WrapCase& c = GetParam();
  const Lines lines = host::WrapToWidth(c.text, c.width, Cells);
  EXPECT_EQ(lines, c.lines);
  // Each fits, or is one character that alone is wider than the line.
  for (const std::string& line : lines)
    EXPECT_TRUE(Cells(line) <= c.width || line.size() == 1 || (line.size() == 3 && Cells(line) == 2)) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Wrap,
    ::testing::Values(
        WrapCase{"FitsWhole", "a short line", 20, {"a short line"}},
        WrapCase{"BreaksAtSpaces", "the quick brown fox jumps over", 10, {"the quick", "brown fox", "jumps over"}},
        WrapCase{"DropsSpacesWhereItBreaks", "aaaa    bbbb   cccc", 9, {"aaaa", "bbbb", "cccc"}},
        WrapCase{"KeepsSpacesInsideALine", "a  b  c", 20, {"a  b  c"}},
        WrapCase{"KeepsTheFirstLinesIndent", "   indented text goes on", 12, {"   indented", "text goes on"}},
        WrapCase{"BreaksAWordWiderThanALine", "x abcdefghijkl y", 5, {"x", "abcde", "fghij", "kl y"}},
        WrapCase{"KeepsLineEnds", "one\ntwo\r\n\nthree", 20, {"one", "two", "", "three"}},
        WrapCase{"EmptyIsOneEmptyLine", "", 20, {""}},
        WrapCase{"BreaksBetweenCjkCharacters", "色谱图和质谱图的报告", 8, {"色谱图和", "质谱图的", "报告"}},
        WrapCase{"CjkBesideLatin", "QC-03 的报告很长", 9, {"QC-03 的", "报告很长"}},
        WrapCase{"OneCharacterALineAtTheLeast", "abc", 0, {"a", "b", "c"}},
        WrapCase{"NeverSplitsACharacter", "谱图", 1, {"谱", "图"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(FitWithEllipsis, CutsAtWholeCharactersWithAnEllipsis) {
  EXPECT_EQ(host::FitWithEllipsis("fits", 4, Cells), "fits");
  // The ellipsis counts two cells here.
  EXPECT_EQ(host::FitWithEllipsis("a longer line", 8, Cells), "a long\u2026");
  EXPECT_EQ(host::FitWithEllipsis("ab   cdefgh", 7, Cells), "ab\u2026");  // spaces before it go
  EXPECT_EQ(host::FitWithEllipsis("样品色谱图", 7, Cells), "样品\u2026");
  EXPECT_EQ(host::FitWithEllipsis("abc", 0, Cells), "\u2026");
}

}  // namespace
