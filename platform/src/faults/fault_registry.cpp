#include <cstdio>
#include <cstdlib>
#include <deque>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fault_site_list.hpp"
#include "platform/faults.hpp"

namespace platform::faults {

namespace detail {
bool g_watching = false;
}  // namespace detail

namespace {

constexpr SiteDeclaration kPlatformSites[] = {
#define FAULT_SITE(id, name, kind) {name, SiteKind::kind},
#include "platform/fault_sites.inc"
#undef FAULT_SITE
};

struct SiteState {
  unsigned long calls = 0;
  unsigned long injected = 0;
  std::multiset<unsigned long> failingCalls;  // absolute call numbers that fail
  bool failAlways = false;
  std::set<std::string, std::less<>> failingArguments;
  bool recordArguments = false;
  std::vector<std::string> arguments;  // kept while recordArguments is set
};

// A declared site. Its names are the registry's own copies: the library
// that declared it may be gone.
struct Declared {
  std::string library;
  std::string name;
  SiteKind kind;
  SiteState state;
};

constexpr std::size_t kMostSites = std::numeric_limits<std::uint16_t>::max() + std::size_t{1};

const char* KindName(SiteKind kind) {
  switch (kind) {
    case SiteKind::Allocation: return "Allocation";
    case SiteKind::HostOperation: return "HostOperation";
    case SiteKind::File: return "File";
    case SiteKind::Dialog: return "Dialog";
    case SiteKind::Drawing: return "Drawing";
    case SiteKind::Note: return "Note";
  }
  return "?";
}

// Two declarations of one name that cannot both stand: a mistake of the
// build, not of a test, so it stops the process where it is found.
[[noreturn]] void RefuseDeclaration(const Declared& taken, std::string_view library, SiteKind kind) {
  if (taken.library != library) {
    std::fprintf(stderr, "fault site \"%s\" is declared by both %s and %.*s: a name belongs to one library\n",
                 taken.name.c_str(), taken.library.c_str(), static_cast<int>(library.size()), library.data());
  } else {
    std::fprintf(stderr, "fault site \"%s\" of %s is declared again with another kind (%s, first %s)\n",
                 taken.name.c_str(), taken.library.c_str(), KindName(kind), KindName(taken.kind));
  }
  std::abort();
}

struct Registry {
  std::deque<Declared> sites;  // a site's id is its place here; it never shrinks
  bool anyArmed = false;
  int benignDepth = 0;
  unsigned long benignInjected = 0;

  // The place of the site of that name; sites.size() for none.
  std::size_t Find(std::string_view name) const {
    std::size_t i = 0;
    while (i < sites.size() && sites[i].name != name) ++i;
    return i;
  }

  SiteId Take(std::string_view library, const SiteDeclaration& line) {
    const std::size_t found = Find(line.name);
    if (found < sites.size()) {
      const Declared& taken = sites[found];
      if (taken.library != library || taken.kind != line.kind) RefuseDeclaration(taken, library, line.kind);
      return SiteId{static_cast<std::uint16_t>(found)};
    }
    if (sites.size() == kMostSites) {
      std::fprintf(stderr, "more fault sites declared than a site id can number (%zu)\n", kMostSites);
      std::abort();
    }
    sites.push_back(Declared{std::string(library), std::string(line.name), line.kind, SiteState{}});
    return SiteId{static_cast<std::uint16_t>(found)};
  }

  void Read(detail::DeclaredList& list) {
    for (std::size_t i = 0; i < list.sites.size(); ++i) list.ids[i] = Take(list.library, list.sites[i]);
  }

  void clear() {
    for (Declared& s : sites) s.state = SiteState{};
    anyArmed = false;
    benignInjected = 0;
  }
};

// Lists declared before the registry was made, oldest first. Constant
// initialised, so a library may declare its list before this file's own
// initialisers have run.
detail::DeclaredList* g_waiting = nullptr;
Registry* g_registry = nullptr;

// Made when a test first needs it, with the platform's sites first (so that
// each one's id is its Site value) and then every list that waits.
Registry& registry() {
  if (g_registry != nullptr) [[likely]]
    return *g_registry;
  auto* r = new Registry;  // outlives every module's static destructors
  for (const SiteDeclaration& line : kPlatformSites) r->Take("platform", line);
  while (detail::DeclaredList* list = g_waiting) {
    g_waiting = list->nextWaiting;
    list->nextWaiting = nullptr;
    list->waiting = false;
    r->Read(*list);
  }
  g_registry = r;
  return *r;
}

// The site's state; null for an id the registry never gave.
SiteState* StateOf(SiteId site) {
  Registry& r = registry();
  const auto i = static_cast<std::size_t>(site);
  return i < r.sites.size() ? &r.sites[i].state : nullptr;
}

SiteState& StateNamed(std::string_view name) { return registry().sites[static_cast<std::size_t>(SiteNamed(name))].state; }

// The registry is touched by a test: it watches from now on.
SiteState& Touched(std::string_view name) {
  detail::g_watching = true;
  return StateNamed(name);
}

SiteState& Count(SiteState& s, std::string_view argument) {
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

std::vector<SiteInfo> Sites() {
  const Registry& r = registry();
  std::vector<SiteInfo> all;
  all.reserve(r.sites.size());
  for (std::size_t i = 0; i < r.sites.size(); ++i)
    all.push_back({SiteId{static_cast<std::uint16_t>(i)}, r.sites[i].name, r.sites[i].kind});
  return all;
}

SiteId SiteNamed(std::string_view name) {
  const Registry& r = registry();
  const std::size_t found = r.Find(name);
  if (found < r.sites.size()) return SiteId{static_cast<std::uint16_t>(found)};
  throw std::invalid_argument("no fault site is named \"" + std::string(name) +
                              "\" (each library lists its own in its fault_sites.inc; is the library that "
                              "declares it loaded yet?)");
}

std::string_view NameOf(SiteId site) {
  const Registry& r = registry();
  const auto i = static_cast<std::size_t>(site);
  if (i >= r.sites.size()) throw std::invalid_argument("no fault site has the id " + std::to_string(i));
  return r.sites[i].name;
}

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

unsigned long CallCount(std::string_view site) { return StateNamed(site).calls; }

unsigned long InjectedFailures(std::string_view site) { return StateNamed(site).injected; }

unsigned long BenignInjectedFailures() { return registry().benignInjected; }

void RecordArguments(std::string_view site) { Touched(site).recordArguments = true; }

std::vector<std::string> RecordedArguments(std::string_view site) { return StateNamed(site).arguments; }

void Reset() {
  registry().clear();
  detail::g_watching = true;
}

namespace detail {

void Declare(DeclaredList& list) noexcept {
  if (g_registry != nullptr) {
    g_registry->Read(list);
    return;
  }
  // Waits, in the order of declaration, for a test to need the registry.
  DeclaredList** end = &g_waiting;
  while (*end != nullptr) end = &(*end)->nextWaiting;
  *end = &list;
  list.nextWaiting = nullptr;
  list.waiting = true;
}

void Withdraw(DeclaredList& list) noexcept {
  if (!list.waiting) return;  // read: the registry holds its own copies
  for (DeclaredList** at = &g_waiting; *at != nullptr; at = &(*at)->nextWaiting) {
    if (*at == &list) {
      *at = list.nextWaiting;
      break;
    }
  }
  list.waiting = false;
}

bool EnterWatched(SiteId site, std::string_view argument) noexcept {
  // Called at the top of calls that must not throw (LocalAlloc, a handler's
  // allocation sites): when an argument cannot be kept, the call is counted
  // all the same.
  SiteState* s = nullptr;
  try {
    s = StateOf(site);
    if (s == nullptr) return false;
    Count(*s, argument);
  } catch (...) {
    if (s == nullptr) return false;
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

void NoteWatched(SiteId site, std::string_view argument) noexcept {
  // Like Enter: an argument the registry cannot take is simply not kept.
  try {
    if (SiteState* s = StateOf(site)) Count(*s, argument);
  } catch (...) {
  }
}

void BenignDepth(int change) noexcept { registry().benignDepth += change; }

}  // namespace detail

}  // namespace platform::faults
