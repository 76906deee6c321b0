// GETMWITEM and GETIONITEM, methods of chromatograms: item n of the result at
// a retention time, as an ARRAY of its numbers.
#include "hostapi/processor.hpp"
#include "results/argument_values.hpp"
#include "results/locked_block.hpp"
#include "results/result_lookup.hpp"
#include "server/command_arguments.hpp"
#include "server/entry_guard.hpp"
#include "server/handlers.hpp"
#include "server/host_objects.hpp"
#include "server/instance_data.hpp"
#include "server/messages.hpp"

namespace quillet {
namespace {

// Tells GetItem how to read one kind of list: which block and count of the result to use, which
// locator a failed lock reports, and in what order an item's fields enter the array. IonList has
// the same members, so GetItem needs no branch on the kind.
struct MwList {
  using Item = MWItem;
  static constexpr std::int32_t kLockLocator = locator::kGetMwItemLock;
  // Must match the slots that Fill writes: GetItem sizes its local array by it and passes the same
  // number on as the array's length.
  static constexpr std::uint32_t kValues = 4;
  static HLOCAL Block(const RetResult& r) { return r.mwItems; }
  static std::int32_t Count(const RetResult& r) { return r.mwCount; }
  static void Fill(const MWItem& item, double* values) {
    values[0] = item.molecularWeight;
    values[1] = item.lowCharge;
    values[2] = item.highCharge;
    values[3] = item.abundance;
  }
};

struct IonList {
  using Item = IonItem;
  static constexpr std::int32_t kLockLocator = locator::kGetIonItemLock;
  // Two slots here, so an ion's abundance is the second value, while an MW item's is the fourth.
  static constexpr std::uint32_t kValues = 2;
  static HLOCAL Block(const RetResult& r) { return r.ionItems; }
  static std::int32_t Count(const RetResult& r) { return r.ionCount; }
  static void Fill(const IonItem& item, double* values) {
    values[0] = item.ionMass;
    values[1] = item.abundance;
  }
};

// Arguments are checked in order and the first failure is returned at once. `result` is handed on
// only in the last call, so an earlier failure leaves it as the caller set it.
template <typename List>
hostapi::Status GetItem(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args,
                        hostapi::OBJ_BASECLASS** result) {
  hostapi::CCommandProcessor* cp = ProcessorOf(client);
  const CommandArguments in(client, args);
  hostapi::OBJ_BASECLASS* chromatogram = nullptr;
  if (hostapi::Status s = in.CheckObject(1, msg::kExpectedChromatogramParam1, chromatogram)) return s;
  double retentionTime = 0.0;
  if (hostapi::Status s = in.CheckNumber(2, msg::kExpectedRetentionTimeParam2, retentionTime)) return s;
  double itemNumber = 0.0;
  if (hostapi::Status s = in.CheckNumber(3, msg::kExpectedResultNumberParam3, itemNumber)) return s;
  const std::optional<std::int32_t> number = WholeNumber(itemNumber);
  if (!number) return Report(cp, msg::kInvalidResultNumber);

  FoundResult found;
  if (hostapi::Status s = FindResult(client, chromatogram, retentionTime, found)) return s;
  const std::int32_t n = *number;
  // WholeNumber lets 0.5 through as 0, which is stopped here. With a count of 3, numbers 1 to 3
  // pass and read indices 0 to 2; without this test n - 1 could fall outside the list.
  if (n < 1 || n > List::Count(found.copy)) return Report(cp, msg::kInvalidResultNumber);

  LockedBlock<const typename List::Item> items(List::Block(found.copy));
  if (!items) return ReportAllocationFailure(cp, List::kLockLocator);
  double values[List::kValues];
  List::Fill(items[static_cast<std::size_t>(n - 1)], values);
  // Points at the local `values` rather than holding them, so that array must live until the call
  // below returns.
  const hostapi::ArrayValues data{values, List::kValues};
  // The block stays locked only while the array is made from it.
  return cp->CreateValueObject(InstanceOf(client)->arrayTypeId, hostapi::kValueObjectMode, &data, result);
}

}  // namespace
}  // namespace quillet

// The guard is made before any other work and lasts until GetItem has produced its status.
QUILLET_EXPORT hostapi::Status GetMWItem(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args,
                                         hostapi::OBJ_BASECLASS** result) {
  quillet::EntryGuard guard;
  return quillet::GetItem<quillet::MwList>(client, args, result);
}

QUILLET_EXPORT hostapi::Status GetIonItem(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args,
                                          hostapi::OBJ_BASECLASS** result) {
  quillet::EntryGuard guard;
  return quillet::GetItem<quillet::IonList>(client, args, result);
}
