#include <array>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/faults.hpp"

namespace platform::faults {

namespace detail {
bool g_watching = false;
}  // namespace detail

namespace {

constexpr SiteInfo kSites[] = {
#define FAULT_SITE(id, name, kind) {Site::id, name, SiteKind::kind},
#include "platform/fault_sites.inc"
#undef FAULT_SITE
};
constexpr std::size_t kSiteCount = std::size(kSites);

constexpr bool ListedInOrder() {
  for (std::size_t i = 0; i < kSiteCount; ++i) {
    if (static_cast<std::size_t>(kSites[i].site) != i) return false;
  }
  return true;
}
static_assert(ListedInOrder(), "a site's id is its place in the list");

struct SiteState {
  unsigned long calls = 0;
  unsigned long injected = 0;
  std::multiset<unsigned long> failingCalls;  // absolute call numbers that fail
  bool failAlways = false;
  std::set<std::string, std::less<>> failingArguments;
  bool recordArguments = false;
  std::vector<std::string> arguments;  // kept while recordArguments is set
};

struct Registry {
  std::array<SiteState, kSiteCount> sites;
  bool anyArmed = false;
  int benignDepth = 0;
  unsigned long benignInjected = 0;

  void clear() {
    for (SiteState& s : sites) s = SiteState{};
    anyArmed = false;
    benignInjected = 0;
  }
};

Registry& registry() {
  static Registry* r = new Registry;  // outlives every module's static destructors
  return *r;
}

SiteState& StateOf(Site site) { return registry().sites[static_cast<std::size_t>(site)]; }

// The registry is touched by a test: it watches from now on.
SiteState& Touched(std::string_view name) {
  detail::g_watching = true;
  return StateOf(SiteNamed(name));
}

SiteState& Count(Site site, std::string_view argument) {
  SiteState& s = StateOf(site);
  ++s.calls;
  if (s.recordArguments) s.arguments.emplace_back(argument);
  return s;
}

bool ShouldFail(SiteState& s, std::string_view argument) {
  if (!registry().anyArmed) return false;
  bool fail = s.failAlways;
  if (auto it = s.failingCalls.find(s.calls); it != s.failingCalls.end()) {
    s.failingCalls.erase(it);
    fail = true;
  }
  if (!fail && !s.failingArguments.empty() && s.failingArguments.count(argument) != 0) fail = true;
  return fail;
}

}  // namespace

std::span<const SiteInfo> Sites() { return kSites; }

Site SiteNamed(std::string_view name) {
  for (const SiteInfo& info : kSites) {
    if (info.name == name) return info.site;
  }
  throw std::invalid_argument("no fault site is named \"" + std::string(name) +
                              "\" (the sites are listed in platform/fault_sites.inc)");
}

std::string_view NameOf(Site site) { return kSites[static_cast<std::size_t>(site)].name; }

void FailNthCall(std::string_view site, unsigned long nth) {
  SiteState& s = Touched(site);
  if (nth == 0) return;
  s.failingCalls.insert(s.calls + nth);
  registry().anyArmed = true;
}

void FailEveryCall(std::string_view site) {
  Touched(site).failAlways = true;
  registry().anyArmed = true;
}

void FailCallWithArgument(std::string_view site, std::string_view argument) {
  Touched(site).failingArguments.emplace(argument);
  registry().anyArmed = true;
}

unsigned long CallCount(std::string_view site) { return StateOf(SiteNamed(site)).calls; }

unsigned long InjectedFailures(std::string_view site) { return StateOf(SiteNamed(site)).injected; }

unsigned long BenignInjectedFailures() { return registry().benignInjected; }

void RecordArguments(std::string_view site) { Touched(site).recordArguments = true; }

std::vector<std::string> RecordedArguments(std::string_view site) { return StateOf(SiteNamed(site)).arguments; }

void Reset() {
  detail::g_watching = true;
  registry().clear();
}

namespace detail {

bool EnterWatched(Site site, std::string_view argument) noexcept {
  // Called at the top of calls that must not throw (LocalAlloc, a handler's
  // allocation sites): when an argument cannot be kept, the call is counted
  // all the same.
  SiteState* s = nullptr;
  try {
    s = &Count(site, argument);
  } catch (...) {
    s = &StateOf(site);
  }
  bool fail = false;
  try {
    fail = ShouldFail(*s, argument);
  } catch (...) {
    return false;
  }
  if (!fail) return false;
  ++s->injected;
  if (registry().benignDepth > 0) ++registry().benignInjected;
  return true;
}

void NoteWatched(Site site, std::string_view argument) noexcept {
  // Like Enter: an argument the registry cannot take is simply not kept.
  try {
    Count(site, argument);
  } catch (...) {
  }
}

void BenignDepth(int change) noexcept { registry().benignDepth += change; }

}  // namespace detail

}  // namespace platform::faults
