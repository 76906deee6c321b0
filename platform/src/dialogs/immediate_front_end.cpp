/*
 * Answers dialogs without a user: RunModal presses OK or Cancel at once, and message boxes get
 * their first button. The boxes that AnswerMessageBox collects during the OK click become the
 * notes on why the dialog refused to close.
 */
#include <ostream>

#include "platform/dialog_calls.hpp"
#include "platform/dialog_front_ends.hpp"
#include "platform/dialog_window.hpp"

namespace platform {

ImmediateFrontEnd::ImmediateFrontEnd(Press press, std::ostream& notes, std::string prefix, std::string announce)
    : press_(press), notes_(notes), prefix_(std::move(prefix)), announce_(std::move(announce)) {}

void ImmediateFrontEnd::RunModal(DialogWindow& dialog) {
  if (!announce_.empty()) {
    notes_ << prefix_ << announce_ << '\n';
    notes_.flush();
    // Emptied so that the announcement is written before the first dialog only.
    announce_.clear();
  }
  if (press_ == Press::Cancel) {
    dialog.Click(IDCANCEL);
    return;
  }
  // Boxes from earlier dialogs must not be reported as this one's reasons.
  shown_.clear();
  dialog.Click(IDOK);
  if (dialog.ended()) return;
  // OK was refused: say what the dialog said, then give up with Cancel.
  const std::string who = prefix_ + "dialog " + std::to_string(dialog.templateId()) + " \"" + dialog.caption() + "\"";
  if (shown_.empty()) notes_ << who << " refused OK\n";
  for (const MessageBoxRequest& box : shown_) notes_ << who << " refused OK: " << box.caption << ": " << box.text << '\n';
  notes_ << who << " closed with Cancel\n";
  notes_.flush();
  dialog.Click(IDCANCEL);
}

int ImmediateFrontEnd::AnswerMessageBox(const MessageBoxRequest& request) {
  shown_.push_back(request);
  const std::vector<int> buttons = MessageBoxButtons(request.buttons);
  return buttons.empty() ? IDOK : buttons.front();
}

// No answer counts as a cancelled file dialog.
std::optional<std::string> ImmediateFrontEnd::AnswerOpenFile(const OpenFileRequest&) { return std::nullopt; }

}  // namespace platform
