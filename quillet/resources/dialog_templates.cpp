/*
 * Hands the platform layer three dialogs, each as an English and a Simplified Chinese template,
 * under the caller's module and the language tag; a further dialog needs a call for both
 * languages, or one goes without it.
 */
#include "resources/dialog_templates.hpp"

#include "resources/string_tables.hpp"

namespace quillet {

void RegisterDialogTemplates(HINSTANCE module) {
  using namespace resources;
  platform::RegisterDialogTemplate(module, kEnglish, EnglishRunOptionsTemplate());
  platform::RegisterDialogTemplate(module, kSimplifiedChinese, SimplifiedChineseRunOptionsTemplate());
  platform::RegisterDialogTemplate(module, kEnglish, EnglishPeakAlignmentDialog());
  platform::RegisterDialogTemplate(module, kSimplifiedChinese, SimplifiedChinesePeakAlignmentDialog());
  platform::RegisterDialogTemplate(module, kEnglish, EnglishReportDialog());
  platform::RegisterDialogTemplate(module, kSimplifiedChinese, SimplifiedChineseReportDialog());
}

}  // namespace quillet
