// LCMSDescription: the chromatogram's description takes the whole text.
#include <string>
#include <utility>

#include "quillet_fixture.hpp"

namespace {

using Description = quillet::test::PluginTest;

TEST_F(Description, SetsTheWholeText) {
  QUILLET_CURRENT_HOST_ONLY();
  host::ObjectRef cgram = Chromatogram({{1.0, 5.0, 5.0}}, "old");
  // One chromatogram takes the texts in turn, so the empty string has to replace a non-empty
  // description and cannot pass by leaving it alone.
  for (const std::string& text : {std::string("Run 7, LC/MS"), std::string(), std::string(5000, 'z')}) {
    SCOPED_TRACE(text.size());
    EXPECT_EQ(Call("LCMSDescription", {cgram, std::string_view(text)}), hostapi::kOk);
    EXPECT_EQ(processor().DataOf(cgram.get())->description(), text);
  }
}

TEST_F(Description, ChecksInParameterOrder) {
  host::ObjectRef cgram = Chromatogram({{1.0, 5.0, 5.0}}, "old");
  host::ObjectRef text = Text("new");
  // The pointers are borrowed from the references above, which outlive the table.
  struct Case {
    hostapi::OBJ_BASECLASS* cgram;
    hostapi::OBJ_BASECLASS* text;
    hostapi::Status message;
  };
  // With both arguments missing the answer is 11007, which shows that the chromatogram is checked
  // before the text.
  const Case cases[] = {{nullptr, nullptr, 11007}, {nullptr, text.get(), 11007}, {cgram.get(), nullptr, 11046}};
  for (const Case& c : cases) {
    EXPECT_EQ(Call("LCMSDescription", {c.cgram, c.text}), c.message);
    EXPECT_EQ(LastRaisedId(), c.message);
    // A refused call leaves the earlier description in place.
    EXPECT_EQ(processor().DataOf(cgram.get())->description(), "old");
  }
}

TEST_F(Description, OlderHostHandsOnAtMost62Characters) {
  QUILLET_OLDER_HOST_ONLY();
  host::ObjectRef cgram = Chromatogram({{1.0, 5.0, 5.0}}, "old");
  std::string sixtyTwo;
  // The letters cycle, ending at 'J' (61 % 26 is 9), so a shifted copy would differ from the
  // original.
  for (int i = 0; i < 62; ++i) sixtyTwo += static_cast<char>('A' + i % 26);
  // Lengths 62 and 63 bracket the limit: the first is kept whole, the second loses just its last
  // character.
  const std::pair<std::string, std::string> cases[] = {
      {"Run 7, LC/MS", "Run 7, LC/MS"},
      {"", ""},
      {sixtyTwo, sixtyTwo},
      {sixtyTwo + "x", sixtyTwo},
      {std::string(5000, 'z'), std::string(62, 'z')},
  };
  for (const auto& [text, kept] : cases) {
    SCOPED_TRACE(text.size());
    EXPECT_EQ(Call("LCMSDescription", {cgram, std::string_view(text)}), hostapi::kOk);
    EXPECT_EQ(processor().DataOf(cgram.get())->description(), kept);
  }
}

}  // namespace
