#pragma once
// The test face of the platform: any declared fault site can be made to fail
// on demand, and its calls counted. The sites are declared once, in
// fault_sites.inc: the platform's calls ("LocalAlloc", ...), the host's
// operations ("host.SetNumericVariable", ...) and the plug-in's named
// allocations ("quillet.client-record", ...).
//
// Off until a test first arms a site, records arguments or resets the
// registry; until then every check is one test of one flag, so the shipped
// libraries pay nothing for it. Once on, every call of every site is counted.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/export.hpp"

namespace platform::faults {

enum class SiteKind : std::uint8_t { Allocation, HostOperation, File, Dialog, Drawing, Note };

enum class Site : std::uint16_t {
#define FAULT_SITE(id, name, kind) id,
#include "platform/fault_sites.inc"
#undef FAULT_SITE
};

struct SiteInfo {
  Site site;
  std::string_view name;
  SiteKind kind;
};

// Every declared site, in the order of the list.
PLATFORM_API std::span<const SiteInfo> Sites();
// The site of that name. Throws std::invalid_argument for a name that is
// not declared, as every function below that takes a name does.
PLATFORM_API Site SiteNamed(std::string_view name);
PLATFORM_API std::string_view NameOf(Site site);

// The n-th call of the site from now on fails (1 is the very next call).
// Several arms of the same site add up.
PLATFORM_API void FailNthCall(std::string_view site, unsigned long nth);
// Every call of the site from now on fails, until Reset.
PLATFORM_API void FailEveryCall(std::string_view site);
// Calls of the site whose argument text equals `argument` fail, until Reset.
PLATFORM_API void FailCallWithArgument(std::string_view site, std::string_view argument);
// Calls of the site counted since the last Reset.
PLATFORM_API unsigned long CallCount(std::string_view site);
// Calls of the site that failed by injection since the last Reset.
PLATFORM_API unsigned long InjectedFailures(std::string_view site);
// Failures injected (into any site) while a BenignFailures guard lived.
PLATFORM_API unsigned long BenignInjectedFailures();
// From now on the argument of every counted call of the site is kept, in
// the order of the calls, until Reset.
PLATFORM_API void RecordArguments(std::string_view site);
// The arguments kept for the site since RecordArguments, oldest first.
PLATFORM_API std::vector<std::string> RecordedArguments(std::string_view site);
// Forgets every arm, every count and every kept argument; calls are
// counted from now on.
PLATFORM_API void Reset();

namespace detail {
// Set once a test has touched the registry; never cleared.
PLATFORM_API extern bool g_watching;
PLATFORM_API bool EnterWatched(Site site, std::string_view argument) noexcept;
PLATFORM_API void NoteWatched(Site site, std::string_view argument) noexcept;
PLATFORM_API void BenignDepth(int change) noexcept;
}  // namespace detail

// Whether the registry is on: a caller that must build the argument text
// of a check asks this first, so the unwatched path builds nothing.
inline bool Watching() noexcept { return detail::g_watching; }

// Called at the entry of every faultable call: counts it and answers
// whether this call must fail. Never throws: a call that cannot be counted
// is not failed.
inline bool Enter(Site site, std::string_view argument = {}) noexcept {
  if (!detail::g_watching) [[likely]]
    return false;
  return detail::EnterWatched(site, argument);
}

// Called where something happens that cannot fail (a release, say): counts
// it like Enter and keeps its argument when asked to, and fails nothing.
inline void Note(Site site, std::string_view argument = {}) noexcept {
  if (detail::g_watching) [[unlikely]]
    detail::NoteWatched(site, argument);
}

// Marks, where the call is made, a failure the caller's design allows: a
// failure injected while the guard lives is counted as benign, so a sweep
// knows the caller meant to go on without it.
class BenignFailures {
 public:
  BenignFailures() noexcept : counted_(detail::g_watching) {
    if (counted_) detail::BenignDepth(+1);
  }
  ~BenignFailures() {
    if (counted_) detail::BenignDepth(-1);
  }
  BenignFailures(const BenignFailures&) = delete;
  BenignFailures& operator=(const BenignFailures&) = delete;

 private:
  bool counted_;
};

}  // namespace platform::faults
