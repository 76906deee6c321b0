#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "platform/faults.hpp"
#include "platform/local_memory.hpp"

namespace {

namespace f = platform::faults;
using f::Site;

TEST(Faults, ArmsByCallNumberByArgumentAndForEveryCall) {
  f::Reset();
  f::Enter(Site::LocalLock);  // call 1
  f::FailNthCall("LocalLock", 2);  // call 3
  EXPECT_FALSE(f::Enter(Site::LocalLock));
  EXPECT_TRUE(f::Enter(Site::LocalLock));
  EXPECT_FALSE(f::Enter(Site::LocalLock));

  f::FailCallWithArgument("host.LookupTypeId", "CGRAM");
  EXPECT_FALSE(f::Enter(Site::HostLookupTypeId, "MS"));
  EXPECT_TRUE(f::Enter(Site::HostLookupTypeId, "CGRAM"));
  EXPECT_TRUE(f::Enter(Site::HostLookupTypeId, "CGRAM"));

  f::FailEveryCall("LocalAlloc");
  EXPECT_TRUE(f::Enter(Site::LocalAlloc));
  EXPECT_TRUE(f::Enter(Site::LocalAlloc));
  EXPECT_EQ(f::InjectedFailures("LocalAlloc"), 2u);
  EXPECT_EQ(f::CallCount("LocalLock"), 4u);

  f::Reset();
  EXPECT_FALSE(f::Enter(Site::LocalAlloc));
  EXPECT_EQ(f::CallCount("LocalLock"), 0u);
}

TEST(Faults, NotesAreCountedNeverFailAndKeepTheirArgumentsOnlyWhenAsked) {
  f::Reset();
  f::FailEveryCall("quillet.client-record-freed");
  f::Note(Site::QuilletClientRecordFreed, "before");  // counted, not kept
  f::RecordArguments("quillet.client-record-freed");
  f::Note(Site::QuilletClientRecordFreed, "b");
  f::Note(Site::QuilletClientRecordFreed, "a");
  EXPECT_TRUE(f::Enter(Site::QuilletClientRecordFreed, "c"));  // an Enter is kept too
  EXPECT_EQ(f::CallCount("quillet.client-record-freed"), 4u);
  EXPECT_EQ(f::InjectedFailures("quillet.client-record-freed"), 1u);  // only the Enter failed
  EXPECT_EQ(f::RecordedArguments("quillet.client-record-freed"), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_TRUE(f::RecordedArguments("LocalAlloc").empty());

  f::Reset();
  f::Note(Site::QuilletClientRecordFreed, "d");
  EXPECT_TRUE(f::RecordedArguments("quillet.client-record-freed").empty());
  EXPECT_EQ(f::CallCount("quillet.client-record-freed"), 1u);
}

// A misspelt site would arm nothing and let the test pass; it is refused.
TEST(Faults, ANameThatIsNotDeclaredIsRefusedByEveryFunctionThatTakesOne) {
  f::Reset();
  constexpr const char* kMisspelt = "quillet.cleint-record";
  EXPECT_THROW(f::FailNthCall(kMisspelt, 1), std::invalid_argument);
  EXPECT_THROW(f::FailEveryCall(kMisspelt), std::invalid_argument);
  EXPECT_THROW(f::FailCallWithArgument(kMisspelt, "x"), std::invalid_argument);
  EXPECT_THROW(f::CallCount(kMisspelt), std::invalid_argument);
  EXPECT_THROW(f::InjectedFailures(kMisspelt), std::invalid_argument);
  EXPECT_THROW(f::RecordArguments(kMisspelt), std::invalid_argument);
  EXPECT_THROW(f::RecordedArguments(kMisspelt), std::invalid_argument);
  EXPECT_THROW(f::SiteNamed(""), std::invalid_argument);
  // Names are compared exactly: a site is armed by the name it is listed with.
  EXPECT_THROW(f::FailNthCall("localalloc", 1), std::invalid_argument);
}

TEST(Faults, EverySiteHasOneNameAndIsFoundByIt) {
  std::set<std::string_view> names;
  for (const f::SiteInfo& info : f::Sites()) {
    EXPECT_TRUE(names.insert(info.name).second) << info.name << " is listed twice";
    EXPECT_EQ(f::SiteNamed(info.name), info.site);
    EXPECT_EQ(f::NameOf(info.site), info.name);
  }
  EXPECT_EQ(f::SiteNamed("quillet.client-record"), Site::QuilletClientRecord);
}

// The shipped libraries pay one test of a flag per check until a test first
// touches the registry; until then nothing is counted. (Each test runs in a
// process of its own under ctest; run in one process after others, the
// registry has been touched already.)
TEST(Faults, NothingIsCountedUntilATestTouchesTheRegistry) {
  if (f::Watching()) GTEST_SKIP() << "an earlier test of this process has touched the registry";
  LocalFree(LocalAlloc(LMEM_MOVEABLE, 8));
  EXPECT_FALSE(f::Watching());
  EXPECT_EQ(f::CallCount("LocalAlloc"), 0u);
  f::Reset();
  EXPECT_TRUE(f::Watching());
  LocalFree(LocalAlloc(LMEM_MOVEABLE, 8));
  EXPECT_EQ(f::CallCount("LocalAlloc"), 1u);
}

TEST(Faults, FailuresInjectedWhileABenignGuardLivesAreCountedAsBenign) {
  f::Reset();
  f::FailEveryCall("LocalAlloc");
  EXPECT_TRUE(f::Enter(Site::LocalAlloc));
  {
    f::BenignFailures allowed;
    EXPECT_TRUE(f::Enter(Site::LocalAlloc));
    EXPECT_FALSE(f::Enter(Site::LocalLock));  // not armed: nothing to count
    {
      f::BenignFailures nested;
      EXPECT_TRUE(f::Enter(Site::LocalAlloc));
    }
    EXPECT_TRUE(f::Enter(Site::LocalAlloc));
  }
  EXPECT_TRUE(f::Enter(Site::LocalAlloc));
  EXPECT_EQ(f::InjectedFailures("LocalAlloc"), 5u);
  EXPECT_EQ(f::BenignInjectedFailures(), 3u);
  f::Reset();
  EXPECT_EQ(f::BenignInjectedFailures(), 0u);
}

}  // namespace
