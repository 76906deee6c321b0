// Both languages of each option dialog template share ids, kinds, places,
// sizes, flags and access keys; only texts and font differ.
#include <gtest/gtest.h>

#include <string>

#include "platform/dialog_resources.hpp"
#include "resources/dialog_templates.hpp"

namespace {

void ExpectSameLayout(const platform::DialogResource& en, const platform::DialogResource& zh) {
  EXPECT_EQ(en.id, zh.id);
  EXPECT_EQ(std::string(en.fontName), "MS Sans Serif");
  EXPECT_EQ(en.fontPoints, 8);
  EXPECT_EQ(std::string(zh.fontName), "SimSun");
  EXPECT_EQ(zh.fontPoints, 9);
  EXPECT_EQ(en.x, zh.x);
  EXPECT_EQ(en.y, zh.y);
  EXPECT_EQ(en.width, zh.width);
  EXPECT_EQ(en.height, zh.height);
  EXPECT_EQ(en.style, zh.style);
  ASSERT_EQ(en.controlCount, zh.controlCount);
  for (std::size_t i = 0; i < en.controlCount; ++i) {
    const platform::DialogControlResource& a = en.controls[i];
    const platform::DialogControlResource& b = zh.controls[i];
    SCOPED_TRACE(std::to_string(en.id) + " control " + std::to_string(i) + " \"" + a.text + "\"");
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.flags, b.flags);
    EXPECT_EQ(platform::AccessKey(a.text), platform::AccessKey(b.text));
    EXPECT_EQ(std::string(a.text).empty(), std::string(b.text).empty());
  }
}

TEST(OptionDialogTemplates, BothLanguagesShareTheLayoutAndAccessKeys) {
  ExpectSameLayout(quillet::resources::EnglishPeakAlignmentDialog(),
                   quillet::resources::SimplifiedChinesePeakAlignmentDialog());
  ExpectSameLayout(quillet::resources::EnglishReportDialog(), quillet::resources::SimplifiedChineseReportDialog());
}

TEST(OptionDialogTemplates, EveryAccessKeyIsUsedOncePerDialog) {
  for (const platform::DialogResource* d :
       {&quillet::resources::EnglishPeakAlignmentDialog(), &quillet::resources::SimplifiedChinesePeakAlignmentDialog(),
        &quillet::resources::EnglishReportDialog(), &quillet::resources::SimplifiedChineseReportDialog()}) {
    std::string keys;
    for (std::size_t i = 0; i < d->controlCount; ++i) {
      const char key = platform::AccessKey(d->controls[i].text);
      if (key == 0) continue;
      EXPECT_EQ(keys.find(key), std::string::npos) << d->id << " key " << key;
      keys += key;
    }
  }
}

}  // namespace
