// ADDMWITEM and ADDIONITEM: one more molecular weight or ion on the result
// at a retention time. The result is changed as a copy and written back;
// when it cannot be written back, the insertion is taken back out of the
// list it shares with the stored result, so that result reads as before.
#include "hostapi/processor.hpp"
#include "results/argument_values.hpp"
#include "results/item_lists.hpp"
#include "results/result_key.hpp"
#include "results/result_lookup.hpp"
#include "server/command_arguments.hpp"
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
hostapi::Status InsertIntoResult(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS* chromatogram, double retentionTime,
                                 const Item& item,
                                 HLOCAL RetResult::*block, std::int32_t RetResult::*count,
                                 hostapi::Status (*insert)(const Item&, HLOCAL&, std::int32_t&,
                                                           hostapi::CCommandProcessor*, std::int32_t*),
                                 void (*takeBack)(HLOCAL&, std::int32_t, std::int32_t), std::int32_t storeBackLocator) {
  hostapi::CCommandProcessor* cp = ProcessorOf(client);
  FoundResult found;
  if (hostapi::Status s = FindResult(client, chromatogram, retentionTime, found)) return s;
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
  const CommandArguments in(client, args);
  hostapi::OBJ_BASECLASS* chromatogram = nullptr;
  if (hostapi::Status s = in.CheckObject(1, msg::kExpectedChromatogramParam1, chromatogram)) return s;
  double retentionTime = 0.0;
  if (hostapi::Status s = in.CheckNumber(2, msg::kExpectedRetentionTimeParam2, retentionTime)) return s;
  MWItem item{};
  if (hostapi::Status s = in.CheckNumber(3, msg::kExpectedMolecularWeight, item.molecularWeight)) return s;
  double chargeA = 0.0, chargeB = 0.0;
  if (hostapi::Status s = in.CheckNumber(4, msg::kExpectedChargeParam4, chargeA)) return s;
  if (hostapi::Status s = in.CheckNumber(5, msg::kExpectedChargeParam5, chargeB)) return s;

  const std::int32_t a = Charge(chargeA);
  const std::int32_t b = Charge(chargeB);
  item.abundance = in.Given(6) ? ItemAbundance(in.OptNumber(6, 0.0)) : 0;
  item.lowCharge = a < b ? a : b;
  item.highCharge = a < b ? b : a;

  return InsertIntoResult(client, chromatogram, retentionTime, item, &RetResult::mwItems, &RetResult::mwCount, &InsertMWItem, &TakeBackMWItem,
                          locator::kAddMwItemStoreBack);
}

QUILLET_EXPORT hostapi::Status AddIonItem(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args) {
  using namespace quillet;
  EntryGuard guard;
  const CommandArguments in(client, args);
  hostapi::OBJ_BASECLASS* chromatogram = nullptr;
  if (hostapi::Status s = in.CheckObject(1, msg::kExpectedChromatogramParam1, chromatogram)) return s;
  double retentionTime = 0.0;
  if (hostapi::Status s = in.CheckNumber(2, msg::kExpectedRetentionTimeParam2, retentionTime)) return s;
  IonItem item{};
  if (hostapi::Status s = in.CheckNumber(3, msg::kExpectedIonMass, item.ionMass)) return s;
  item.abundance = in.Given(4) ? ItemAbundance(in.OptNumber(4, 0.0)) : 0;

  return InsertIntoResult(client, chromatogram, retentionTime, item, &RetResult::ionItems, &RetResult::ionCount, &InsertIonItem,
                          &TakeBackIonItem, locator::kAddIonItemStoreBack);
}
