#pragma once
// The plug-in's string tables, one per delivered language, and their
// registration for the plug-in's module.
#include <span>

#include "hostapi/win_types.hpp"
#include "platform/module.hpp"

namespace quillet::resources {

inline constexpr const char* kEnglish = "en";
inline constexpr const char* kSimplifiedChinese = "zh-CN";

std::span<const platform::StringResource> EnglishStrings();
std::span<const platform::StringResource> SimplifiedChineseStrings();

}  // namespace quillet::resources

namespace quillet {
// Gives `module` every string table of the plug-in.
void RegisterStringTables(HINSTANCE module);
}  // namespace quillet
