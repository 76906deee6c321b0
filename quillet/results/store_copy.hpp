#pragma once
// The deep copy of a result store: every result with item blocks of its own.
#include "hostapi/client_processor.hpp"
#include "hostapi/status.hpp"
#include "results/result_store.hpp"

namespace quillet {

// `*copy` receives the new store on success (status 0) and null otherwise.
// No source store: message 11017. A result that cannot be stored into the
// copy (or a copy store that cannot be made): 11077 with locator 23. Item
// lists: the locators of CopyItemList. On failure nothing is left allocated.
hostapi::Status CopyResultStore(hostapi::CCommandProcessor* cp, const RetResultStore* source, RetResultStore** copy);

}  // namespace quillet
