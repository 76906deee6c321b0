#include "hostapi/processor.hpp"
#include "server/allocation.hpp"
#include "server/client_list.hpp"
#include "server/instance_data.hpp"
#include "server/lifecycle.hpp"
#include "server/messages.hpp"
#include "server/registry.hpp"
#include "server/variant.hpp"

namespace quillet {

namespace {

hostapi::Status LookUpTypeIds(hostapi::CCommandProcessor* cp, INSTDATA& instance) {
  struct Lookup {
    const char* name;
    std::uint8_t* id;
  };
  const Lookup lookups[] = {
      {"MS", &instance.msTypeId}, {"CGRAM", &instance.cgramTypeId}, {"ARRAY", &instance.arrayTypeId}};
  for (const Lookup& l : lookups) {
    const hostapi::Status status = cp->LookupTypeId(l.name, l.id);
    if (status != hostapi::kOk) return status;
  }
  return hostapi::kOk;
}

}  // namespace

hostapi::Status CreateInstance(hostapi::CCpClient* client) {
  // Without a record there is no processor to report on, and no place for
  // the instance data.
  if (client == nullptr) return static_cast<hostapi::Status>(msg::kNoInstanceData);
  hostapi::CCommandProcessor* cp = ProcessorOf(client);
  auto* instance = TryNew<INSTDATA>(Site::QuilletInstanceData);
  if (instance == nullptr) return ReportAllocationFailure(cp, locator::kInstanceData);

  instance->labelTypeId = hostapi::kNoTypeId;
  instance->reportOptions = ReportOptions{};
  instance->runOptions = RunOptions{};
  instance->peakAlignment = PeakAlignment{};

  // From here on the client record owns the instance data, whatever follows;
  // the destroy-instance message releases it. A record that still holds the
  // data of an earlier create-instance message gives it up first.
  delete InstanceOf(client);
  client->word[hostapi::kClientInstanceData] = reinterpret_cast<hostapi::Word>(instance);

  if (const hostapi::Status status = LookUpTypeIds(cp, *instance); status != hostapi::kOk) return status;
  return registry::RegisterAll(client, *instance);
}

hostapi::Status DestroyInstance(hostapi::CCpClient* client) {
  if (client == nullptr) return hostapi::kOk;
  INSTDATA* instance = InstanceOf(client);
  client->word[hostapi::kClientInstanceData] = 0;
  delete instance;
  if constexpr (variant::Policy::kPluginFreesClientRecords) clients::Free(client);
  return hostapi::kOk;
}

hostapi::Status OtherMessage(std::uint16_t message) { return variant::Policy::OtherMessageStatus(message); }

}  // namespace quillet
