#pragma once
// The plug-in's dialog templates, one set per delivered language (the same
// ids, places and sizes; the texts and font differ), and their registration
// for the plug-in's module.
#include "hostapi/win_types.hpp"
#include "platform/dialog_resources.hpp"

namespace quillet::resources {

const platform::DialogResource& EnglishRunOptionsTemplate();
const platform::DialogResource& SimplifiedChineseRunOptionsTemplate();
const platform::DialogResource& EnglishPeakAlignmentDialog();
const platform::DialogResource& SimplifiedChinesePeakAlignmentDialog();
const platform::DialogResource& EnglishReportDialog();
const platform::DialogResource& SimplifiedChineseReportDialog();

}  // namespace quillet::resources

namespace quillet {
// Gives `module` every dialog template of the plug-in.
void RegisterDialogTemplates(HINSTANCE module);
}  // namespace quillet
