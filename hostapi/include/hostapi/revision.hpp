#pragma once
// The two revisions of the host interface. The host declares both side by
// side (namespaces hostapi::current and hostapi::older) and serves either;
// a plug-in is built for one of them. Its build defines
// HOSTAPI_OLDER_REVISION for the older one, and the unqualified names
// (hostapi::CCommandProcessor, hostapi::TextObject, ...) then denote that
// revision's declarations. Without the definition they denote the current
// revision, which is what the host's own code uses.
#include <cstdint>

namespace hostapi {

enum class Revision : std::uint16_t { Older = 1, Current = 2 };

// A plug-in declares the revision it was built for in this exported data
// symbol (a std::uint16_t holding a Revision value). A plug-in without it is
// taken to be built for the current revision.
inline constexpr const char* kRevisionSymbolName = "OOCPSRV_REVISION";

#if defined(HOSTAPI_OLDER_REVISION)
inline constexpr Revision kBuiltRevision = Revision::Older;
#else
inline constexpr Revision kBuiltRevision = Revision::Current;
#endif

namespace current {}
namespace older {}
#if defined(HOSTAPI_OLDER_REVISION)
namespace selected = older;
#else
namespace selected = current;
#endif

}  // namespace hostapi
