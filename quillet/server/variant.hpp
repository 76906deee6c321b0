#pragma once
// Which plug-in this build is, and every way the two differ. The build of
// libquillet_oldhost.so defines HOSTAPI_OLDER_REVISION, which makes the
// unqualified hostapi names denote the older revision of the host interface
// (hostapi/revision.hpp) and selects OlderHost below; libquillet.so is built
// on CurrentHost. Code whose behaviour differs asks `Policy`, so that the
// differences stand here, one member each, with why.
//
// Chosen by the contract's own declarations, not here: the processor table's
// order, the string and variable-name objects (text inline after the header
// bytes), the data object's set-description place, and the signature-array
// registration (plain name and no help text), which server/registry.cpp picks
// by the processor's type. The two exported dialog procedures PkAlignDlg and
// RptDlg exist only in the older build (options/dialog_procedures.cpp); so
// does its import of lstrncpyz and CenterDialog, which only OlderHost's
// members below call for.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "hostapi/revision.hpp"
#include "hostapi/status.hpp"

namespace quillet {

class ResultTree;
class ResultArray;
template <std::size_t Size>
class FixedText;

namespace variant {

inline constexpr bool kOlderHost = hostapi::kBuiltRevision == hostapi::Revision::Older;

// The current revision of the host interface (libquillet.so).
struct CurrentHost {
  // The host frees each client record it was handed, with delete.
  static constexpr bool kPluginFreesClientRecords = false;
  // A client record that cannot be had is reported (11077, locator 222): the host shows the message.
  static constexpr bool kReportsClientRecordFailure = true;
  // Every entry makes the plug-in's module state current: the host leaves its own state current.
  static constexpr bool kEveryEntrySwitchesModuleState = true;
  // A message other than 2, 3 and 6 does nothing and succeeds.
  static constexpr hostapi::Status OtherMessageStatus(std::uint16_t) { return hostapi::kOk; }

  // GETPEAKVAL: a spectrum's positions are twentieths of the m/z unit, divided by 20.
  static constexpr double PositionInMz(std::int32_t twentieths) { return twentieths / 20.0; }
  // LCMSDescription hands the host the whole text, and the host keeps what it can.
  static constexpr std::optional<int> kDescriptionLimit = std::nullopt;

  // Results are keyed on retention time x 100, rounded, in a counted tree that is never full.
  using ResultKey = std::int32_t;
  using ResultEntries = ResultTree;
  // Copying a store and writing the results file walk the tree: no read can fail.
  static constexpr bool kReadsResultsByPosition = false;
  // Label drawing: the request's visible limits are 64-bit, and so are the differences taken of them.
  using LabelLimit = std::int64_t;

  // LCMS_WRITERESULTS uses the file name as given.
  static constexpr std::optional<int> kResultsFileNameLimit = std::nullopt;
  // The run options own their Sorvex file name, of any length.
  using SorvexFileText = std::string;

  // LCMSSetPkAlign and LCMSSetRptOptions run their dialog classes themselves: centred over the owner,
  // Cancel gives IDCANCEL (2).
  static constexpr bool kOptionDialogsByProcedure = false;
  // Their number boxes are read with the "%lf" scan (options/dialog_numbers.hpp).
  static constexpr bool kBoxesReadAsSimpleNumbers = false;
};

// The older revision (libquillet_oldhost.so), which earlier installations
// of the host still run.
struct OlderHost {
  // The older host never frees a client record: the plug-in lists each (capacity 5, grown by 5) and frees
  // it at destroy-instance, the rest at unload (server/client_list.hpp).
  static constexpr bool kPluginFreesClientRecords = true;
  // The older host reads the create-client status alone: status 1 (server/lifecycle.hpp) and no message.
  static constexpr bool kReportsClientRecordFailure = false;
  // The older host makes the plug-in's state current itself, except for the entries that ask for it in
  // every variant (server/entry_guard.hpp): LCMSSetRunOptions, LCMS_WRITERESULTS, the "GCLAB" operator.
  static constexpr bool kEveryEntrySwitchesModuleState = false;
  // Of the messages from 2 to 8 the older host is answered 0 for 4, 5 and 8; 7 and any other number 1.
  static constexpr hostapi::Status kUnansweredMessage = 1;
  static constexpr hostapi::Status OtherMessageStatus(std::uint16_t message) {
    return message == 4 || message == 5 || message == 8 ? hostapi::kOk : kUnansweredMessage;
  }

  // GETPEAKVAL multiplies by a twentieth, as the older plug-in did: it may differ from / 20 in the last bit.
  static constexpr double PositionInMz(std::int32_t twentieths) { return twentieths * 0.05; }
  // LCMSDescription: the older host takes at most 62 bytes, copied with lstrncpyz into 64.
  static constexpr std::optional<int> kDescriptionLimit = 62;

  // The older store is an array sorted by retention time and searched by bisection: times less than 0.01
  // minute apart are one result, and its 16-bit count makes it full at 65535 (results/result_store_array.hpp).
  using ResultKey = double;
  using ResultEntries = ResultArray;
  // Its results are read by position, a read that can fail: locator 22 copying a store, 28 writing the file.
  static constexpr bool kReadsResultsByPosition = true;
  // The older request's visible limits are 32-bit: their differences are taken, and wrap, in 32 bits.
  using LabelLimit = std::int32_t;

  // LCMS_WRITERESULTS: the older host's 260-byte name buffer, filled with lstrncpyz at 259 bytes.
  static constexpr std::optional<int> kResultsFileNameLimit = 259;
  // The older record holds the Sorvex file in a fixed field of 260 bytes (options/fixed_text.hpp).
  using SorvexFileText = FixedText<260>;

  // The older host expects the plain dialog procedures PkAlignDlg and RptDlg on the same templates, with
  // the client record as creation parameter (options/dialog_procedures.hpp): centred with its CenterDialog,
  // closed with 0 on Cancel and when memory runs out in them.
  static constexpr bool kOptionDialogsByProcedure = true;
  // Their number boxes are read with ParseSimpleNumber (options/simple_number.hpp).
  static constexpr bool kBoxesReadAsSimpleNumbers = true;
};

// The policy of either build, for the layouts a test built once reads of
// both plug-ins (server/instance_data.hpp, options/run_options.hpp).
template <bool Older>
using PolicyFor = std::conditional_t<Older, OlderHost, CurrentHost>;

// This build's policy.
using Policy = PolicyFor<kOlderHost>;

}  // namespace variant
}  // namespace quillet
