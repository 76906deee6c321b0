// The plug-in's fault sites, declared with the platform's registry as the
// plug-in is loaded (or, in a test that links its objects, as the test
// starts). Each build of the plug-in declares them under the one library
// name, so the current and the older-host plug-in loaded into one process,
// or one plug-in loaded again, share their sites and the arms on them.
#include "platform/fault_site_list.hpp"
#include "server/fault_sites.hpp"

namespace quillet {
namespace {

constexpr platform::faults::SiteDeclaration kSites[] = {
#define FAULT_SITE(id, name, kind) {name, platform::faults::SiteKind::kind},
#include "server/fault_sites.inc"
#undef FAULT_SITE
};

const auto& Declared() { return platform::faults::ListOf<FaultSite>("quillet", kSites); }

[[maybe_unused]] const auto& declaredAtLoad = Declared();

}  // namespace

platform::faults::SiteId SiteIdOf(FaultSite site) noexcept { return Declared()[site]; }

}  // namespace quillet
