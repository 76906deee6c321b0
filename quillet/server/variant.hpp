#pragma once
// Which plug-in this build is: the current one, or the older-host variant
// for the older revision of the host interface. The build of
// libquillet_oldhost.so defines HOSTAPI_OLDER_REVISION, which also makes the
// unqualified hostapi names denote that revision (hostapi/revision.hpp);
// every behaviour that differs asks kOlderHost.
#include <type_traits>

#include "hostapi/revision.hpp"

namespace quillet::variant {

inline constexpr bool kOlderHost = hostapi::kBuiltRevision == hostapi::Revision::Older;

// `Current` in the current build, `Older` in the older-host variant.
template <typename Current, typename Older>
using Select = std::conditional_t<kOlderHost, Older, Current>;

}  // namespace quillet::variant
