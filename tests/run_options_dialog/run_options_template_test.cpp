// Template 104 in both languages: the same controls in the same places,
// apart from the two the Chinese texts need larger, each text keeping its
// access key; and the dialog opens in the language asked for.
#include "dialog_fixture.hpp"

#include <cstring>

#include "platform/dialog_resources.hpp"
#include "platform/module.hpp"

namespace dialog_test {
namespace {

// The templates the loaded plug-in registered for its module.
class RunOptionsTemplate : public RunDialogTest {
 protected:
  // The language is switched for the lookup alone, yet the reference is used after that scope has
  // ended, so a test can hold the English and the Chinese template side by side.
  const platform::DialogResource& Template(const char* language) {
    const platform::ScopedResourceLanguage inLanguage(language);
    // The module is found from the address of the plug-in's entry function, so the search covers
    // the plug-in's own templates.
    const HINSTANCE module = platform::ModuleHandleOf(reinterpret_cast<const void*>(plugin().entry()));
    const platform::DialogResource* found = platform::FindDialogTemplate(module, 104);
    EXPECT_NE(found, nullptr);
    return *found;
  }
};

TEST_F(RunOptionsTemplate, BothLanguagesHaveTheSameControlsPlacesAndAccessKeys) {
  const platform::DialogResource& en = Template("en");
  const platform::DialogResource& zh = Template("zh-CN");
  EXPECT_EQ(en.id, 104u);
  EXPECT_EQ(zh.id, 104u);
  EXPECT_STREQ(en.caption, "Run Options");
  EXPECT_STREQ(zh.caption, "运行选项");
  EXPECT_EQ(en.width, 288);
  EXPECT_EQ(en.height, 151);
  EXPECT_EQ(en.x, 46);
  EXPECT_EQ(en.y, 20);
  EXPECT_STREQ(en.fontName, "MS Sans Serif");
  EXPECT_EQ(en.fontPoints, 8);
  EXPECT_STREQ(zh.fontName, "SimSun");
  EXPECT_EQ(zh.fontPoints, 9);
  // The Chinese frame is compared with the English one, so the numbers above pin both; only
  // caption and font have values of their own.
  EXPECT_EQ(std::make_tuple(zh.x, zh.y, zh.width, zh.height), std::make_tuple(en.x, en.y, en.width, en.height));
  ASSERT_EQ(en.controlCount, 23u);
  // This must stop the test on a mismatch, because the loop indexes both arrays up to the English
  // count.
  ASSERT_EQ(zh.controlCount, en.controlCount);
  // Controls are paired by index, so their order in the two templates must agree as well.
  for (std::size_t i = 0; i < en.controlCount; ++i) {
    const platform::DialogControlResource& e = en.controls[i];
    const platform::DialogControlResource& z = zh.controls[i];
    SCOPED_TRACE(e.text);
    EXPECT_EQ(z.id, e.id);
    EXPECT_EQ(z.kind, e.kind);
    EXPECT_EQ(z.flags, e.flags);
    EXPECT_EQ(std::make_tuple(z.x, z.y), std::make_tuple(e.x, e.y));
    // Only the size may differ for 530 and 550; their id, kind, flags and position have already
    // been compared above.
    if (e.id == 530) {
      EXPECT_EQ(std::make_tuple(z.width, z.height), std::make_tuple(short{122}, short{10}));
    } else if (e.id == 550) {
      EXPECT_EQ(std::make_tuple(z.width, z.height), std::make_tuple(short{45}, short{15}));
    } else {
      EXPECT_EQ(std::make_tuple(z.width, z.height), std::make_tuple(e.width, e.height));
    }
    // For 550 the Chinese text is "浏览(&B)...", so the English text must give B too.
    EXPECT_EQ(platform::AccessKey(z.text), platform::AccessKey(e.text));
  }
}

TEST_F(RunOptionsTemplate, EditBoxesScrollSideways) {
  const platform::DialogResource& en = Template("en");
  int boxes = 0;
  for (std::size_t i = 0; i < en.controlCount; ++i) {
    if (en.controls[i].kind != platform::ControlKind::EditBox) continue;
    ++boxes;
    EXPECT_NE(en.controls[i].flags & platform::control_flags::kHorizontalScroll, 0u) << en.controls[i].id;
  }
  // The count keeps the loop from passing without having met an edit box.
  EXPECT_EQ(boxes, 3);
}

class ChineseDialogTest : public RunDialogTest {};

TEST_F(ChineseDialogTest, OpensInChineseWithChineseMessages) {
  const platform::ScopedResourceLanguage chinese("zh-CN");
  // The first OK is refused over the missing file, the second over 120, which lies outside 0 to
  // 99. The dialog stays open after each refusal, so Cancel has to end it.
  ShowWithScript(
      "expect text 530 \"使用文件运行Sorvex(&U)：\"\nexpect text 550 \"浏览(&B)...\"\n"
      "click 530\npress OK\nmessage OK\nexpect message \"Sorvex文件错误\" \"必须指定Sorvex文件。\"\n"
      "type 510 \"120\"\nclick 530\npress OK\nmessage OK\nexpect message \"运行选项\" \"请输入 0 到 99 之间的数字。\"\n"
      "press Cancel\n");
  EXPECT_EQ(ScriptFailure(), "");
}

}  // namespace
}  // namespace dialog_test
