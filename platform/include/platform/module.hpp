#pragma once
// Module handles and their resources. A module (the host executable, the
// plug-in) is named by its load address; the resources a module carries are
// registered by the module itself when it is loaded, one string table per
// language. Which language is delivered is a process setting, English by
// default.
#include <string>
#include <string_view>

#include "hostapi/win_types.hpp"
#include "platform/export.hpp"

namespace platform {

struct StringResource {
  UINT id;
  const char* text;  // UTF-8
};

// The module that holds `addressInModule` (a function or object of it).
PLATFORM_API HINSTANCE ModuleHandleOf(const void* addressInModule);
// The file the module was loaded from, or an empty string.
PLATFORM_API std::string ModuleFileName(HINSTANCE module);

// Makes `table` (`count` entries, kept by the caller for the module's
// lifetime) the string table of `module` for `language` ("en", "zh-CN").
PLATFORM_API void RegisterStringTable(HINSTANCE module, std::string_view language,
                                      const StringResource* table, std::size_t count);
PLATFORM_API void UnregisterStringTables(HINSTANCE module);

// "en" unless set otherwise; a language without a table of its own falls
// back to English.
PLATFORM_API void SetResourceLanguage(std::string_view language);
PLATFORM_API std::string ResourceLanguage();

// While it lives, resources are found in `language`; then in the language
// it found, however the scope is left.
class ScopedResourceLanguage {
 public:
  explicit ScopedResourceLanguage(std::string_view language) : previous_(ResourceLanguage()) {
    SetResourceLanguage(language);
  }
  ~ScopedResourceLanguage() { SetResourceLanguage(previous_); }
  ScopedResourceLanguage(const ScopedResourceLanguage&) = delete;
  ScopedResourceLanguage& operator=(const ScopedResourceLanguage&) = delete;

 private:
  std::string previous_;
};

// The text of string `id` of `module` in the current language, or null when
// the module has no such string.
PLATFORM_API const char* FindString(HINSTANCE module, UINT id);

}  // namespace platform

extern "C" {
// Copies string `id` into `buffer` (at most size - 1 bytes, cut on a
// character boundary, always terminated); gives the bytes copied, 0 when
// there is no such string.
PLATFORM_API int LoadStringA(HINSTANCE module, UINT id, char* buffer, int size);
// The same as UTF-16 code units.
PLATFORM_API int LoadStringW(HINSTANCE module, UINT id, OLECHAR* buffer, int size);
}
