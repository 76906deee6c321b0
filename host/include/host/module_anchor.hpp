#pragma once
// The host's modules (its mzML reader, its windows) stand beside its
// utility library, libpellimar.so: in the build tree, where every library
// stands in one folder, as in an installation's lib folder. A function of
// that library anchors their opening (platform/module_opening.hpp).
#include "hostapi/pellimar.hpp"

namespace host {

inline const void* HostModuleAnchor() { return reinterpret_cast<const void*>(&IsFile); }

}  // namespace host
