#pragma once
// The label object of type "GCLAB" that carries a chromatogram's results.
// Once attached to a chromatogram it belongs to the host, which destroys it
// through the type's operator entry; the store belongs to the label.
#include "hostapi/objects.hpp"
#include "hostapi/server.hpp"
#include "hostapi/status.hpp"
#include "results/result_store.hpp"

namespace quillet {

struct ChromatogramLabel : hostapi::OBJ_BASECLASS {
  RetResultStore* store;  // a label made by the plug-in always has one
};

// The chromatogram's label (the first attached object of the label type),
// or null. Never fails: a refused enumeration counts as "no label" and is
// withdrawn from the pending-error count. `refused`, when given, tells a
// refused enumeration from a chromatogram that has no label: a caller that
// would make a label must not make a second one beside a label it could
// not see.
ChromatogramLabel* FindChromatogramLabel(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS* chromatogram,
                                         bool* refused = nullptr);

// A new label (not attached) for `store`; on failure 11077 with locator 11
// and `*label` null. The store stays the caller's when this fails.
hostapi::Status CreateChromatogramLabel(hostapi::CCpClient* client, RetResultStore* store, ChromatogramLabel** label);

// Frees the label and its store with all item lists (the destroy operator).
void DestroyChromatogramLabel(ChromatogramLabel* label);

}  // namespace quillet
