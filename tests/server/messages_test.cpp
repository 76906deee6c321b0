// The plug-in's string tables as the host's formatter and string loader find
// them, in both delivered languages.
#include <set>
#include <string>

#include "platform/module.hpp"
#include "plugin_under_test.hpp"

namespace server_test {
namespace {

class Messages : public PluginUnderTest {
 protected:
  void TearDown() override {
    platform::SetResourceLanguage("en");
    PluginUnderTest::TearDown();
  }
  HINSTANCE Module() const { return platform::ModuleHandleOf(Export("OOCPSRV")); }
  std::string Text(UINT id) const {
    const char* text = platform::FindString(Module(), id);
    return text != nullptr ? text : "<none>";
  }
  // The text of the message GETPEAKVAL raises when called with no arguments.
  std::string RaisedByEmptyGetPeakVal() {
    EXPECT_EQ(processor().CallCommand("GETPEAKVAL", {}), 11001);
    return processor().LastRaised() != nullptr ? processor().LastRaised()->text : "<none>";
  }
};

struct TextCase {
  UINT id;
  const char* english;
  const char* chinese;
};

// The message table, as the plug-in's string tables are made from it.
const TextCase kTable[] = {
#define QUILLET_MESSAGE(name, number, english, chinese) {number, english, chinese},
#include "resources/message_table.inc"
#undef QUILLET_MESSAGE
};

// Every number of the table is in both languages' tables, and no other
// number near them.
TEST_F(Messages, BothLanguagesHoldExactlyTheTableNumbers) {
  std::set<UINT> numbers;
  for (const TextCase& c : kTable) EXPECT_TRUE(numbers.insert(c.id).second) << c.id << " stands twice";
  ASSERT_FALSE(numbers.empty());
  for (const char* language : {"en", "zh-CN"}) {
    platform::SetResourceLanguage(language);
    for (UINT id = 11000; id <= 11080; ++id) {
      SCOPED_TRACE(std::string(language) + " " + std::to_string(id));
      const bool listed = numbers.contains(id);
      EXPECT_EQ(platform::FindString(Module(), id) != nullptr, listed);
      char buffer[256];
      EXPECT_EQ(LoadStringA(Module(), id, buffer, sizeof buffer) > 0, listed);
    }
  }
}

// Every text of both tables, whole and in its own language, as the host's
// formatter and the dialogs load it.
TEST_F(Messages, EveryTextInBothLanguages) {
  for (const TextCase& c : kTable) {
    SCOPED_TRACE(c.id);
    platform::SetResourceLanguage("en");
    EXPECT_EQ(Text(c.id), c.english);
    platform::SetResourceLanguage("zh-CN");
    EXPECT_EQ(Text(c.id), c.chinese);
  }
}

TEST_F(Messages, RaisedMessagesFollowTheLanguage) {
  ASSERT_EQ(plugin_->Connect(), hostapi::kOk);
  EXPECT_EQ(RaisedByEmptyGetPeakVal(), "Expected spectrum: parameter 1");
  platform::SetResourceLanguage("zh-CN");
  EXPECT_EQ(RaisedByEmptyGetPeakVal(), "期望的质谱图: 参数 1");
}

TEST_F(Messages, TheLocatorStandsInTheTextInBothLanguages) {
  QUILLET_CURRENT_HOST_ONLY();  // no locator 222 there
  const std::pair<const char*, const char*> cases[] = {
      {"en", "Memory allocation failed in QUILLET.DLL (locator 222)"},
      {"zh-CN", "QUILLET.DLL 中内存分配失败 (定位器 222)"},
  };
  for (const auto& [language, expected] : cases) {
    SCOPED_TRACE(language);
    platform::SetResourceLanguage(language);
    platform::faults::FailNthCall("quillet.client-record", 1);
    hostapi::ServerBlock block{};
    block.word[hostapi::kBlockProcessor] = processor().InterfaceAddress();
    processor().BeginReport();
    EXPECT_EQ(plugin_->Send(hostapi::kMsgCreateClient, &block), 11077);
    ASSERT_NE(processor().LastRaised(), nullptr);
    EXPECT_EQ(processor().LastRaised()->text, expected);
  }
}

TEST_F(Messages, UnloadingTakesTheTablesAway) {
  const HINSTANCE module = Module();
  ASSERT_NE(platform::FindString(module, 11001), nullptr);
  Unload();
  EXPECT_EQ(platform::FindString(module, 11001), nullptr);
}

}  // namespace
}  // namespace server_test
