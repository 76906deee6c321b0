// The Simplified Chinese string table.
// The numbers are fixed; only the texts differ between languages. Some texts
// carry two blanks after a colon: they are part of the text.
#include "resources/string_tables.hpp"

namespace quillet::resources {
namespace {
constexpr platform::StringResource kStrings[] = {
    {11001, "期望的质谱图: 参数 1"},
    {11002, "期望的标量值: 参数 2"},
    {11003, "期望的变量名: 参数 3"},
    {11004, "期望的变量名: 参数 4"},
    {11005, "无集成结果: 参数 1"},
    {11006, "无效的峰号"},
    {11007, "参数 1: 期望的色谱图"},
    {11008, "参数 2: 期望的保留时间"},
    {11009, "无可用实例数据。"},
    {11010, "无法加载保留时间结果。"},
    {11011, "参数 3:  期望的分子重量。"},
    {11012, "必须首先加载一个结果。使用 AddRetResult。"},
    {11013, "参数 3: 期望的离子质量数。"},
    {11014, "参数 3: 期望的丰度值。"},
    {11015, "参数 3: 期望的结果号码。"},
    {11016, "无效的结果号码。"},
    {11017, "无保留时间结果。"},
    {11018, "参数 2: 期望的结果号码。"},
    {11019, "期望的变量名: 参数 1"},
    {11020, "期望的变量名: 参数 2"},
    {11021, "参数 2: 报告选项数组没有第 %d 个元素。"},
    {11027, "两个伸展峰必须被指定或必须为空。"},
    {11028, "错误"},
    {11029, "参数 1: 期望的文件名。"},
    {11030, "参数 2: 期望的色谱图"},
    {11031, "无法创建文件。"},
    {11032, "参数 4: 期望的色谱图"},
    {11033, "参数 3: 期望的色谱图"},
    {11046, "期望将描述字符用作参数 2"},
    {11047, "期望将电荷数值用作参数 4"},
    {11048, "期望将电荷数值用作参数 5"},
    {11049, "Sorvex文件不存在。"},
    {11050, "Sorvex文件错误"},
    {11054, "选择 SVX 文件"},
    {11056, "数据集 (*.svx)|*.svx|所有文件 (*.*)|*.*|"},
    {11059, "必须指定Sorvex文件。"},
    {11062, "文件不存在"},
    {11064, "文件输入/输出失败"},
    {11076, "没有为操作员类型指定操作符"},
    {11077, "QUILLET.DLL 中内存分配失败 (定位器 %d)"},
    {11078, "色谱图标签"},
};
}  // namespace

std::span<const platform::StringResource> SimplifiedChineseStrings() { return kStrings; }

}  // namespace quillet::resources
