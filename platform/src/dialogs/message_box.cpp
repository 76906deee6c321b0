#include <algorithm>

#include "platform/dialog_calls.hpp"
#include "platform/dialog_front_end.hpp"
#include "platform/fault_sites.hpp"
#include "platform/faults.hpp"
#include "dialogs/front_end_to_ask.hpp"

extern "C" int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
  const std::vector<int> buttons = platform::MessageBoxButtons(type);
  // 0 is the system's answer when a box cannot be shown.
  if (buttons.empty() || platform::faults::Enter(platform::faults::Site::MessageBoxA)) return 0;
  const platform::MessageBoxRequest request{owner, text != nullptr ? text : "",
                                            caption != nullptr ? caption : "Error", type & MB_TYPEMASK,
                                            type & MB_ICONMASK};
  const int answer = platform::FrontEndToAsk().AnswerMessageBox(request);
  // An answer the box does not offer counts as its first button.
  return std::find(buttons.begin(), buttons.end(), answer) != buttons.end() ? answer : buttons.front();
}
