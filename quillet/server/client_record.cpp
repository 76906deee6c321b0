#include "hostapi/processor.hpp"
#include "server/allocation.hpp"
#include "server/client_list.hpp"
#include "server/handlers.hpp"
#include "server/lifecycle.hpp"
#include "server/messages.hpp"
#include "server/variant.hpp"

namespace quillet {

hostapi::Status CreateClient(hostapi::ServerBlock* block) {
  using namespace hostapi;
  // Without a block there is nowhere to put the record, and no processor
  // to raise a message on: a plain failure.
  if (block == nullptr) return kNoServerBlock;
  // The current host keeps the record from here on and frees it with
  // delete; the older-host variant lists it and frees it itself.
  auto* client = TryNew<CCpClient>(Site::QuilletClientRecord);
  if (client == nullptr) {
    if constexpr (variant::Policy::kReportsClientRecordFailure) {
      auto* cp = reinterpret_cast<CCommandProcessor*>(block->word[kBlockProcessor]);
      if (cp == nullptr) return static_cast<Status>(msg::kAllocationFailed);
      return ReportAllocationFailure(cp, locator::kClientRecord);
    } else {
      return kOlderCreateClientFailed;
    }
  }
  if constexpr (variant::Policy::kPluginFreesClientRecords) {
    if (!clients::Append(client)) {
      delete client;
      return kOlderCreateClientFailed;
    }
  }
  // The host's two values come over crossed (block words 1 and 2 to record
  // words 1 and 0).
  client->word[kClientHostValueB] = block->word[kBlockHostValueB];
  client->word[kClientHostValueA] = block->word[kBlockHostValueA];
  client->word[kClientInstanceData] = 0;
  client->word[kClientProcessor] = block->word[kBlockProcessor];

  block->word[kBlockClientRecord] = reinterpret_cast<Word>(client);
  block->word[kBlockServerEntry] = reinterpret_cast<Word>(&OOCPSRV);
  return kOk;
}

}  // namespace quillet
