// LCMSDescription: the chromatogram's description takes the whole text.
#include <string>

#include "quillet_fixture.hpp"

namespace {

using Description = quillet::test::PluginTest;

TEST_F(Description, SetsTheWholeText) {
  host::ObjectRef cgram = Chromatogram({{1.0, 5.0, 5.0}}, "old");
  for (const std::string& text : {std::string("Run 7, LC/MS"), std::string(), std::string(5000, 'z')}) {
    SCOPED_TRACE(text.size());
    EXPECT_EQ(Call("LCMSDescription", {cgram, std::string_view(text)}), hostapi::kOk);
    EXPECT_EQ(processor().DataOf(cgram.get())->description(), text);
  }
}

TEST_F(Description, ChecksInParameterOrder) {
  host::ObjectRef cgram = Chromatogram({{1.0, 5.0, 5.0}}, "old");
  host::ObjectRef text = Text("new");
  struct Case {
    hostapi::OBJ_BASECLASS* cgram;
    hostapi::OBJ_BASECLASS* text;
    hostapi::Status message;
  };
  const Case cases[] = {{nullptr, nullptr, 11007}, {nullptr, text.get(), 11007}, {cgram.get(), nullptr, 11046}};
  for (const Case& c : cases) {
    EXPECT_EQ(Call("LCMSDescription", {c.cgram, c.text}), c.message);
    EXPECT_EQ(LastRaisedId(), c.message);
    EXPECT_EQ(processor().DataOf(cgram.get())->description(), "old");
  }
}

}  // namespace
