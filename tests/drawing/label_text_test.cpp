// The text of a result's label, as drawn through the plug-in's draw operator.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "drawing_fixture.hpp"
#include "platform/faults.hpp"

namespace quillet::test {
namespace {

// Draws a single result on a recording DC and compares the label text that comes out. TextOf adds
// the result, runs the caller's fill, then draws, so items or a fault set up by fill are already
// in force when the label is made. Each call builds its own chromatogram, which keeps the cases of
// a table independent.
class LabelText : public DrawingTest {
 protected:
  // The one label drawn for a result at 2 minutes filled by `fill`.
  std::string TextOf(const std::function<void(const host::ObjectRef&)>& fill) {
    auto cg = Chromatogram({});
    EXPECT_EQ(AddResult(cg, 2.0, 100), hostapi::kOk);
    fill(cg);
    ScopedDC dc(platform::gdi::CreateRecordingDC(500, 400));
    EXPECT_EQ(Draw(cg, ScreenRequest(dc.get())), hostapi::kOk);
    const auto texts = Texts(dc.get());
    EXPECT_EQ(texts.size(), 1u);
    return texts.empty() ? "<none>" : texts.front();
  }
};

TEST_F(LabelText, ShowsTheMostAbundantItemWithItsLetterAndAStarForMore) {
  struct Case {
    const char* name;
    std::function<void(DrawingTest&, const host::ObjectRef&)> fill;
    const char* text;
  };
  const Case cases[] = {
      {"one MW item", [](DrawingTest& t, const host::ObjectRef& cg) { t.AddMw(cg, 2.0, 945.67, 10); }, "945.7 M"},
      {"MW item and a less abundant one",
       [](DrawingTest& t, const host::ObjectRef& cg) {
         t.AddMw(cg, 2.0, 945.67, 30);
         t.AddMw(cg, 2.0, 1200.0, 10);
       },
       "945.7 M*"},
      {"MW item and an ion",
       [](DrawingTest& t, const host::ObjectRef& cg) {
         // The ion has abundance 999 against 1, yet the MW item gives the text: kind goes before
         // abundance, and the ion only adds the star.
         t.AddIon(cg, 2.0, 500.0, 999);
         t.AddMw(cg, 2.0, 945.67, 1);
       },
       "945.7 M*"},
      {"equal abundances: the first in list order (larger weight)",
       [](DrawingTest& t, const host::ObjectRef& cg) {
         // The 500.0 item is added first but 600.0 is expected, so the order of adding does not
         // settle a tie.
         t.AddMw(cg, 2.0, 500.0, 10);
         t.AddMw(cg, 2.0, 600.0, 10);
       },
       "600.0 M*"},
      {"two ions",
       [](DrawingTest& t, const host::ObjectRef& cg) {
         t.AddIon(cg, 2.0, 445.12, 50);
         t.AddIon(cg, 2.0, 612.3, 20);
       },
       "445.1 I*"},
      {"one ion", [](DrawingTest& t, const host::ObjectRef& cg) { t.AddIon(cg, 2.0, 445.16, 5); }, "445.2 I"},
      {"no items", [](DrawingTest&, const host::ObjectRef&) {}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextOf([&](const host::ObjectRef& cg) { c.fill(*this, cg); }), c.text) << c.name;
  }
}

TEST_F(LabelText, ABlockThatCannotBeLockedGivesAnEmptyLabel) {
  const std::string text = TextOf([&](const host::ObjectRef& cg) {
    ASSERT_EQ(AddMw(cg, 2.0, 945.67, 10), hostapi::kOk);
    // Armed only after the item is stored; earlier, the failing call could be one made by AddMw
    // instead of one made while drawing.
    platform::faults::FailNthCall("LocalLock", 1);
  });
  EXPECT_EQ(text, "");
  EXPECT_EQ(platform::faults::InjectedFailures("LocalLock"), 1u);
}

}  // namespace
}  // namespace quillet::test
