#pragma once
// The template of the small dialog the dialog runtime is tried on, one of
// every control kind: the runtime's tests (test_dialog.hpp) and the
// dialog-script fuzzer (fuzz/dialog_script_fuzzer.cpp) both build from it.
//
// Template 900 "Sample": check box 10 "&Keep", radios 20 "&Near" and 21
// "&Far" (one group), edit boxes 30 and 31 (both scrolling sideways), a
// label and a group box nobody addresses, push buttons 40 "&Ask" and 41
// "&Open...", OK and Cancel.
#include "platform/dialog_resources.hpp"

namespace dialog_test {

inline constexpr UINT kSampleTemplate = 900;

// In MS Sans Serif 8, and with the caption "样例" in SimSun 9.
extern const platform::DialogResource kSampleEnglish;
extern const platform::DialogResource kSampleChinese;

}  // namespace dialog_test
