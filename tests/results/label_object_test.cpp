// The label object "GCLAB": found among a chromatogram's attachments, and
// destroyed, named, copied and drawn through its operator entry.
#include <string>

#include "hostapi/label_draw.hpp"
#include "hostapi/operators.hpp"
#include "platform/faults.hpp"
#include "platform/local_memory.hpp"
#include "platform/module.hpp"
#include "platform/ole_strings.hpp"
#include "results_fixture.hpp"

namespace quillet::test {
namespace {

class LabelObject : public ResultsTest {
 protected:
  // Three results with items, at 1, 2 and 3 minutes.
  void Fill(const host::ObjectRef& cg) {
    for (int i = 1; i <= 3; ++i) {
      ASSERT_EQ(AddResult(cg, i, 100 * i), 0);
      ASSERT_EQ(AddMw(cg, i, 500 + i, 1, 2, 10), 0);
      ASSERT_EQ(AddMw(cg, i, 700 + i, 2, 3, 20), 0);
      ASSERT_EQ(AddIon(cg, i, 250 + i, 30), 0);
    }
  }
};

TEST_F(LabelObject, IsRegisteredAsGclabAndAttachedByTheFirstResult) {
  const host::ObjectTypeInfo* type = nullptr;
  for (const host::ObjectTypeInfo& t : processor().ObjectTypes())
    if (t.name == "GCLAB") type = &t;
  ASSERT_NE(type, nullptr);
  auto cg = Chromatogram({});
  ASSERT_EQ(AddResult(cg, 1.0, 1), 0);
  hostapi::OBJ_BASECLASS* label = LabelOf(cg);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->header, 0);
  EXPECT_EQ(label->typeId, type->typeId);
}

TEST_F(LabelObject, IsFoundBehindOtherAttachedObjects) {
  auto cg = Chromatogram({});
  ASSERT_EQ(processor().Attach(cg.get(), Number(1)), 0);
  ASSERT_EQ(processor().Attach(cg.get(), Text("note")), 0);
  ASSERT_EQ(AddResult(cg, 1.0, 1), 0);
  ASSERT_EQ(Attached(cg).size(), 3u);
  EXPECT_EQ(processor().KindOf(Attached(cg)[2]), host::ObjectKind::PluginObject);
  // Later commands find the label at index 2 instead of making another.
  ASSERT_EQ(AddResult(cg, 2.0, 1), 0);
  EXPECT_EQ(Attached(cg).size(), 3u);
  EXPECT_EQ(Count(cg), 2);
}

TEST_F(LabelObject, FailedEnumerationMeansNoLabelAndIsWithdrawn) {
  auto cg = Chromatogram({});
  ASSERT_EQ(AddResult(cg, 1.0, 1), 0);
  platform::faults::FailCallWithArgument("host.ObjectOperation", "8");
  const MethodResult n = CallMethod("NUMRETRESULTS", cg);
  EXPECT_EQ(n.status, 0);
  EXPECT_EQ(n.number(), 0);
  EXPECT_GE(platform::faults::InjectedFailures("host.ObjectOperation"), 1u);
  EXPECT_EQ(Pending(), 0);  // the host counted the failure; the plug-in withdrew it
  EXPECT_EQ(AddIon(cg, 1.0, 300, 1), 11012);
  EXPECT_EQ(Pending(), 1);  // the raised 11012 only, not the refused enumeration
}

// A refused enumeration does not show that there is no label: ADDRETRESULT
// adds nothing rather than a second label whose results no command reads.
TEST_F(LabelObject, ARefusedEnumerationMakesNoSecondLabel) {
  auto cg = Chromatogram({});
  ASSERT_EQ(AddResult(cg, 1.0, 1), 0);
  const std::size_t blocks = platform::LiveLocalBlocks();
  platform::faults::FailCallWithArgument("host.ObjectOperation", "8");
  EXPECT_EQ(AddResult(cg, 3.0, 2), 11010);
  EXPECT_EQ(LastRaisedText(), "Cannot add the retention time result.");
  EXPECT_EQ(Pending(), 1);  // the 11010 only: the refused enumeration is withdrawn
  platform::faults::Reset();
  EXPECT_EQ(Attached(cg).size(), 1u);
  EXPECT_EQ(Count(cg), 1);
  EXPECT_EQ(platform::LiveLocalBlocks(), blocks);
  // With the host answering again the result is added to the one label.
  EXPECT_EQ(AddResult(cg, 3.0, 2), 0);
  EXPECT_EQ(Attached(cg).size(), 1u);
  EXPECT_EQ(Count(cg), 2);
}

TEST_F(LabelObject, DisplayNameInBothLanguages) {
  auto cg = Chromatogram({});
  ASSERT_EQ(AddResult(cg, 1.0, 1), 0);
  hostapi::OBJ_BASECLASS* label = LabelOf(cg);
  const struct {
    const char* language;
    std::u16string name;
  } cases[] = {{"en", u"Chromatogram Label"}, {"zh-CN", u"色谱图标签"}};
  for (const auto& c : cases) {
    const platform::ScopedResourceLanguage inLanguage(c.language);
    const std::size_t strings = platform::LiveOleStrings();
    BSTR name = nullptr;
    ASSERT_EQ(processor().CallOperator(label, hostapi::kOperatorDisplayName, reinterpret_cast<std::intptr_t>(&name), 0), 0) << c.language;
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::u16string(name, SysStringLen(name)), c.name) << c.language;
    SysFreeString(name);
    EXPECT_EQ(platform::LiveOleStrings(), strings);
  }
}

TEST_F(LabelObject, UndefinedOperatorsRaise11076) {
  auto cg = Chromatogram({});
  ASSERT_EQ(AddResult(cg, 1.0, 1), 0);
  for (const std::uint16_t code : std::initializer_list<std::uint16_t>{3, 4, 5, 6, 7, 8, 10, 11, 0xFFFF}) {
    processor().BeginReport();
    EXPECT_EQ(processor().CallOperator(LabelOf(cg), code, 0, 0), 11076) << code;
    EXPECT_EQ(LastRaisedText(), "Operator not defined for operator type(s)");
  }
  EXPECT_EQ(Count(cg), 1);
}

TEST_F(LabelObject, DrawReturnsZero) {
  auto cg = Chromatogram({});
  ASSERT_EQ(AddResult(cg, 1.0, 1), 0);
  EXPECT_EQ(processor().CallOperator(LabelOf(cg), hostapi::kOperatorDraw, 0, 0), 0);  // no request: nothing to draw
  hostapi::LabelDrawRequest request{};
  request.kind = 2;  // a kind that is not drawn
  EXPECT_EQ(processor().DrawObject(LabelOf(cg), request), 0);
}

TEST_F(LabelObject, HostCopyIsDeepAndIndependent) {
  const std::size_t blocks = platform::LiveLocalBlocks();
  auto cg = Chromatogram({});
  Fill(cg);
  const StoreDump original = Dump(cg);
  ASSERT_EQ(original.size(), 3u);
  {
    host::ObjectRef copy;
    ASSERT_EQ(processor().CopyObject(cg.get(), &copy), 0);
    hostapi::OBJ_BASECLASS* copiedLabel = nullptr;
    for (hostapi::OBJ_BASECLASS* o : Attached(copy.get())) copiedLabel = o;
    ASSERT_NE(copiedLabel, nullptr);
    EXPECT_NE(copiedLabel, LabelOf(cg));
    EXPECT_EQ(copiedLabel->typeId, LabelOf(cg)->typeId);
    EXPECT_EQ(Dump(copy), original);
    // Blocks of its own: one MW and one ion block per result.
    EXPECT_EQ(platform::LiveLocalBlocks(), blocks + 12);

    // Changing the copy leaves the original as it was, and the other way round.
    ASSERT_EQ(AddMw(copy, 1, 999, 1, 1, 1), 0);
    ASSERT_EQ(AddResult(copy, 9, 9), 0);
    EXPECT_EQ(Dump(cg), original);
    ASSERT_EQ(AddIon(cg, 2, 1, 1), 0);
    EXPECT_EQ(Dump(copy).at(1).ion.size(), 1u);
    ASSERT_EQ(Call("CLEARRETRESULTS", {cg}), 0);
    Fill(cg);
  }
  // The copy is released (its label destroyed); the original reads intact.
  EXPECT_EQ(Dump(cg), original);
  EXPECT_EQ(platform::LiveLocalBlocks(), blocks + 6);
}

TEST_F(LabelObject, CopyOperatorHandsBackALabelOfTheSameType) {
  auto cg = Chromatogram({});
  Fill(cg);
  hostapi::OBJ_BASECLASS* made = nullptr;
  ASSERT_EQ(processor().CallOperator(LabelOf(cg), hostapi::kOperatorCopy, reinterpret_cast<std::intptr_t>(&made), 0), 0);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->header, 0);
  EXPECT_EQ(made->typeId, LabelOf(cg)->typeId);
  // Destroying the new label leaves the old one's results readable.
  const StoreDump before = Dump(cg);
  const std::size_t blocks = platform::LiveLocalBlocks();
  EXPECT_EQ(processor().CallOperator(made, hostapi::kOperatorDestroy, 0, 0), 0);
  EXPECT_EQ(platform::LiveLocalBlocks(), blocks - 6);
  EXPECT_EQ(Dump(cg), before);
}

}  // namespace
}  // namespace quillet::test
