#pragma once
// Message numbers of the plug-in's string table, and the two ways a command
// reports one: plainly, or message 11077 with the locator of the failed
// allocation.
#include <cstdint>

#include "hostapi/processor.hpp"
#include "hostapi/status.hpp"
#include "platform/win_types.hpp"

namespace quillet::msg {
inline constexpr UINT kExpectedSpectrumParam1 = 11001;
inline constexpr UINT kExpectedScalarParam2 = 11002;
inline constexpr UINT kExpectedVarNameParam3 = 11003;
inline constexpr UINT kExpectedVarNameParam4 = 11004;
inline constexpr UINT kNoIntegrationResults = 11005;
inline constexpr UINT kInvalidPeakNumber = 11006;
inline constexpr UINT kExpectedChromatogramParam1 = 11007;
inline constexpr UINT kExpectedRetentionTimeParam2 = 11008;
inline constexpr UINT kNoInstanceData = 11009;
inline constexpr UINT kCannotAddResult = 11010;
inline constexpr UINT kExpectedMolecularWeight = 11011;
inline constexpr UINT kMustAddResultFirst = 11012;
inline constexpr UINT kExpectedIonMass = 11013;
inline constexpr UINT kExpectedAbundance = 11014;
inline constexpr UINT kExpectedResultNumberParam3 = 11015;
inline constexpr UINT kInvalidResultNumber = 11016;
inline constexpr UINT kNoResults = 11017;
inline constexpr UINT kExpectedResultNumberParam2 = 11018;
inline constexpr UINT kExpectedVarNameParam1 = 11019;
inline constexpr UINT kExpectedVarNameParam2 = 11020;
// A report options array that ends before an element the command must read;
// "%d" is that element's number.
inline constexpr UINT kReportArrayTooShort = 11021;
inline constexpr UINT kStretchPairIncomplete = 11027;
inline constexpr UINT kErrorCaption = 11028;
inline constexpr UINT kExpectedFileNameParam1 = 11029;
inline constexpr UINT kExpectedChromatogramParam2 = 11030;
inline constexpr UINT kCannotCreateFile = 11031;
inline constexpr UINT kExpectedChromatogramParam4 = 11032;
inline constexpr UINT kExpectedChromatogramParam3 = 11033;
inline constexpr UINT kExpectedDescription = 11046;
inline constexpr UINT kExpectedChargeParam4 = 11047;
inline constexpr UINT kExpectedChargeParam5 = 11048;
inline constexpr UINT kSorvexFileMissing = 11049;
inline constexpr UINT kSorvexFileErrorCaption = 11050;
inline constexpr UINT kSelectSvxFile = 11054;
inline constexpr UINT kSvxFileFilter = 11056;
inline constexpr UINT kMustSpecifySorvexFile = 11059;
inline constexpr UINT kFileDoesNotExist = 11062;
inline constexpr UINT kFileIoFailed = 11064;
inline constexpr UINT kOperatorNotDefined = 11076;
inline constexpr UINT kAllocationFailed = 11077;
inline constexpr UINT kLabelDisplayName = 11078;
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
inline constexpr std::int32_t kCopyStoreResult = 23;
inline constexpr std::int32_t kRptOptionsArrayAssign = 24;
// LCMS_WRITERESULTS: a result's MW list, ion list not locked.
inline constexpr std::int32_t kResultsFileMwListLock = 29;
inline constexpr std::int32_t kResultsFileIonListLock = 30;
inline constexpr std::int32_t kClientRecord = 222;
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
