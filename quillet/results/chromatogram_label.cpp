/*
 * Finds, makes and frees the label object that ties a result store to a chromatogram. The search
 * walks the chromatogram's attached objects by index and knows a label by the type id in the
 * client's instance data, the same id that creation stamps into a new label. Creation only fills
 * the object and leaves attaching it to the caller.
 */
#include "results/chromatogram_label.hpp"

#include <cstdint>
#include <limits>

#include "hostapi/processor.hpp"
#include "platform/faults.hpp"
#include "server/allocation.hpp"
#include "server/instance_data.hpp"
#include "server/messages.hpp"

namespace quillet {

ChromatogramLabel* FindChromatogramLabel(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS* chromatogram,
                                         bool* refused) {
  if (refused != nullptr) *refused = false;
  hostapi::CCommandProcessor* cp = ProcessorOf(client);
  const std::uint8_t labelType = InstanceOf(client)->labelTypeId;
  // The index travels as a 16-bit number, so the search ends with its range
  // instead of wrapping round to index 0 again.
  for (std::uint32_t index = 0; index <= std::numeric_limits<std::uint16_t>::max(); ++index) {
    // Null again on each pass, so an index for which nothing is written reads as the end of the
    // list, not as the previous object.
    hostapi::OBJ_BASECLASS* attached = nullptr;
    // The look-up never fails: a refused enumeration finds no label.
    platform::faults::BenignFailures noLabel;
    const hostapi::Status status =
        cp->ObjectOperation(chromatogram, hostapi::kOpEnumerate, static_cast<std::intptr_t>(index),
                            reinterpret_cast<std::intptr_t>(&attached));
    if (status != hostapi::kOk) {
      hostapi::WithdrawPendingError(cp);
      if (refused != nullptr) *refused = true;
      return nullptr;
    }
    if (attached == nullptr) return nullptr;
    // The downcast rests on the type id alone; attached objects of other types are passed over.
    if (attached->typeId == labelType) return static_cast<ChromatogramLabel*>(attached);
  }
  return nullptr;
}

hostapi::Status CreateChromatogramLabel(hostapi::CCpClient* client, RetResultStore* store, ChromatogramLabel** label) {
  *label = TryNew<ChromatogramLabel>(Site::QuilletLabelObject);
  if (*label == nullptr) return ReportAllocationFailure(ProcessorOf(client), locator::kLabelObject);
  (*label)->header = 0;
  (*label)->typeId = InstanceOf(client)->labelTypeId;
  (*label)->store = store;
  return hostapi::kOk;
}

void DestroyChromatogramLabel(ChromatogramLabel* label) {
  if (label == nullptr) return;
  // The store goes first, because the label holds the pointer to it.
  FreeResultStore(label->store);
  delete label;
}

}  // namespace quillet
