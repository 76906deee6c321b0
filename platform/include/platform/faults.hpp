#pragma once
// The test face of the platform: any declared fault site can be made to fail
// on demand, and its calls counted. Each library declares its own sites in
// a list of its own (the platform's calls, "LocalAlloc", ..., in
// fault_sites.inc here; the host's operations, "host.SetNumericVariable",
// ..., and the plug-in's named allocations, "quillet.client-record", ...,
// in theirs; fault_site_list.hpp tells how), and the registry here gives
// every site of every loaded library an id of its own and finds it by name.
//
// Off until a test first arms a site, records arguments or resets the
// registry; until then every check is one test of one flag, and a loaded
// library's list waits unread, so the shipped libraries pay nothing for it.
// Once on, every call of every site is counted.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/export.hpp"

namespace platform::faults {

// What a site is, for the sweeps to choose theirs:
//   Allocation     memory the caller asks for (or a read the plug-in reports
//                  as a failed allocation); the allocation sweep fails each
//   HostOperation  an operation of the host's command processor or utility
//                  library; the host-operation sweep fails each
//   File           a file made, written, renamed or removed
//   Dialog         a window of the dialog runtime (message box, open file)
//   Drawing        a device context or picture made or written
//   Note           counted and never failed: lets a test see that something
//                  happened (and with which argument)
enum class SiteKind : std::uint8_t { Allocation, HostOperation, File, Dialog, Drawing, Note };

// A site's number in the registry: one for each name, whichever library
// declared it, for as long as the process lives.
enum class SiteId : std::uint16_t {};

// The platform's own sites (platform/fault_sites.hpp). They are the first
// in the registry, in the order of their list, so each one's id is its
// place there.
enum class Site : std::uint16_t;
constexpr SiteId SiteIdOf(Site site) noexcept { return SiteId{static_cast<std::uint16_t>(site)}; }

// A site of some library: an enumeration of that library's list, with its
// `SiteId SiteIdOf(E) noexcept` beside it (found by argument-dependent
// lookup; see fault_site_list.hpp).
template <typename E>
concept DeclaredSite = std::is_enum_v<E> && requires(E site) {
  { SiteIdOf(site) } noexcept -> std::same_as<SiteId>;
};

struct SiteInfo {
  SiteId site;
  std::string_view name;
  SiteKind kind;
};

// Every site declared in this process: the platform's first, then each
// library's in the order the libraries were loaded. A library unloaded
// keeps its sites, so what a test armed or counted there stays readable
// by name and holds when the library is loaded again.
PLATFORM_API std::vector<SiteInfo> Sites();
// The site of that name. Throws std::invalid_argument for a name that no
// library loaded so far declares, as every function below that takes a
// name does.
PLATFORM_API SiteId SiteNamed(std::string_view name);
PLATFORM_API std::string_view NameOf(SiteId site);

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
PLATFORM_API bool EnterWatched(SiteId site, std::string_view argument) noexcept;
PLATFORM_API void NoteWatched(SiteId site, std::string_view argument) noexcept;
PLATFORM_API void BenignDepth(int change) noexcept;
}  // namespace detail

// Whether the registry is on: a caller that must build the argument text
// of a check asks this first, so the unwatched path builds nothing.
inline bool Watching() noexcept { return detail::g_watching; }

// Called at the entry of every faultable call: counts it and answers
// whether this call must fail. Never throws: a call that cannot be counted
// is not failed. The site's id is looked up only once a test watches.
template <DeclaredSite E>
inline bool Enter(E site, std::string_view argument = {}) noexcept {
  if (!detail::g_watching) [[likely]]
    return false;
  return detail::EnterWatched(SiteIdOf(site), argument);
}

// Called where something happens that cannot fail (a release, say): counts
// it like Enter and keeps its argument when asked to, and fails nothing.
template <DeclaredSite E>
inline void Note(E site, std::string_view argument = {}) noexcept {
  if (detail::g_watching) [[unlikely]]
    detail::NoteWatched(SiteIdOf(site), argument);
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
