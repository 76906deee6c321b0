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

// The numbers the table holds; every other number in the range is absent.
const std::set<UINT> kTableNumbers = {11001, 11002, 11003, 11004, 11005, 11006, 11007, 11008, 11009, 11010,
                                      11011, 11012, 11013, 11014, 11015, 11016, 11017, 11018, 11019, 11020,
                                      11027, 11028, 11029, 11030, 11031, 11032, 11033, 11046, 11047, 11048,
                                      11049, 11050, 11054, 11056, 11059, 11062, 11064, 11076, 11077, 11078};

TEST_F(Messages, BothLanguagesHoldExactlyTheTableNumbers) {
  for (const char* language : {"en", "zh-CN"}) {
    platform::SetResourceLanguage(language);
    for (UINT id = 11000; id <= 11080; ++id) {
      SCOPED_TRACE(std::string(language) + " " + std::to_string(id));
      const bool listed = kTableNumbers.contains(id);
      EXPECT_EQ(platform::FindString(Module(), id) != nullptr, listed);
      char buffer[256];
      EXPECT_EQ(LoadStringA(Module(), id, buffer, sizeof buffer) > 0, listed);
    }
  }
}

struct TextCase {
  UINT id;
  const char* english;
  const char* chinese;
};

TEST_F(Messages, TextsThatAreEasyToGetWrong) {
  const TextCase cases[] = {
      // two blanks after the colon in English only
      {11007, "Parameter 1:  expected chromatogram", "参数 1: 期望的色谱图"},
      // two blanks in both
      {11011, "Parameter 3:  expected molecular weight.", "参数 3:  期望的分子重量。"},
      {11033, "Parameter 3: expected chromatogram", "参数 3: 期望的色谱图"},
      {11064, "File I/O failed", "文件输入/输出失败"},
      // the filter ends with its separator
      {11056, "Data Sets (*.svx)|*.svx|All files (*.*)|*.*|", "数据集 (*.svx)|*.svx|所有文件 (*.*)|*.*|"},
      {11077, "Memory allocation failed in QUILLET.DLL (locator %d)", "QUILLET.DLL 中内存分配失败 (定位器 %d)"},
      {11078, "Chromatogram Label", "色谱图标签"},
  };
  for (const TextCase& c : cases) {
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
  const std::pair<const char*, const char*> cases[] = {
      {"en", "Memory allocation failed in QUILLET.DLL (locator 222)"},
      {"zh-CN", "QUILLET.DLL 中内存分配失败 (定位器 222)"},
  };
  for (const auto& [language, expected] : cases) {
    SCOPED_TRACE(language);
    platform::SetResourceLanguage(language);
    platform::faults::FailNthCall("quillet.client-record", 1);
    hostapi::ServerBlock block{};
    block.word[hostapi::kBlockProcessor] = reinterpret_cast<hostapi::Word>(&processor());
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
