#pragma once
// Message numbers of the plug-in's string table (named in
// resources/message_table.inc), and the two ways a command reports one:
// plainly, or message 11077 with the locator of the failed allocation.
#include <cstdint>

#include "hostapi/client_processor.hpp"
#include "hostapi/status.hpp"
#include "hostapi/win_types.hpp"

namespace quillet::msg {
#define QUILLET_MESSAGE(name, number, english, chinese) inline constexpr UINT name = number;
#include "resources/message_table.inc"
#undef QUILLET_MESSAGE
}  // namespace quillet::msg

// The locator numbers of message 11077: each names the one place whose
// allocation failed.
namespace quillet::locator {
inline constexpr std::int32_t kIonItemFirstAlloc = 1;
inline constexpr std::int32_t kIonItemFirstLock = 2;
inline constexpr std::int32_t kIonItemGrow = 3;
inline constexpr std::int32_t kIonItemGrownLock = 4;
inline constexpr std::int32_t kMwItemFirstAlloc = 5;
inline constexpr std::int32_t kMwItemFirstLock = 6;
inline constexpr std::int32_t kMwItemGrow = 7;
inline constexpr std::int32_t kMwItemGrownLock = 8;
inline constexpr std::int32_t kAddRetResultExistingStore = 9;
inline constexpr std::int32_t kAddRetResultNewStore = 10;
inline constexpr std::int32_t kLabelObject = 11;
inline constexpr std::int32_t kAddMwItemStoreBack = 12;
inline constexpr std::int32_t kAddIonItemStoreBack = 13;
inline constexpr std::int32_t kGetMwItemLock = 14;
inline constexpr std::int32_t kGetIonItemLock = 15;
inline constexpr std::int32_t kCopyIonListAlloc = 16;
inline constexpr std::int32_t kCopyIonListLockCopy = 17;
inline constexpr std::int32_t kCopyIonListLockSource = 18;
inline constexpr std::int32_t kCopyMwListAlloc = 19;
inline constexpr std::int32_t kCopyMwListLockCopy = 20;
inline constexpr std::int32_t kCopyMwListLockSource = 21;
// The older-host variant only: a result not read from the store by its
// position, when a store is copied (22) and when the results file is
// written (28).
inline constexpr std::int32_t kCopyStoreRead = 22;
inline constexpr std::int32_t kCopyStoreResult = 23;
inline constexpr std::int32_t kWriteResultsRead = 28;
inline constexpr std::int32_t kRptOptionsArrayAssign = 24;
// LCMSSetRunOptions ran out of memory before its new options were whole
// (the Sorvex file name, the paths of its look-ups): the run options stay
// as they were. The number follows the report options' 24.
inline constexpr std::int32_t kRunOptionsSetUp = 25;
// LCMS_WRITERESULTS: a result's MW list, ion list not locked.
inline constexpr std::int32_t kResultsFileMwListLock = 29;
inline constexpr std::int32_t kResultsFileIonListLock = 30;
inline constexpr std::int32_t kClientRecord = 222;  // not in the older-host variant
// The instance data not allocated at the create-instance message; the number
// beside the client record's, since both belong to the server entry.
inline constexpr std::int32_t kInstanceData = 223;
inline constexpr std::int32_t kLabelDisplayName = 759;
}  // namespace quillet::locator

namespace quillet {

// The module instance handle the host's formatter loads our texts from.
HINSTANCE ModuleInstance();

// Raises message `id` through the host's formatter and gives its status.
hostapi::Status Report(hostapi::CCommandProcessor* cp, UINT id);
// Raises message `id` with `number` in place of its "%d" and gives its status.
hostapi::Status ReportNumber(hostapi::CCommandProcessor* cp, UINT id, std::int32_t number);
// Raises 11077 with `locator` in its text and gives its status.
hostapi::Status ReportAllocationFailure(hostapi::CCommandProcessor* cp, std::int32_t locator);

}  // namespace quillet
