#pragma once
// How a library declares its own fault sites. Its list is a file of
// FAULT_SITE(id, name, kind) lines (as platform/fault_sites.inc is the
// platform's), read twice: into an enumeration of the library's, whose
// values count 0, 1, ... in the order of the list, and into an array of
// SiteDeclaration that one SiteList object of the library declares with the
// registry. The library's `SiteIdOf(E) noexcept` answers from that object,
// and faults::Enter and faults::Note then take the enumeration's values:
//
//   // fault_sites.hpp
//   enum class FaultSite : std::uint16_t {
//   #define FAULT_SITE(id, name, kind) id,
//   #include "fault_sites.inc"
//   #undef FAULT_SITE
//   };
//   platform::faults::SiteId SiteIdOf(FaultSite site) noexcept;
//
//   // fault_sites.cpp
//   constexpr platform::faults::SiteDeclaration kSites[] = {
//   #define FAULT_SITE(id, name, kind) {name, platform::faults::SiteKind::kind},
//   #include "fault_sites.inc"
//   #undef FAULT_SITE
//   };
//   const auto& Declared() { return platform::faults::ListOf<FaultSite>("mylibrary", kSites); }
//   const auto& declaredAtLoad = Declared();  // a test may arm a site before its first call
//   platform::faults::SiteId SiteIdOf(FaultSite site) noexcept { return Declared()[site]; }
//
// A list declared before any test needs the registry waits, unread and
// uncopied, until one does; so a program that never watches its faults
// pays one link in a chain per library. The registry keeps its own copy of
// every name it reads, so a library may be unloaded: its list is then taken
// off the chain if it still waits, and its sites stay declared if not. The
// same library declared again (loaded again, or a second build of it, such
// as the older-host plug-in beside the current one) gets the ids it had,
// site by site, and the arms and counts on them. A name that another
// library has declared already, or that the same library declares again
// with another kind, stops the process with a message that names both: one
// of the two must be renamed.
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "platform/export.hpp"
#include "platform/faults.hpp"

namespace platform::faults {

// One line of a library's list.
struct SiteDeclaration {
  std::string_view name;
  SiteKind kind;
};

namespace detail {
// A library's list as the registry reads it: the registry writes the id of
// each line into `ids`.
struct DeclaredList {
  std::string_view library;
  std::span<const SiteDeclaration> sites;
  std::span<SiteId> ids;
  DeclaredList* nextWaiting = nullptr;
  bool waiting = false;
};
PLATFORM_API void Declare(DeclaredList& list) noexcept;
PLATFORM_API void Withdraw(DeclaredList& list) noexcept;
}  // namespace detail

// The sites of one library, declared while the object lives; `E` is the
// library's enumeration of them, `N` the length of its list.
template <typename E, std::size_t N>
class SiteList {
 public:
  SiteList(std::string_view library, const SiteDeclaration (&sites)[N]) noexcept
      : list_{library, std::span<const SiteDeclaration>(sites), std::span<SiteId>(ids_)} {
    detail::Declare(list_);
  }
  ~SiteList() { detail::Withdraw(list_); }
  SiteList(const SiteList&) = delete;
  SiteList& operator=(const SiteList&) = delete;

  SiteId operator[](E site) const noexcept { return ids_[static_cast<std::size_t>(site)]; }

 private:
  std::array<SiteId, N> ids_{};
  detail::DeclaredList list_;
};

// The one SiteList of the library's enumeration `E`, made (and declared) at
// the first call, whoever makes it: the library's declaration as it is
// loaded, or a call of one of its sites from an initialiser that ran first.
template <typename E, std::size_t N>
const SiteList<E, N>& ListOf(std::string_view library, const SiteDeclaration (&sites)[N]) {
  static const SiteList<E, N> list(library, sites);
  return list;
}

}  // namespace platform::faults
