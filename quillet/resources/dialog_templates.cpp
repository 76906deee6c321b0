#include "resources/dialog_templates.hpp"

#include "resources/string_tables.hpp"

namespace quillet {

void RegisterDialogTemplates(HINSTANCE module) {
  platform::RegisterDialogTemplate(module, resources::kEnglish, resources::EnglishRunOptionsTemplate());
  platform::RegisterDialogTemplate(module, resources::kSimplifiedChinese,
                                   resources::SimplifiedChineseRunOptionsTemplate());
}

}  // namespace quillet
