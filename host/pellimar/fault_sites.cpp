// The host's fault sites, declared with the platform's registry as the
// utility library is loaded: every process that runs the host's processor
// loads it first, so the host's sites are declared before any test arms one.
#include <iterator>

#include "host/fault_sites.hpp"
#include "platform/fault_site_list.hpp"

namespace host {
namespace {

constexpr platform::faults::SiteDeclaration kSites[] = {
#define FAULT_SITE(id, name, kind) {name, platform::faults::SiteKind::kind},
#include "host/fault_sites.inc"
#undef FAULT_SITE
};

using List = platform::faults::SiteList<FaultSite, std::size(kSites)>;

const List& Declared() {
  static const List list("host", kSites);
  return list;
}

[[maybe_unused]] const List& declaredAtLoad = Declared();

}  // namespace

platform::faults::SiteId SiteIdOf(FaultSite site) noexcept { return Declared()[site]; }

}  // namespace host
