/*
 * Registers the English and the Simplified Chinese strings for one module, each table under the
 * language tag it belongs to.
 */
#include "resources/string_tables.hpp"

namespace quillet {

void RegisterStringTables(HINSTANCE module) {
  const auto english = resources::EnglishStrings();
  const auto chinese = resources::SimplifiedChineseStrings();
  platform::RegisterStringTable(module, resources::kEnglish, english.data(), english.size());
  platform::RegisterStringTable(module, resources::kSimplifiedChinese, chinese.data(), chinese.size());
}

}  // namespace quillet
