// The English and the Simplified Chinese string tables, both made from the
// one message table.
#include "resources/string_tables.hpp"

namespace quillet::resources {
namespace {

constexpr platform::StringResource kEnglishStrings[] = {
#define QUILLET_MESSAGE(name, number, english, chinese) {number, english},
#include "resources/message_table.inc"
#undef QUILLET_MESSAGE
};

constexpr platform::StringResource kChineseStrings[] = {
#define QUILLET_MESSAGE(name, number, english, chinese) {number, chinese},
#include "resources/message_table.inc"
#undef QUILLET_MESSAGE
};

}  // namespace

std::span<const platform::StringResource> EnglishStrings() { return kEnglishStrings; }
std::span<const platform::StringResource> SimplifiedChineseStrings() { return kChineseStrings; }

}  // namespace quillet::resources
