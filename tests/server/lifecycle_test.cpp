// The server entry's messages: create-client, create-instance,
// destroy-instance, and every other number left alone.
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "host/status.hpp"
#include "plugin_under_test.hpp"

namespace server_test {
namespace {

using Lifecycle = PluginUnderTest;

hostapi::ServerBlock FreshBlock(host::CommandProcessor& cp) {
  // The processor as this plug-in's revision sees it.
  hostapi::ServerBlock block{};
  block.word[0] = 0xB0;
  block.word[1] = 0xB1;
  block.word[2] = 0xB2;
  block.word[3] = 0xB3;
  block.word[4] = 0xB4;
  block.word[5] = cp.InterfaceAddress();
  return block;
}

TEST_F(Lifecycle, CreateClientFillsTheBlockAndTheCrossedRecord) {
  ASSERT_EQ(plugin_->CreateClient(), hostapi::kOk);
  const hostapi::ServerBlock& block = plugin_->block();
  EXPECT_EQ(block.word[hostapi::kBlockServerEntry], reinterpret_cast<hostapi::Word>(Export("OOCPSRV")));
  const auto* client = reinterpret_cast<const hostapi::CCpClient*>(block.word[hostapi::kBlockClientRecord]);
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client, plugin_->client());
  EXPECT_EQ(client->word[hostapi::kClientHostValueB], host::Plugin::kHostValueB);
  EXPECT_EQ(client->word[hostapi::kClientHostValueA], host::Plugin::kHostValueA);
  EXPECT_EQ(client->word[hostapi::kClientInstanceData], 0u);
  EXPECT_EQ(client->word[hostapi::kClientProcessor], processor().InterfaceAddress());
}

TEST_F(Lifecycle, OtherMessagesAnswerZeroAndChangeNothing) {
  QUILLET_CURRENT_HOST_ONLY();
  ASSERT_EQ(plugin_->CreateClient(), hostapi::kOk);
  const hostapi::CCpClient before = *plugin_->client();
  for (std::uint32_t message : {0u, 1u, 4u, 5u, 7u, 8u, 9u, 0x100u, 0xFFFFu, 0x10004u, 0xFFFF0005u}) {
    SCOPED_TRACE(message);
    hostapi::ServerBlock block = FreshBlock(processor());
    const hostapi::ServerBlock blockBefore = block;
    EXPECT_EQ(plugin_->Send(message, &block), hostapi::kOk);
    EXPECT_EQ(std::memcmp(&block, &blockBefore, sizeof block), 0);
    EXPECT_EQ(std::memcmp(plugin_->client(), &before, sizeof before), 0);
  }
  EXPECT_TRUE(processor().Commands().empty());
  EXPECT_TRUE(processor().Methods().empty());
  EXPECT_TRUE(processor().Raised().empty());
}

TEST_F(Lifecycle, OnlyTheLowSixteenBitsNameTheMessage) {
  ASSERT_EQ(plugin_->CreateClient(), hostapi::kOk);
  ASSERT_EQ(plugin_->Send(0x10003u, nullptr), hostapi::kOk);
  ASSERT_NE(Instance(), nullptr);
  EXPECT_NE(processor().FindCommand("LCMSHelp"), nullptr);
  ASSERT_EQ(plugin_->Send(0xABCD0006u, nullptr), hostapi::kOk);
  // The older-host variant has freed the record with its instance data.
  if (!OlderHost()) {
    EXPECT_EQ(Instance(), nullptr);
  }
}

TEST_F(Lifecycle, CreateInstanceLooksUpTheTypesAndStartsFromDefaults) {
  ASSERT_EQ(plugin_->Connect(), hostapi::kOk);
  ReadInstance([&](const auto& instance) {
    EXPECT_EQ(instance.msTypeId, host::kMsTypeId);
    EXPECT_EQ(instance.cgramTypeId, host::kCgramTypeId);
    EXPECT_EQ(instance.arrayTypeId, host::kArrayTypeId);
    EXPECT_TRUE(instance.runOptions.sorvexFile.empty());
    EXPECT_EQ(instance.runOptions.filteredRawData, 1);
    EXPECT_EQ(instance.reportOptions.orientation, 2);
    EXPECT_DOUBLE_EQ(instance.peakAlignment.stretchMsPeak, -1.0);
  });
  EXPECT_EQ(platform::faults::CallCount("host.LookupTypeId"), 3u);
}

TEST_F(Lifecycle, AFailedCgramLookupStopsBeforeArrayAndRegistersNothing) {
  ASSERT_EQ(plugin_->CreateClient(), hostapi::kOk);
  platform::faults::FailCallWithArgument("host.LookupTypeId", "CGRAM");
  EXPECT_EQ(plugin_->CreateInstance(), host::kInjectedFailure);
  // The record owns the instance data in spite of the failure.
  ReadInstance([&](const auto& instance) {
    EXPECT_EQ(instance.msTypeId, host::kMsTypeId);
    EXPECT_EQ(instance.cgramTypeId, 0);
    EXPECT_EQ(instance.arrayTypeId, 0);
    EXPECT_EQ(instance.labelTypeId, hostapi::kNoTypeId);
  });
  EXPECT_EQ(platform::faults::CallCount("host.LookupTypeId"), 2u);  // MS, CGRAM; no ARRAY
  EXPECT_TRUE(processor().ObjectTypes().empty());
  EXPECT_TRUE(processor().Methods().empty());
  EXPECT_TRUE(processor().Commands().empty());
  // The instance data is still released (a leak would show in the sanitizer run).
  EXPECT_EQ(plugin_->DestroyInstance(), hostapi::kOk);
  if (!OlderHost()) {
    // The older-host variant has freed the record with its instance data.
    EXPECT_EQ(Instance(), nullptr);
  }
}

TEST_F(Lifecycle, LabelTypeIdIsNoTypeUntilGclabIsRegistered) {
  ASSERT_EQ(plugin_->CreateClient(), hostapi::kOk);
  platform::faults::FailEveryCall("host.RegisterObjectType");
  EXPECT_EQ(plugin_->CreateInstance(), host::kInjectedFailure);
  ReadInstance([](const auto& instance) { EXPECT_EQ(instance.labelTypeId, hostapi::kNoTypeId); });
  // The object type comes first: nothing after it was attempted.
  EXPECT_TRUE(processor().Methods().empty());
  EXPECT_TRUE(processor().Commands().empty());
}

TEST_F(Lifecycle, LabelTypeIdTakesTheIdTheHostAssigned) {
  ASSERT_EQ(plugin_->Connect(), hostapi::kOk);
  ASSERT_EQ(processor().ObjectTypes().size(), 1u);
  EXPECT_EQ(processor().ObjectTypes()[0].name, "GCLAB");
  ReadInstance([&](const auto& instance) {
    EXPECT_EQ(instance.labelTypeId, processor().ObjectTypes()[0].typeId);
    EXPECT_NE(instance.labelTypeId, hostapi::kNoTypeId);
  });
}

TEST_F(Lifecycle, DestroyInstanceReleasesAndClearsTheInstanceData) {
  // The older-host variant frees the record itself at this message.
  QUILLET_CURRENT_HOST_ONLY();
  ASSERT_EQ(plugin_->Connect(), hostapi::kOk);
  ASSERT_NE(Instance(), nullptr);
  EXPECT_EQ(plugin_->Send(hostapi::kMsgDestroyInstance, nullptr), hostapi::kOk);
  EXPECT_EQ(Instance(), nullptr);
  // A second destroy finds nothing to free (a double free would show in the sanitizer run).
  EXPECT_EQ(plugin_->Send(hostapi::kMsgDestroyInstance, nullptr), hostapi::kOk);
}

TEST_F(Lifecycle, InstanceMessagesWithoutAClientRecordDoNoHarm) {
  ASSERT_EQ(plugin_->client(), nullptr);
  EXPECT_EQ(plugin_->Send(hostapi::kMsgCreateInstance, nullptr), 11009);
  EXPECT_EQ(plugin_->Send(hostapi::kMsgDestroyInstance, nullptr), hostapi::kOk);
  EXPECT_TRUE(processor().Commands().empty());
}

// The create-client message needs a block to hand the record back in; with
// none it fails, and nothing is allocated that no one could free.
TEST_F(Lifecycle, CreateClientWithoutAServerBlockFails) {
  EXPECT_EQ(plugin_->Send(hostapi::kMsgCreateClient, nullptr), 1);
  EXPECT_EQ(plugin_->Send(0x20002u, nullptr), 1);
  EXPECT_EQ(platform::faults::CallCount("quillet.client-record"), 0u);
  EXPECT_TRUE(processor().Raised().empty());
  EXPECT_EQ(plugin_->CreateClient(), hostapi::kOk);
}

TEST_F(Lifecycle, ARepeatedCreateInstanceGivesUpTheEarlierInstanceData) {
  ASSERT_EQ(plugin_->Connect(), hostapi::kOk);
  // The host refuses the second registration of "GCLAB"; the earlier
  // instance data is freed, not lost (a leak would show in the sanitizer run).
  EXPECT_EQ(plugin_->Send(hostapi::kMsgCreateInstance, nullptr), host::kDuplicateName);
  ASSERT_NE(Instance(), nullptr);
  ReadInstance([](const auto& instance) {
    EXPECT_EQ(instance.cgramTypeId, host::kCgramTypeId);
    EXPECT_EQ(instance.labelTypeId, hostapi::kNoTypeId);  // the new data: its "GCLAB" was refused
  });
  EXPECT_EQ(plugin_->DestroyInstance(), hostapi::kOk);
}

TEST_F(Lifecycle, AFailedClientRecordReportsLocator222AndLeavesTheBlock) {
  QUILLET_CURRENT_HOST_ONLY();
  platform::faults::FailNthCall("quillet.client-record", 1);
  hostapi::ServerBlock block = FreshBlock(processor());
  const hostapi::ServerBlock before = block;
  EXPECT_EQ(plugin_->Send(hostapi::kMsgCreateClient, &block), 11077);
  EXPECT_EQ(std::memcmp(&block, &before, sizeof block), 0);
  ASSERT_NE(processor().LastRaised(), nullptr);
  EXPECT_EQ(processor().LastRaised()->text, "Memory allocation failed in QUILLET.DLL (locator 222)");
  // The next try succeeds.
  EXPECT_EQ(plugin_->CreateClient(), hostapi::kOk);
}

TEST_F(Lifecycle, AFailedInstanceDataReportsLocator223AndTouchesNothing) {
  ASSERT_EQ(plugin_->CreateClient(), hostapi::kOk);
  platform::faults::FailNthCall("quillet.instance-data", 1);
  EXPECT_EQ(plugin_->CreateInstance(), 11077);
  EXPECT_EQ(Instance(), nullptr);
  ASSERT_NE(processor().LastRaised(), nullptr);
  EXPECT_EQ(processor().LastRaised()->text, "Memory allocation failed in QUILLET.DLL (locator 223)");
  EXPECT_EQ(platform::faults::CallCount("host.LookupTypeId"), 0u);
  EXPECT_TRUE(processor().Commands().empty());
  EXPECT_EQ(plugin_->DestroyInstance(), hostapi::kOk);
}

// ---- The older-host variant ----

// The records the older-host variant frees are noted on the platform's test
// face with their addresses, in the order they are freed.
constexpr const char* kRecordFreed = "quillet.client-record-freed";

std::string AddressText(const hostapi::CCpClient* record) {
  char text[2 * sizeof(std::uintptr_t)];
  const auto end = std::to_chars(text, text + sizeof text, reinterpret_cast<std::uintptr_t>(record), 16).ptr;
  return std::string(text, end);
}

std::vector<std::string> AddressTexts(const std::vector<hostapi::CCpClient*>& records) {
  std::vector<std::string> texts;
  for (const hostapi::CCpClient* record : records) texts.push_back(AddressText(record));
  return texts;
}

TEST_F(Lifecycle, OlderHostAnswersFourFiveAndEightWithZeroAndTheRestWithOne) {
  QUILLET_OLDER_HOST_ONLY();
  ASSERT_EQ(plugin_->CreateClient(), hostapi::kOk);
  const hostapi::CCpClient before = *plugin_->client();
  const std::pair<std::uint32_t, hostapi::Status> cases[] = {
      {4u, 0}, {5u, 0}, {8u, 0}, {0x10004u, 0}, {0xFFFF0005u, 0},
      {7u, 1}, {0u, 1}, {1u, 1}, {9u, 1},       {0x100u, 1},     {0xFFFFu, 1},
  };
  for (const auto& [message, expected] : cases) {
    SCOPED_TRACE(message);
    hostapi::ServerBlock block = FreshBlock(processor());
    const hostapi::ServerBlock blockBefore = block;
    EXPECT_EQ(plugin_->Send(message, &block), expected);
    EXPECT_EQ(std::memcmp(&block, &blockBefore, sizeof block), 0);
    EXPECT_EQ(std::memcmp(plugin_->client(), &before, sizeof before), 0);
  }
  EXPECT_TRUE(processor().Commands().empty());
}

TEST_F(Lifecycle, OlderHostCreateClientFailsWithOneAndNoMessage) {
  QUILLET_OLDER_HOST_ONLY();
  // The list not grown, then the record not allocated: both give 1, raise
  // nothing and leave the block alone.
  for (const char* site : {"quillet.client-list", "quillet.client-record"}) {
    SCOPED_TRACE(site);
    // Fill the list to its first capacity of 5, so the next record needs it to grow.
    std::vector<hostapi::CCpClient*> made;
    for (int i = 0; i < 5; ++i) {
      hostapi::ServerBlock block = FreshBlock(processor());
      ASSERT_EQ(plugin_->Send(hostapi::kMsgCreateClient, &block), hostapi::kOk);
      made.push_back(reinterpret_cast<hostapi::CCpClient*>(block.word[hostapi::kBlockClientRecord]));
    }
    platform::faults::FailNthCall(site, 1);
    hostapi::ServerBlock block = FreshBlock(processor());
    const hostapi::ServerBlock blockBefore = block;
    processor().BeginReport();
    EXPECT_EQ(plugin_->Send(hostapi::kMsgCreateClient, &block), 1);
    EXPECT_TRUE(processor().Raised().empty());
    EXPECT_EQ(Pending(), 0);
    EXPECT_EQ(std::memcmp(&block, &blockBefore, sizeof block), 0);
    platform::faults::Reset();
    // The list kept its records and grows now: a sixth and seventh fit.
    for (int i = 0; i < 2; ++i) {
      hostapi::ServerBlock more = FreshBlock(processor());
      ASSERT_EQ(plugin_->Send(hostapi::kMsgCreateClient, &more), hostapi::kOk);
      made.push_back(reinterpret_cast<hostapi::CCpClient*>(more.word[hostapi::kBlockClientRecord]));
    }
    // Each record is freed by its own destroy-instance message, from the
    // middle out.
    platform::faults::RecordArguments(kRecordFreed);
    std::vector<hostapi::CCpClient*> freed;
    for (std::size_t k : {3u, 0u, 6u, 1u, 5u, 2u, 4u}) {
      EXPECT_EQ(plugin_->entry()(made[k], hostapi::kMsgDestroyInstance, nullptr), hostapi::kOk);
      freed.push_back(made[k]);
      EXPECT_EQ(platform::faults::RecordedArguments(kRecordFreed), AddressTexts(freed));
    }
  }
}

TEST_F(Lifecycle, UnloadFreesTheListedRecordsFromTheLastToTheFirst) {
  platform::faults::RecordArguments(kRecordFreed);
  // Seven records: the list has grown past its first five places.
  std::vector<hostapi::CCpClient*> made;
  for (int i = 0; i < 7; ++i) {
    hostapi::ServerBlock block = FreshBlock(processor());
    ASSERT_EQ(plugin_->Send(hostapi::kMsgCreateClient, &block), hostapi::kOk);
    made.push_back(reinterpret_cast<hostapi::CCpClient*>(block.word[hostapi::kBlockClientRecord]));
  }
  EXPECT_EQ(plugin_->entry()(made[2], hostapi::kMsgDestroyInstance, nullptr), hostapi::kOk);
  if (!OlderHost()) {
    // The current host owns its records: the plug-in frees none of them.
    Unload();
    EXPECT_EQ(platform::faults::CallCount(kRecordFreed), 0u);
    for (hostapi::CCpClient* record : made) delete record;
    return;
  }
  // The destroyed record goes at once, and its gap is closed: the records
  // after it moved up, so the unload meets them in their own order.
  EXPECT_EQ(platform::faults::RecordedArguments(kRecordFreed), AddressTexts({made[2]}));
  Unload();
  EXPECT_EQ(platform::faults::RecordedArguments(kRecordFreed),
            AddressTexts({made[2], made[6], made[5], made[4], made[3], made[1], made[0]}));
}

TEST_F(Lifecycle, OlderHostFreesOnlyTheRecordsItListed) {
  QUILLET_OLDER_HOST_ONLY();
  ASSERT_EQ(plugin_->Connect(), hostapi::kOk);
  platform::faults::RecordArguments(kRecordFreed);
  hostapi::ServerBlock block = FreshBlock(processor());
  ASSERT_EQ(plugin_->Send(hostapi::kMsgCreateClient, &block), hostapi::kOk);
  auto* listed = reinterpret_cast<hostapi::CCpClient*>(block.word[hostapi::kBlockClientRecord]);
  // A record the plug-in did not make is not freed, neither at its
  // destroy-instance message nor at unload: the host still owns it.
  auto* foreign = new hostapi::CCpClient{{1, 2, 0, processor().InterfaceAddress()}};
  EXPECT_EQ(plugin_->entry()(foreign, hostapi::kMsgDestroyInstance, nullptr), hostapi::kOk);
  EXPECT_EQ(platform::faults::CallCount(kRecordFreed), 0u);
  EXPECT_EQ(foreign->word[0], 1u);
  EXPECT_EQ(foreign->word[3], processor().InterfaceAddress());
  hostapi::CCpClient* own = client();
  Unload();  // destroy-instance for the host's connection first, then unload
  EXPECT_EQ(platform::faults::RecordedArguments(kRecordFreed), AddressTexts({own, listed}));
  delete foreign;
}

}  // namespace
}  // namespace server_test
