#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

#include "platform/fault_site_list.hpp"
#include "platform/fault_sites.hpp"
#include "platform/faults.hpp"
#include "platform/local_memory.hpp"

namespace {

namespace f = platform::faults;
using f::Site;

// A list of this binary's own, declared as the host and the plug-in declare
// theirs: this binary has neither of them.
enum class TestSite : std::uint16_t { Lookup, Freed };
constexpr f::SiteDeclaration kTestSites[] = {{"test.lookup", f::SiteKind::HostOperation},
                                             {"test.freed", f::SiteKind::Note}};
constexpr const char* kTestLibrary = "the platform's tests";
const auto& Declared() { return f::ListOf<TestSite>(kTestLibrary, kTestSites); }
[[maybe_unused]] const auto& declaredAtStart = Declared();

f::SiteId SiteIdOf(TestSite site) noexcept { return Declared()[site]; }

TEST(Faults, ArmsByCallNumberByArgumentAndForEveryCall) {
  f::Reset();
  f::Enter(Site::LocalLock);  // call 1
  f::FailNthCall("LocalLock", 2);  // call 3
  EXPECT_FALSE(f::Enter(Site::LocalLock));
  EXPECT_TRUE(f::Enter(Site::LocalLock));
  EXPECT_FALSE(f::Enter(Site::LocalLock));

  f::FailCallWithArgument("test.lookup", "CGRAM");
  EXPECT_FALSE(f::Enter(TestSite::Lookup, "MS"));
  EXPECT_TRUE(f::Enter(TestSite::Lookup, "CGRAM"));
  EXPECT_TRUE(f::Enter(TestSite::Lookup, "CGRAM"));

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
  f::FailEveryCall("test.freed");
  f::Note(TestSite::Freed, "before");  // counted, not kept
  f::RecordArguments("test.freed");
  f::Note(TestSite::Freed, "b");
  f::Note(TestSite::Freed, "a");
  EXPECT_TRUE(f::Enter(TestSite::Freed, "c"));  // an Enter is kept too
  EXPECT_EQ(f::CallCount("test.freed"), 4u);
  EXPECT_EQ(f::InjectedFailures("test.freed"), 1u);  // only the Enter failed
  EXPECT_EQ(f::RecordedArguments("test.freed"), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_TRUE(f::RecordedArguments("LocalAlloc").empty());

  f::Reset();
  f::Note(TestSite::Freed, "d");
  EXPECT_TRUE(f::RecordedArguments("test.freed").empty());
  EXPECT_EQ(f::CallCount("test.freed"), 1u);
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
  EXPECT_EQ(f::SiteNamed("LocalLock"), f::SiteIdOf(Site::LocalLock));
  EXPECT_EQ(f::SiteNamed("test.freed"), SiteIdOf(TestSite::Freed));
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

// ---- Each library's own list ----

// A library loaded after the registry is made, unloaded, and loaded again:
// `Loaded` stands for its list while it is loaded.
enum class LateSite : std::uint16_t { Opened, Closed };
constexpr f::SiteDeclaration kLateSites[] = {{"late.opened", f::SiteKind::File}, {"late.closed", f::SiteKind::Note}};
using LateList = f::SiteList<LateSite, std::size(kLateSites)>;
const LateList* g_loaded = nullptr;
f::SiteId SiteIdOf(LateSite site) noexcept { return (*g_loaded)[site]; }

class Loaded {
 public:
  explicit Loaded(const char* library = "a late library") : list_(library, kLateSites) { g_loaded = &list_; }
  ~Loaded() { g_loaded = nullptr; }

 private:
  LateList list_;
};

// The platform's sites come first, each at its own value, and every other
// site has an id no other site has.
TEST(FaultSiteLists, ThePlatformsSitesComeFirstAndEveryIdIsASitesOwn) {
  const std::vector<f::SiteInfo> sites = f::Sites();
  constexpr std::size_t kPlatformSites = static_cast<std::size_t>(Site::CairoStatus) + 1;
  ASSERT_GE(sites.size(), kPlatformSites + std::size(kTestSites));
  EXPECT_EQ(sites[0].name, "LocalAlloc");
  EXPECT_EQ(sites[kPlatformSites - 1].name, "CairoStatus");
  std::set<f::SiteId> ids;
  for (const f::SiteInfo& info : sites) EXPECT_TRUE(ids.insert(info.site).second) << info.name;
  EXPECT_NE(SiteIdOf(TestSite::Lookup), SiteIdOf(TestSite::Freed));
  EXPECT_GE(static_cast<std::size_t>(SiteIdOf(TestSite::Lookup)), kPlatformSites);
  EXPECT_EQ(sites[static_cast<std::size_t>(SiteIdOf(TestSite::Freed))].kind, f::SiteKind::Note);
}

TEST(FaultSiteLists, ALibraryLoadedWhileATestWatchesIsDeclaredAtOnceAndKeepsItsSitesWhenUnloaded) {
  f::Reset();
  EXPECT_THROW(f::SiteNamed("late.opened"), std::invalid_argument) << "declared before it was loaded";
  f::SiteId opened{};
  {
    Loaded library;
    opened = f::SiteNamed("late.opened");
    EXPECT_EQ(opened, SiteIdOf(LateSite::Opened));
    f::FailNthCall("late.opened", 2);
    f::RecordArguments("late.closed");
    EXPECT_FALSE(f::Enter(LateSite::Opened, "a"));
    f::Note(LateSite::Closed, "a");
  }
  // Unloaded: what was armed and counted stays readable by name.
  EXPECT_EQ(f::SiteNamed("late.opened"), opened);
  EXPECT_EQ(f::CallCount("late.opened"), 1u);
  EXPECT_EQ(f::RecordedArguments("late.closed"), std::vector<std::string>{"a"});
  // Loaded again: the same ids, and the arm made before still holds.
  Loaded again;
  EXPECT_EQ(SiteIdOf(LateSite::Opened), opened);
  EXPECT_TRUE(f::Enter(LateSite::Opened, "b"));
  EXPECT_EQ(f::InjectedFailures("late.opened"), 1u);
  // The list is declared once, however often it was loaded.
  std::size_t listed = 0;
  for (const f::SiteInfo& info : f::Sites()) listed += info.name == "late.opened" ? 1 : 0;
  EXPECT_EQ(listed, 1u);
}

// A second build of one library (the two plug-ins, say) loaded beside the
// first shares its sites, id for id: an arm fails the calls of both.
TEST(FaultSiteLists, TwoBuildsOfOneLibraryLoadedTogetherShareTheirSites) {
  static constexpr f::SiteDeclaration kBuildSites[] = {{"built.one", f::SiteKind::Allocation},
                                                       {"built.two", f::SiteKind::Allocation}};
  f::Reset();
  const f::SiteList<LateSite, 2> first("a library of two builds", kBuildSites);
  const f::SiteList<LateSite, 2> second("a library of two builds", kBuildSites);
  EXPECT_EQ(first[LateSite::Opened], second[LateSite::Opened]);
  EXPECT_EQ(first[LateSite::Closed], second[LateSite::Closed]);
  EXPECT_NE(first[LateSite::Opened], first[LateSite::Closed]);
  EXPECT_EQ(first[LateSite::Opened], f::SiteNamed("built.one"));
}

// A list that waited for the registry and was unloaded before a test
// needed it leaves nothing: its names were never read, and its sites are
// not declared.
TEST(FaultSiteLists, AListUnloadedBeforeATestNeedsTheRegistryLeavesNothing) {
  if (f::Watching()) GTEST_SKIP() << "an earlier test of this process has made the registry";
  { Loaded unloadedEarly("a library unloaded early"); }
  f::Reset();
  EXPECT_THROW(f::SiteNamed("late.opened"), std::invalid_argument);
  // This binary's own list, which waited too, was read.
  EXPECT_EQ(f::SiteNamed("test.lookup"), SiteIdOf(TestSite::Lookup));
}

// A name belongs to one library, with one kind: a second declaration
// otherwise stops the process, naming both, whenever it is read.
void DeclareAndRead(const char* library, const f::SiteDeclaration (&sites)[1]) {
  const f::SiteList<TestSite, 1> clash(library, sites);
  f::Reset();
}

TEST(FaultSiteLists, ANameDeclaredByTwoLibrariesOrWithTwoKindsStopsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  static constexpr f::SiteDeclaration kTaken[] = {{"LocalAlloc", f::SiteKind::Allocation}};
  static constexpr f::SiteDeclaration kOtherKind[] = {{"test.lookup", f::SiteKind::Note}};
  EXPECT_DEATH(DeclareAndRead("another library", kTaken),
               "fault site \"LocalAlloc\" is declared by both platform and another library");
  EXPECT_DEATH(DeclareAndRead(kTestLibrary, kOtherKind),
               "fault site \"test.lookup\" of the platform's tests is declared again with another kind "
               "\\(Note, first HostOperation\\)");
}

}  // namespace
