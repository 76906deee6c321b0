/*
 * Keeps the string tables that modules register, by module and language, and loads strings from
 * them as UTF-8 or UTF-16. FindString tries the current language first and then English, and both
 * loaders build on it. The tables and the language live in one process-wide object that is created
 * on first use and never destroyed.
 */
#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "platform/module.hpp"
#include "resources/utf.hpp"

namespace platform {
namespace {

// Borrows the module's array without copying it, so the array must stay valid until the table is
// unregistered or replaced.
struct Table {
  const StringResource* entries;
  std::size_t count;
};

struct Tables {
  // (module, language) -> table
  std::map<std::pair<HINSTANCE, std::string>, Table, std::less<>> byModule;
  std::string language = "en";
};

Tables& tables() {
  static Tables* t = new Tables;  // outlives every module's static destructors
  return *t;
}

const char* Lookup(const Table& table, UINT id) {
  for (std::size_t i = 0; i < table.count; ++i)
    if (table.entries[i].id == id) return table.entries[i].text;
  return nullptr;
}

const Table* TableFor(HINSTANCE module, const std::string& language) {
  auto& by = tables().byModule;
  auto it = by.find(std::make_pair(module, language));
  return it == by.end() ? nullptr : &it->second;
}

}  // namespace

void RegisterStringTable(HINSTANCE module, std::string_view language, const StringResource* table,
                         std::size_t count) {
  // Registering the same module and language again replaces the earlier table.
  tables().byModule[std::make_pair(module, std::string(language))] = Table{table, count};
}

void UnregisterStringTables(HINSTANCE module) {
  auto& by = tables().byModule;
  for (auto it = by.begin(); it != by.end();) {
    // erase gives the next position, so the iterator advances by itself only when nothing was
    // removed.
    if (it->first.first == module)
      it = by.erase(it);
    else
      ++it;
  }
}

void SetResourceLanguage(std::string_view language) { tables().language = std::string(language); }

std::string ResourceLanguage() { return tables().language; }

const char* FindString(HINSTANCE module, UINT id) {
  const std::string& language = tables().language;
  if (const Table* t = TableFor(module, language)) {
    // The fallback works string by string: an id absent from the current language's table is still
    // looked up in English.
    if (const char* s = Lookup(*t, id)) return s;
  }
  if (language != "en") {
    if (const Table* t = TableFor(module, "en")) return Lookup(*t, id);
  }
  return nullptr;
}

}  // namespace platform

extern "C" {

int LoadStringA(HINSTANCE module, UINT id, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  const char* text = platform::FindString(module, id);
  if (text == nullptr) {
    buffer[0] = '\0';
    return 0;
  }
  // The limit leaves a byte for the zero, and the cut never splits a UTF-8 character.
  const std::size_t n = platform::utf8::FittingPrefix(text, static_cast<std::size_t>(size) - 1);
  std::copy(text, text + n, buffer);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

int LoadStringW(HINSTANCE module, UINT id, OLECHAR* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  const char* text = platform::FindString(module, id);
  if (text == nullptr) {
    buffer[0] = 0;
    return 0;
  }
  const std::u16string wide = platform::utf8::ToUtf16(text);
  // Here size counts UTF-16 units, not bytes, with one unit kept for the zero.
  std::size_t n = std::min(wide.size(), static_cast<std::size_t>(size) - 1);
  // Never end on the first half of a surrogate pair.
  if (n > 0 && n < wide.size() && wide[n - 1] >= 0xD800 && wide[n - 1] < 0xDC00) --n;
  std::copy(wide.begin(), wide.begin() + static_cast<std::ptrdiff_t>(n), buffer);
  buffer[n] = 0;
  return static_cast<int>(n);
}

}  // extern "C"
