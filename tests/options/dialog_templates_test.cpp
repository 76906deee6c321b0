// Both languages of each option dialog template share ids, kinds, places,
// sizes, flags and access keys; only texts and font differ.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialog_resources.hpp"
#include "resources/dialog_templates.hpp"

namespace {

struct TemplatePair {
  const platform::DialogResource& english;
  const platform::DialogResource& chinese;
};

std::vector<TemplatePair> AllTemplates() {
  using namespace quillet::resources;
  return {{EnglishRunOptionsTemplate(), SimplifiedChineseRunOptionsTemplate()},
          {EnglishPeakAlignmentDialog(), SimplifiedChinesePeakAlignmentDialog()},
          {EnglishReportDialog(), SimplifiedChineseReportDialog()}};
}

// The texts of the two sets are written separately: a control whose access
// key differs between them would answer another Alt key in each language.
TEST(OptionDialogTemplates, BothLanguagesGiveEachControlTheSameAccessKeyAndTheirOwnFont) {
  for (const TemplatePair& pair : AllTemplates()) {
    const platform::DialogResource& en = pair.english;
    const platform::DialogResource& zh = pair.chinese;
    EXPECT_EQ(std::string(en.fontName), "MS Sans Serif");
    EXPECT_EQ(en.fontPoints, 8);
    EXPECT_EQ(std::string(zh.fontName), "SimSun");
    EXPECT_EQ(zh.fontPoints, 9);
    ASSERT_EQ(en.controlCount, zh.controlCount);
    for (std::size_t i = 0; i < en.controlCount; ++i) {
      const platform::DialogControlResource& a = en.controls[i];
      const platform::DialogControlResource& b = zh.controls[i];
      SCOPED_TRACE(std::to_string(en.id) + " control " + std::to_string(i) + " \"" + a.text + "\"");
      EXPECT_EQ(platform::AccessKey(a.text), platform::AccessKey(b.text));
      EXPECT_EQ(std::string(a.text).empty(), std::string(b.text).empty());
    }
  }
}

// Where the Chinese set places a control differently, only that control moves.
TEST(OptionDialogTemplates, TheChineseSetMovesOnlyItsThreeControls) {
  std::vector<std::string> moved;
  for (const TemplatePair& pair : AllTemplates()) {
    for (std::size_t i = 0; i < pair.english.controlCount; ++i) {
      const platform::DialogControlResource& a = pair.english.controls[i];
      const platform::DialogControlResource& b = pair.chinese.controls[i];
      if (a.x != b.x || a.y != b.y || a.width != b.width || a.height != b.height) {
        moved.push_back(std::to_string(pair.english.id) + ":" + std::to_string(i) + " " + std::to_string(b.x) + "," +
                        std::to_string(b.y) + " " + std::to_string(b.width) + "x" + std::to_string(b.height));
      }
    }
  }
  EXPECT_EQ(moved, (std::vector<std::string>{"104:17 148,95 122x10", "104:19 240,107 45x15", "101:6 98,34 28x8"}));
}

TEST(OptionDialogTemplates, EveryAccessKeyIsUsedOncePerDialog) {
  for (const TemplatePair& pair : AllTemplates()) {
    for (const platform::DialogResource* d : {&pair.english, &pair.chinese}) {
      std::string keys;
      for (std::size_t i = 0; i < d->controlCount; ++i) {
        const char key = platform::AccessKey(d->controls[i].text);
        if (key == 0) continue;
        EXPECT_EQ(keys.find(key), std::string::npos) << d->id << " key " << key;
        keys += key;
      }
    }
  }
}

}  // namespace
