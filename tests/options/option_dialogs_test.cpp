// What the three option dialogs have in common, one row per dialog: each
// is owned by the processor's window and centred over it, speaks both
// delivered languages, and its Help button opens Quillet's help file at the
// dialog's own context.
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>

#include "dialog_fixture.hpp"
#include "host/pellimar_hooks.hpp"
#include "host/processor.hpp"
#include "platform/module.hpp"

namespace options_test {
namespace {

struct OptionDialog {
  const char* name;
  const char* command;     // shows the dialog with every position left out
  std::size_t parameters;  // of the command
  int helpButton;
  std::uintptr_t helpContext;
  const char* englishCaption;
  const char* chineseCaption;
};

void PrintTo(const OptionDialog& d, std::ostream* os) { *os << d.name; }

const OptionDialog kDialogs[] = {
    {"RunOptions", "LCMSSetRunOptions", 13, 560, 256, "Run Options", "运行选项"},
    {"PrintOptions", "LCMSSetRptOptions", 3, 850, 512, "Print Options", "打印选项"},
    {"PeakAlignment", "LCMSSetPkAlign", 7, 660, 768, "Peak Alignment", "峰分配"},
};

class OptionDialogTest : public DialogTest, public ::testing::WithParamInterface<OptionDialog> {
 protected:
  hostapi::Status Show() { return CallAt(GetParam().command, GetParam().parameters, {}); }
};

TEST_P(OptionDialogTest, IsOwnedByTheProcessorsWindowAndCentredOverIt) {
  Observer observer;
  const platform::ScopedDialogFrontEnd answering(&observer);
  ASSERT_EQ(Show(), hostapi::kOk);
  EXPECT_EQ(observer.owner, host::kDefaultOwnerWindow);
  const RECT& owner = host::kOwnerWindowRect;
  // Within a pixel: an odd width has no whole-pixel middle.
  EXPECT_LE(std::abs((observer.rect.left + observer.rect.right) - (owner.left + owner.right)), 2);
  EXPECT_LE(std::abs((observer.rect.top + observer.rect.bottom) - (owner.top + owner.bottom)), 2);
  EXPECT_GT(observer.rect.right - observer.rect.left, 0);
}

TEST_P(OptionDialogTest, SpeaksBothLanguages) {
  Observer observer;
  observer.helpButton = GetParam().helpButton;
  const platform::ScopedDialogFrontEnd answering(&observer);
  ASSERT_EQ(Show(), hostapi::kOk);
  EXPECT_EQ(observer.caption, GetParam().englishCaption);
  EXPECT_EQ(observer.font, "MS Sans Serif");
  EXPECT_EQ(observer.fontPoints, 8);
  EXPECT_EQ(observer.helpText, "&Help");

  const platform::ScopedResourceLanguage chinese("zh-CN");
  ASSERT_EQ(Show(), hostapi::kOk);
  EXPECT_EQ(observer.caption, GetParam().chineseCaption);
  EXPECT_EQ(observer.font, "SimSun");
  EXPECT_EQ(observer.fontPoints, 9);
  EXPECT_EQ(observer.helpText, "帮助(&H)");
}

TEST_P(OptionDialogTest, HelpOpensTheDialogsContextInTheHelpFile) {
  SetTextVar("_HELPPATH$", "/opt/help/");
  pellimar::ClearHelpRequests();
  Script("press " + std::to_string(GetParam().helpButton) + "\npress Cancel\n");
  ASSERT_EQ(Show(), hostapi::kOk);
  ExpectScriptPlayed();
  const auto requests = pellimar::HelpRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].file, "/opt/help/QUILLET.HLP");
  EXPECT_EQ(requests[0].command, HELP_CONTEXT);
  EXPECT_EQ(requests[0].data, GetParam().helpContext);
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, OptionDialogTest, ::testing::ValuesIn(kDialogs),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace options_test
