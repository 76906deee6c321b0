// The host's fault sites, declared with the platform's registry as the
// utility library is loaded: every process that runs the host's processor
// loads it first, so the host's sites are declared before any test arms one.
#include "host/fault_sites.hpp"
#include "platform/fault_site_list.hpp"

namespace host {
namespace {

constexpr platform::faults::SiteDeclaration kSites[] = {
#define FAULT_SITE(id, name, kind) {name, platform::faults::SiteKind::kind},
#include "host/fault_sites.inc"
#undef FAULT_SITE
};

const auto& Declared() { return platform::faults::ListOf<FaultSite>("host", kSites); }

[[maybe_unused]] const auto& declaredAtLoad = Declared();

}  // namespace

platform::faults::SiteId SiteIdOf(FaultSite site) noexcept { return Declared()[site]; }

}  // namespace host
