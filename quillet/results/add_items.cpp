// ADDMWITEM and ADDIONITEM: one more molecular weight or ion on the result
// at a retention time. The result is changed as a copy and written back;
// when it cannot be written back, the insertion is taken back out of the
// list it shares with the stored result, so that result reads as before.
#include "hostapi/processor.hpp"
#include "results/argument_values.hpp"
#include "results/item_lists.hpp"
#include "results/result_key.hpp"
#include "results/result_lookup.hpp"
#include "server/entry_guard.hpp"
#include "server/handlers.hpp"
#include "server/host_objects.hpp"
#include "server/instance_data.hpp"
#include "server/messages.hpp"

namespace quillet {
namespace {

// What both commands do once their item is made: find the result, insert
// the item into the copy's list, and store the copy back; a copy that
// cannot be stored back takes its insertion out again.
template <typename Item>
hostapi::Status InsertIntoResult(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args, const Item& item,
                                 HLOCAL RetResult::*block, std::int32_t RetResult::*count,
                                 hostapi::Status (*insert)(const Item&, HLOCAL&, std::int32_t&,
                                                           hostapi::CCommandProcessor*, std::int32_t*),
                                 void (*takeBack)(HLOCAL&, std::int32_t, std::int32_t), std::int32_t storeBackLocator) {
  hostapi::CCommandProcessor* cp = ProcessorOf(client);
  FoundResult found;
  if (const hostapi::Status status = FindResult(client, args[0], NumberValue(args[1]), found); status != hostapi::kOk)
    return status;
  RetResult& result = found.copy;
  std::int32_t position = kNotInserted;
  if (const hostapi::Status status = insert(item, result.*block, result.*count, cp, &position); status != hostapi::kOk)
    return status;
  if (found.store->Put(MakeResultKey(result.retentionTime), result) == nullptr) {
    takeBack(result.*block, result.*count, position);
    return ReportAllocationFailure(cp, storeBackLocator);
  }
  return hostapi::kOk;
}

}  // namespace
}  // namespace quillet

QUILLET_EXPORT hostapi::Status AddMWItem(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args) {
  using namespace quillet;
  EntryGuard guard;
  hostapi::CCommandProcessor* cp = ProcessorOf(client);

  if (args[0] == nullptr) return Report(cp, msg::kExpectedChromatogramParam1);
  if (args[1] == nullptr) return Report(cp, msg::kExpectedRetentionTimeParam2);
  if (args[2] == nullptr) return Report(cp, msg::kExpectedMolecularWeight);
  if (args[3] == nullptr) return Report(cp, msg::kExpectedChargeParam4);
  if (args[4] == nullptr) return Report(cp, msg::kExpectedChargeParam5);

  const std::int32_t chargeA = Charge(NumberValue(args[3]));
  const std::int32_t chargeB = Charge(NumberValue(args[4]));
  MWItem item{};
  item.molecularWeight = NumberValue(args[2]);
  item.abundance = args[5] != nullptr ? ItemAbundance(NumberValue(args[5])) : 0;
  item.lowCharge = chargeA < chargeB ? chargeA : chargeB;
  item.highCharge = chargeA < chargeB ? chargeB : chargeA;

  return InsertIntoResult(client, args, item, &RetResult::mwItems, &RetResult::mwCount, &InsertMWItem, &TakeBackMWItem,
                          locator::kAddMwItemStoreBack);
}

QUILLET_EXPORT hostapi::Status AddIonItem(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args) {
  using namespace quillet;
  EntryGuard guard;
  hostapi::CCommandProcessor* cp = ProcessorOf(client);

  if (args[0] == nullptr) return Report(cp, msg::kExpectedChromatogramParam1);
  if (args[1] == nullptr) return Report(cp, msg::kExpectedRetentionTimeParam2);
  if (args[2] == nullptr) return Report(cp, msg::kExpectedIonMass);

  IonItem item{};
  item.ionMass = NumberValue(args[2]);
  item.abundance = args[3] != nullptr ? ItemAbundance(NumberValue(args[3])) : 0;

  return InsertIntoResult(client, args, item, &RetResult::ionItems, &RetResult::ionCount, &InsertIonItem,
                          &TakeBackIonItem, locator::kAddIonItemStoreBack);
}
