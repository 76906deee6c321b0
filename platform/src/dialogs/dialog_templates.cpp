/*
 * Keeps the dialog templates of the loaded modules and finds them by module, language and id, and
 * also reads the "&" marks in control texts. Only pointers are stored, so a registered template
 * must stay alive until UnregisterDialogTemplates has run for its module.
 */
#include <cctype>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/dialog_resources.hpp"
#include "platform/module.hpp"

namespace platform {
namespace {

using Key = std::tuple<HINSTANCE, std::string, UINT>;  // module, language, template id

std::map<Key, const DialogResource*>& Templates() {
  static auto* templates = new std::map<Key, const DialogResource*>;  // outlives every module's destructors
  return *templates;
}

const DialogResource* Lookup(HINSTANCE module, const std::string& language, UINT id) {
  auto& all = Templates();
  auto it = all.find(Key{module, language, id});
  return it == all.end() ? nullptr : it->second;
}

}  // namespace

void RegisterDialogTemplate(HINSTANCE module, std::string_view language, const DialogResource& resource) {
  // A second template with the same module, language and id takes the place of the first.
  Templates()[Key{module, std::string(language), resource.id}] = &resource;
}

void UnregisterDialogTemplates(HINSTANCE module) {
  auto& all = Templates();
  for (auto it = all.begin(); it != all.end();) {
    if (std::get<0>(it->first) == module)
      it = all.erase(it);
    else
      ++it;
  }
}

const DialogResource* FindDialogTemplate(HINSTANCE module, UINT id) {
  const std::string language = ResourceLanguage();
  if (const DialogResource* found = Lookup(module, language, id)) return found;
  // English is the fallback for a template missing in the current language; when that is already
  // English there is nothing more to try.
  return language == "en" ? nullptr : Lookup(module, "en", id);
}

// "Save && E&xit" becomes "Save & Exit". A single "&" at the end vanishes.
std::string ShownText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') {
        shown += '&';
        ++i;
      }
      continue;
    }
    shown += text[i];
  }
  return shown;
}

// "E&xit" gives 'X'. Only the first single mark counts, and a marked character outside ASCII gives
// zero, as it does not fit in one char.
char AccessKey(std::string_view text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    const unsigned char key = static_cast<unsigned char>(text[i + 1]);
    return key < 0x80 ? static_cast<char>(std::toupper(key)) : '\0';
  }
  return '\0';
}

}  // namespace platform
