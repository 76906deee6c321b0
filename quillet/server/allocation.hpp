#pragma once
// Allocations whose failure the plug-in reports with a locator go through
// here: each names its site, so that a test can make exactly that
// allocation fail through the platform's fault injection.
#include <new>
#include <utility>

#include "platform/faults.hpp"

namespace quillet {

namespace site {
inline constexpr const char* kClientRecord = "quillet.client-record";
// The older-host variant's list of client records, made or grown.
inline constexpr const char* kClientList = "quillet.client-list";
// Noted (never failed) each time the older-host variant frees a client
// record, with the record's address in hexadecimal as the argument, so that
// a test can see which records were freed and in what order.
inline constexpr const char* kClientRecordFreed = "quillet.client-record-freed";
inline constexpr const char* kInstanceData = "quillet.instance-data";
inline constexpr const char* kStoreEntry = "quillet.store-entry";
// The older-host variant reads a result out of its store by position.
inline constexpr const char* kStoreFetch = "quillet.store-fetch";
inline constexpr const char* kResultStore = "quillet.result-store";
inline constexpr const char* kLabelObject = "quillet.label-object";
}  // namespace site

// A new T, or null when the allocation failed (or was made to fail).
template <typename T, typename... Args>
T* TryNew(const char* siteName, Args&&... args) {
  if (platform::faults::Enter(siteName)) return nullptr;
  return new (std::nothrow) T(std::forward<Args>(args)...);
}

}  // namespace quillet
