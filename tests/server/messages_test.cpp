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

// Every message the string tables must hold, written out here on its own so
// that a text changed in the plug-in's table fails this test. The two blanks
// after some colons and the separator that ends 11056 are part of the texts.
const TextCase kTable[] = {
    // clang-format off
    {11001, "Expected spectrum: parameter 1", "期望的质谱图: 参数 1"},
    {11002, "Expected scalar: parameter 2", "期望的标量值: 参数 2"},
    {11003, "Expected varname: parameter 3", "期望的变量名: 参数 3"},
    {11004, "Expected varname: parameter 4", "期望的变量名: 参数 4"},
    {11005, "No integration results: parameter 1", "无集成结果: 参数 1"},
    {11006, "Invalid peak number", "无效的峰号"},
    {11007, "Parameter 1:  expected chromatogram", "参数 1: 期望的色谱图"},
    {11008, "Parameter 2:  expected retention time", "参数 2: 期望的保留时间"},
    {11009, "No instance data available.", "无可用实例数据。"},
    {11010, "Cannot add the retention time result.", "无法加载保留时间结果。"},
    {11011, "Parameter 3:  expected molecular weight.", "参数 3:  期望的分子重量。"},
    {11012, "Must add a result first. Use AddRetResult.", "必须首先加载一个结果。使用 AddRetResult。"},
    {11013, "Parameter 3:  expected ion mass.", "参数 3: 期望的离子质量数。"},
    {11014, "Parameter 3:  expected abundance value.", "参数 3: 期望的丰度值。"},
    {11015, "Parameter 3:  expected result number.", "参数 3: 期望的结果号码。"},
    {11016, "Invalid result number.", "无效的结果号码。"},
    {11017, "There are no retention time results.", "无保留时间结果。"},
    {11018, "Parameter 2:  expected result number.", "参数 2: 期望的结果号码。"},
    {11019, "Expected varname: parameter 1", "期望的变量名: 参数 1"},
    {11020, "Expected varname: parameter 2", "期望的变量名: 参数 2"},
    {11021, "Parameter 2:  the report options array has no element %d.", "参数 2: 报告选项数组没有第 %d 个元素。"},
    {11027, "Both stretch peaks must be specified or must be empty.", "两个伸展峰必须被指定或必须为空。"},
    {11028, "Error", "错误"},
    {11029, "Parameter 1: expected filename.", "参数 1: 期望的文件名。"},
    {11030, "Parameter 2: expected chromatogram", "参数 2: 期望的色谱图"},
    {11031, "Cannot create file.", "无法创建文件。"},
    {11032, "Parameter 4: expected chromatogram", "参数 4: 期望的色谱图"},
    {11033, "Parameter 3: expected chromatogram", "参数 3: 期望的色谱图"},
    {11046, "Expected description string as parameter 2", "期望将描述字符用作参数 2"},
    {11047, "Expected charge value as parameter 4", "期望将电荷数值用作参数 4"},
    {11048, "Expected charge value as parameter 5", "期望将电荷数值用作参数 5"},
    {11049, "Sorvex file does not exist.", "Sorvex文件不存在。"},
    {11050, "Sorvex File Error", "Sorvex文件错误"},
    {11054, "Select SVX File", "选择 SVX 文件"},
    {11056, "Data Sets (*.svx)|*.svx|All files (*.*)|*.*|", "数据集 (*.svx)|*.svx|所有文件 (*.*)|*.*|"},
    {11059, "Must specify a Sorvex file.", "必须指定Sorvex文件。"},
    {11062, "File does not exist", "文件不存在"},
    {11064, "File I/O failed", "文件输入/输出失败"},
    {11076, "Operator not defined for operator type(s)", "没有为操作员类型指定操作符"},
    {11077, "Memory allocation failed in QUILLET.DLL (locator %d)", "QUILLET.DLL 中内存分配失败 (定位器 %d)"},
    {11078, "Chromatogram Label", "色谱图标签"},
    // clang-format on
};

// Every number of the table is in both languages' tables, and no other
// number near them.
TEST_F(Messages, BothLanguagesHoldExactlyTheTableNumbers) {
  std::set<UINT> numbers;
  for (const TextCase& c : kTable) EXPECT_TRUE(numbers.insert(c.id).second) << c.id << " stands twice";
  ASSERT_FALSE(numbers.empty());
  for (const char* language : {"en", "zh-CN"}) {
    const platform::ScopedResourceLanguage inLanguage(language);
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
    {
      const platform::ScopedResourceLanguage english("en");
      EXPECT_EQ(Text(c.id), c.english);
    }
    const platform::ScopedResourceLanguage chinese("zh-CN");
    EXPECT_EQ(Text(c.id), c.chinese);
  }
}

TEST_F(Messages, RaisedMessagesFollowTheLanguage) {
  ASSERT_EQ(plugin_->Connect(), hostapi::kOk);
  EXPECT_EQ(RaisedByEmptyGetPeakVal(), "Expected spectrum: parameter 1");
  const platform::ScopedResourceLanguage chinese("zh-CN");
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
    const platform::ScopedResourceLanguage inLanguage(language);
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
