#include "resources/dialog_templates.hpp"

#include "resources/string_tables.hpp"

namespace quillet {

void RegisterOptionDialogTemplates(HINSTANCE module) {
  platform::RegisterDialogTemplate(module, resources::kEnglish, resources::EnglishPeakAlignmentDialog());
  platform::RegisterDialogTemplate(module, resources::kSimplifiedChinese,
                                   resources::SimplifiedChinesePeakAlignmentDialog());
  platform::RegisterDialogTemplate(module, resources::kEnglish, resources::EnglishReportDialog());
  platform::RegisterDialogTemplate(module, resources::kSimplifiedChinese, resources::SimplifiedChineseReportDialog());
}

}  // namespace quillet
