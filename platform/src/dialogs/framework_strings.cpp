/*
 * Serves the framework's texts by id from an English and a Simplified Chinese table. The first
 * call of FrameworkString registers both, once, under the module that holds this code; the lookup
 * follows.
 */
#include "dialogs/framework_strings.hpp"

#include "platform/dialog_framework.hpp"
#include "platform/module.hpp"

namespace platform::framework {
namespace {

constexpr StringResource kEnglish[] = {
    {AFX_IDP_PARSE_NUMBER, "Enter a number."},
    {AFX_IDP_PARSE_RANGE, "Enter a number from %1 to %2."},
};
constexpr StringResource kSimplifiedChinese[] = {
    {AFX_IDP_PARSE_NUMBER, "请输入一个数字。"},
    {AFX_IDP_PARSE_RANGE, "请输入 %1 到 %2 之间的数字。"},
};

HINSTANCE FrameworkModule() {
  static const HINSTANCE module = [] {
    const HINSTANCE self = ModuleHandleOf(reinterpret_cast<const void*>(&FrameworkString));
    RegisterStringTable(self, "en", kEnglish, std::size(kEnglish));
    RegisterStringTable(self, "zh-CN", kSimplifiedChinese, std::size(kSimplifiedChinese));
    return self;
  }();
  return module;
}

}  // namespace

std::string FrameworkString(UINT id) {
  const char* text = FindString(FrameworkModule(), id);
  // A std::string cannot be built from null, so an id without a text gives an empty one.
  return text != nullptr ? text : "";
}

}  // namespace platform::framework
