// Data exchange between a dialog's members and its controls, with the
// framework's checks.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

#include "dialogs/framework_strings.hpp"
#include "platform/dialog_framework.hpp"

namespace {

// The result is a view into the caller's text, which must outlive it.
std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// The whole text as a finite number; one leading "+" is allowed.
bool ReadNumber(std::string_view text, double& value) {
  // std::from_chars takes no leading "+", so one is removed here. " +5 " gives 5 and "+-5" gives
  // -5, while "++5" is refused.
  text = Trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return false;
  double parsed = 0.0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // Stopping early is a failure, so "12x" is refused. The finite check is needed because
  // from_chars also reads "inf" and "nan". On failure `value` keeps what it had.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

// Follows the steps of ReadNumber for whole numbers: "12.5" stops at the point and is refused, and
// a number too large for int is reported through ec.
bool ReadWhole(std::string_view text, int& value) {
  text = Trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return false;
  int parsed = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

// The shortest text that reads back as `value`: 0, 99, 1000, 0.5.
std::string Shortest(double value) {
  // The longest shortest form of a double has 24 characters, so the conversion cannot run out of
  // room.
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string RangeMessage(const std::string& minimum, const std::string& maximum) {
  std::string text = platform::framework::FrameworkString(AFX_IDP_PARSE_RANGE);
  // Replaces the first "%1" and then the first "%2" of the framework's text, for example by "0"
  // and "99". A mark that the text lacks is passed over.
  for (const auto& [mark, value] : {std::pair<std::string, std::string>{"%1", minimum}, {"%2", maximum}}) {
    const std::size_t at = text.find(mark);
    if (at != std::string::npos) text.replace(at, mark.size(), value);
  }
  return text;
}

platform::DialogControl* Item(CDataExchange* dx, int id) { return dx->m_pDlgWnd->GetDlgItem(id); }

}  // namespace

CDataExchange::CDataExchange(CDialog& dialog, bool saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(&dialog) {}

// Only the first failure of an exchange is shown. The flag is set before the message box, and the
// DDX and DDV functions return at once when they see it, so one bad entry does not bring a row of
// messages.
void CDataExchange::Fail(const std::string& message) {
  if (failed_) return;
  failed_ = true;
  m_pDlgWnd->MessageBox(message.c_str(), nullptr, MB_OK | MB_ICONWARNING);
  if (lastEdit_ != -1) m_pDlgWnd->GotoDlgCtrl(lastEdit_);
}

// When filling the dialog, the number is written with 15 significant digits, so 0.1 shows as
// "0.1". A value that needs more digits comes back slightly changed when it is saved.
void DDX_Text(CDataExchange* dx, int id, double& value) {
  if (dx->failed()) return;
  dx->PrepareEditCtrl(id);
  platform::DialogControl* box = Item(dx, id);
  if (box == nullptr) return;
  if (!dx->m_bSaveAndValidate) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", std::numeric_limits<double>::digits10, value);
    box->SetText(text);
    return;
  }
  // ReadNumber writes to `value` only on success, so a rejected entry leaves the member as it was.
  if (!ReadNumber(box->text(), value)) dx->Fail(platform::framework::FrameworkString(AFX_IDP_PARSE_NUMBER));
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
  if (dx->failed()) return;
  dx->PrepareEditCtrl(id);
  platform::DialogControl* box = Item(dx, id);
  if (box == nullptr) return;
  if (!dx->m_bSaveAndValidate) {
    box->SetText(std::to_string(value));
    return;
  }
  if (!ReadWhole(box->text(), value)) dx->Fail(platform::framework::FrameworkString(AFX_IDP_PARSE_NUMBER));
}

// Any text is accepted, so this overload never fails an exchange itself.
void DDX_Text(CDataExchange* dx, int id, std::string& value) {
  if (dx->failed()) return;
  dx->PrepareEditCtrl(id);
  platform::DialogControl* box = Item(dx, id);
  if (box == nullptr) return;
  if (dx->m_bSaveAndValidate)
    value = box->text();
  else
    box->SetText(value);
}

// Unlike the text overloads it does not call PrepareEditCtrl, as a check box has no text to go
// back to.
void DDX_Check(CDataExchange* dx, int id, int& value) {
  if (dx->failed()) return;
  platform::DialogControl* button = Item(dx, id);
  if (button == nullptr) return;
  if (dx->m_bSaveAndValidate)
    value = button->checked() ? 1 : 0;
  else
    button->SetChecked(value != 0);
}

// Both limits are allowed values. Call it right after the DDX_Text of the same box: Fail returns
// the focus to lastEdit_, and another edit control prepared in between would get it instead. The
// member already holds the new value when the range check fails.
void DDV_MinMaxDouble(CDataExchange* dx, double value, double minimum, double maximum) {
  if (dx->failed() || !dx->m_bSaveAndValidate) return;
  if (value < minimum || value > maximum) dx->Fail(RangeMessage(Shortest(minimum), Shortest(maximum)));
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int minimum, int maximum) {
  if (dx->failed() || !dx->m_bSaveAndValidate) return;
  if (value < minimum || value > maximum) dx->Fail(RangeMessage(std::to_string(minimum), std::to_string(maximum)));
}
