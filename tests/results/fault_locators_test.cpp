// Every allocation failure of the result store, the label object and the
// result commands, driven through fault injection: each raises 11077 with
// its own locator, leaves the stored results exactly as they were, and
// leaves nothing allocated behind.
#include <functional>
#include <string>

#include "hostapi/operators.hpp"
#include "platform/faults.hpp"
#include "platform/local_memory.hpp"
#include "platform/ole_strings.hpp"
#include "results_fixture.hpp"

namespace quillet::test {
namespace {

constexpr const char* kStoreEntry = "quillet.store-entry";
constexpr const char* kResultStore = "quillet.result-store";
constexpr const char* kLabelObject = "quillet.label-object";

class FaultLocators;
using Step = std::function<hostapi::Status(FaultLocators&, const host::ObjectRef&)>;

struct LocatorCase {
  const char* name;
  Step setup;          // builds the results the action meets (may be empty)
  const char* fault;   // the call made to fail
  unsigned long nth;   // which call of it, counted from the action's start
  Step action;
  int locator;
  hostapi::Status status = 11077;  // what the action returns
  bool olderHostOnly = false;      // a place only the older-host variant has
};

void PrintTo(const LocatorCase& c, std::ostream* os) { *os << c.name; }

class FaultLocators : public ResultsTest, public ::testing::WithParamInterface<LocatorCase> {
 public:
  using ResultsTest::AddIon;
  using ResultsTest::AddMw;
  using ResultsTest::AddResult;
  using ResultsTest::Call;
  using ResultsTest::CallMethod;
  using ResultsTest::LabelOf;
  host::CommandProcessor& Processor() { return processor(); }
};

std::string LocatorText(int locator) {
  return "Memory allocation failed in QUILLET.DLL (locator " + std::to_string(locator) + ")";
}

TEST_P(FaultLocators, ReportsItsLocatorAndChangesNothing) {
  const LocatorCase& c = GetParam();
  if (c.olderHostOnly) QUILLET_OLDER_HOST_ONLY();
  const std::size_t blocksAtStart = platform::LiveLocalBlocks();
  const std::size_t stringsAtStart = platform::LiveOleStrings();
  {
    auto cg = Chromatogram({});
    if (c.setup) {
      ASSERT_EQ(c.setup(*this, cg), 0) << LastRaisedText();
    }
    const StoreDump before = Dump(cg);
    const std::size_t attached = Attached(cg).size();
    const std::size_t blocks = platform::LiveLocalBlocks();
    const std::size_t objects = processor().LiveObjects();

    platform::faults::Reset();
    platform::faults::FailNthCall(c.fault, c.nth);
    processor().BeginReport();
    const hostapi::Status status = c.action(*this, cg);
    const unsigned long injected = platform::faults::InjectedFailures(c.fault);
    const std::vector<hostapi::Status> raised = RaisedIds();
    const std::string firstText = processor().Raised().empty() ? "" : processor().Raised().front().text;
    platform::faults::Reset();

    EXPECT_EQ(injected, 1u) << "the armed call was not reached";
    EXPECT_EQ(status, c.status);
    ASSERT_FALSE(raised.empty());
    EXPECT_EQ(raised.front(), 11077);
    EXPECT_EQ(firstText, LocatorText(c.locator));
    EXPECT_EQ(Dump(cg), before);
    EXPECT_EQ(Attached(cg).size(), attached);
    EXPECT_EQ(platform::LiveLocalBlocks(), blocks);
    EXPECT_EQ(processor().LiveObjects(), objects);
  }
  // Releasing the chromatogram frees the rest.
  EXPECT_EQ(platform::LiveLocalBlocks(), blocksAtStart);
  EXPECT_EQ(platform::LiveOleStrings(), stringsAtStart);
}

// A result at 1 minute without items, and another at 2 minutes.
hostapi::Status BareResult(FaultLocators& t, const host::ObjectRef& cg) {
  if (hostapi::Status s = t.AddResult(cg, 2.0, 7)) return s;
  return t.AddResult(cg, 1.0, 5);
}

// A result at 1 minute with MW items 600 and 400 and ions 400 and 200, and
// one at 2 minutes with one of each.
hostapi::Status ResultWithItems(FaultLocators& t, const host::ObjectRef& cg) {
  if (hostapi::Status s = BareResult(t, cg)) return s;
  for (double mw : {600.0, 400.0})
    if (hostapi::Status s = t.AddMw(cg, 1.0, mw, 1, 2, 10)) return s;
  for (double mass : {400.0, 200.0})
    if (hostapi::Status s = t.AddIon(cg, 1.0, mass, 10)) return s;
  if (hostapi::Status s = t.AddMw(cg, 2.0, 800, 3, 4, 1)) return s;
  return t.AddIon(cg, 2.0, 90, 1);
}

hostapi::Status AddMiddleMw(FaultLocators& t, const host::ObjectRef& cg) { return t.AddMw(cg, 1.0, 500, 1, 1, 3); }
hostapi::Status AddMiddleIon(FaultLocators& t, const host::ObjectRef& cg) { return t.AddIon(cg, 1.0, 300, 3); }

hostapi::Status CopyChromatogram(FaultLocators& t, const host::ObjectRef& cg) {
  host::ObjectRef copy;
  const hostapi::Status status = t.Processor().CopyObject(cg.get(), &copy);
  if (copy) ADD_FAILURE() << "a copy was kept";
  return status;
}

hostapi::Status DisplayName(FaultLocators& t, const host::ObjectRef& cg) {
  BSTR name = reinterpret_cast<BSTR>(std::uintptr_t{1});
  const hostapi::Status status =
      t.Processor().CallOperator(t.LabelOf(cg), hostapi::kOperatorDisplayName, reinterpret_cast<std::intptr_t>(&name), 0);
  if (name != nullptr) ADD_FAILURE() << "the name pointer was not set to null";
  return status;
}

const LocatorCase kCases[] = {
    // Ion list: first block, its lock, growing, the grown block's lock.
    {"IonFirstAlloc", BareResult, "LocalAlloc", 1, AddMiddleIon, 1},
    {"IonFirstLock", BareResult, "LocalLock", 1, AddMiddleIon, 2},
    {"IonGrow", ResultWithItems, "LocalReAlloc", 1, AddMiddleIon, 3},
    {"IonGrownLock", ResultWithItems, "LocalLock", 1, AddMiddleIon, 4},
    // MW list: the same four places.
    {"MwFirstAlloc", BareResult, "LocalAlloc", 1, AddMiddleMw, 5},
    {"MwFirstLock", BareResult, "LocalLock", 1, AddMiddleMw, 6},
    {"MwGrow", ResultWithItems, "LocalReAlloc", 1, AddMiddleMw, 7},
    {"MwGrownLock", ResultWithItems, "LocalLock", 1, AddMiddleMw, 8},
    // ADDRETRESULT into an existing store: a new key, and a replacement
    // whose old lists must survive the failure.
    {"AddResultNewKey", ResultWithItems, kStoreEntry, 1,
     [](FaultLocators& t, const host::ObjectRef& cg) { return t.AddResult(cg, 3.0, 1); }, 9},
    {"AddResultReplace", ResultWithItems, kStoreEntry, 1,
     [](FaultLocators& t, const host::ObjectRef& cg) { return t.AddResult(cg, 1.0, 99); }, 9},
    // The first ADDRETRESULT: the new store, then the label.
    {"AddResultNewStoreEntry", nullptr, kStoreEntry, 1,
     [](FaultLocators& t, const host::ObjectRef& cg) { return t.AddResult(cg, 1.0, 1); }, 10},
    {"AddResultNewStore", nullptr, kResultStore, 1,
     [](FaultLocators& t, const host::ObjectRef& cg) { return t.AddResult(cg, 1.0, 1); }, 10},
    {"AddResultLabel", nullptr, kLabelObject, 1,
     [](FaultLocators& t, const host::ObjectRef& cg) { return t.AddResult(cg, 1.0, 1); }, 11, 11010},
    // The changed result not stored back: in the middle of a list, and as
    // the list's first item.
    {"AddMwStoreBack", ResultWithItems, kStoreEntry, 1, AddMiddleMw, 12},
    {"AddFirstMwStoreBack", BareResult, kStoreEntry, 1, AddMiddleMw, 12},
    {"AddDuplicateMwStoreBack", ResultWithItems, kStoreEntry, 1,
     [](FaultLocators& t, const host::ObjectRef& cg) { return t.AddMw(cg, 1.0, 600, 5, 6, 10); }, 12},
    {"AddIonStoreBack", ResultWithItems, kStoreEntry, 1, AddMiddleIon, 13},
    {"AddFirstIonStoreBack", BareResult, kStoreEntry, 1, AddMiddleIon, 13},
    // Reading an item.
    {"GetMwLock", ResultWithItems, "LocalLock", 1,
     [](FaultLocators& t, const host::ObjectRef& cg) { return t.CallMethod("GETMWITEM", cg, {1.0, 2}).status; },
     14},
    {"GetIonLock", ResultWithItems, "LocalLock", 1,
     [](FaultLocators& t, const host::ObjectRef& cg) { return t.CallMethod("GETIONITEM", cg, {1.0, 2}).status; },
     15},
    // Copying the label (the host's COPYOBJ): per result the MW list
    // (allocate, lock copy, lock source), then the ion list, then the entry.
    {"CopyMwAlloc", ResultWithItems, "LocalAlloc", 1, CopyChromatogram, 19},
    {"CopyMwLockCopy", ResultWithItems, "LocalLock", 1, CopyChromatogram, 20},
    {"CopyMwLockSource", ResultWithItems, "LocalLock", 2, CopyChromatogram, 21},
    {"CopyIonAlloc", ResultWithItems, "LocalAlloc", 2, CopyChromatogram, 16},
    {"CopyIonLockCopy", ResultWithItems, "LocalLock", 3, CopyChromatogram, 17},
    {"CopyIonLockSource", ResultWithItems, "LocalLock", 4, CopyChromatogram, 18},
    {"CopyEntry", ResultWithItems, kStoreEntry, 1, CopyChromatogram, 23},
    // Failures at the second result free what the first one copied.
    {"CopySecondEntry", ResultWithItems, kStoreEntry, 2, CopyChromatogram, 23},
    {"CopySecondIonAlloc", ResultWithItems, "LocalAlloc", 4, CopyChromatogram, 16},
    {"CopyStore", ResultWithItems, kResultStore, 1, CopyChromatogram, 23},
    {"CopyLabel", ResultWithItems, kLabelObject, 1, CopyChromatogram, 11},
    // The older-host variant reads each result by its position: the first,
    // and the second after the first was copied.
    {"CopyRead", ResultWithItems, "quillet.store-fetch", 1, CopyChromatogram, 22, 11077, true},
    {"CopySecondRead", ResultWithItems, "quillet.store-fetch", 2, CopyChromatogram, 22, 11077, true},
    // The display name.
    {"DisplayName", BareResult, "SysAllocString", 1, DisplayName, 759},
};

INSTANTIATE_TEST_SUITE_P(AllLocators, FaultLocators, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LocatorCase>& param) { return param.param.name; });

class RefusedHostCalls : public ResultsTest {};

TEST_F(RefusedHostCalls, RefusedAttachmentReleasesTheLabelAndReports11010) {
  const std::size_t blocks = platform::LiveLocalBlocks();
  auto cg = Chromatogram({});
  platform::faults::FailCallWithArgument("host.ObjectOperation", "6");
  EXPECT_EQ(AddResult(cg, 1.0, 1), 11010);
  EXPECT_EQ(LastRaisedText(), "Cannot add the retention time result.");
  platform::faults::Reset();
  EXPECT_TRUE(Attached(cg).empty());
  EXPECT_EQ(Count(cg), 0);
  EXPECT_EQ(platform::LiveLocalBlocks(), blocks);
  // The next attempt starts afresh.
  EXPECT_EQ(AddResult(cg, 1.0, 1), 0);
  EXPECT_EQ(Count(cg), 1);
}

TEST_F(RefusedHostCalls, RefusedAttachmentAndReleaseStillFreeTheLabel) {
  const std::size_t blocks = platform::LiveLocalBlocks();
  auto cg = Chromatogram({});
  platform::faults::FailCallWithArgument("host.ObjectOperation", "6");
  platform::faults::FailCallWithArgument("host.ObjectOperation", "0");
  EXPECT_EQ(AddResult(cg, 1.0, 1), 11010);
  platform::faults::Reset();
  EXPECT_EQ(platform::LiveLocalBlocks(), blocks);
}

TEST_F(RefusedHostCalls, RefusedDetachLeavesTheResultsAttached) {
  auto cg = Chromatogram({});
  ASSERT_EQ(AddResult(cg, 1.0, 1), 0);
  ASSERT_EQ(AddIon(cg, 1.0, 200, 1), 0);
  const StoreDump before = Dump(cg);
  platform::faults::FailCallWithArgument("host.ObjectOperation", "7");
  EXPECT_EQ(Call("CLEARRETRESULTS", {cg}), 0);
  platform::faults::Reset();
  EXPECT_EQ(Dump(cg), before);  // still attached, still whole
}

TEST_F(RefusedHostCalls, FailedFactoryIsPassedOn) {
  auto cg = Chromatogram({});
  ASSERT_EQ(AddResult(cg, 1.0, 1), 0);
  ASSERT_EQ(AddMw(cg, 1.0, 500, 1, 1, 1), 0);
  platform::faults::FailEveryCall("host.CreateValueObject");
  EXPECT_EQ(CallMethod("NUMRETRESULTS", cg).status, 0x7E01);
  EXPECT_EQ(CallMethod("GETMWITEM", cg, {1.0, 1}).status, 0x7E01);
  platform::faults::Reset();
  EXPECT_EQ(CallMethod("GETMWITEM", cg, {1.0, 1}).status, 0);
}

}  // namespace
}  // namespace quillet::test
