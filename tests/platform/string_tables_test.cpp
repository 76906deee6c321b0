/*
 * Registers two small string tables for this module and loads from them under different language
 * settings. The language is shared by the whole process, so the fixture sets it back to English
 * after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/module.hpp"

namespace {

// Id 101 has no Chinese entry, which forces the fallback.
const platform::StringResource kEnglish[] = {{100, "Hello"}, {101, "Only English"}};
const platform::StringResource kChinese[] = {{100, "你好"}};

int g_anchor = 0;

class StringTables : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = platform::ModuleHandleOf(&g_anchor);
    // The last argument must match the number of entries in the array.
    platform::RegisterStringTable(module_, "en", kEnglish, 2);
    platform::RegisterStringTable(module_, "zh-CN", kChinese, 1);
  }
  void TearDown() override {
    platform::UnregisterStringTables(module_);
    platform::SetResourceLanguage("en");
  }
  HINSTANCE module_ = nullptr;
};

TEST_F(StringTables, TheLanguageSettingChoosesTheTableAndFallsBackToEnglish) {
  char buf[64];
  EXPECT_EQ(platform::ResourceLanguage(), "en");
  EXPECT_EQ(LoadStringA(module_, 100, buf, sizeof buf), 5);
  EXPECT_STREQ(buf, "Hello");

  platform::SetResourceLanguage("zh-CN");
  // The narrow form counts bytes without the terminator: two characters of three UTF-8 bytes give
  // 6.
  EXPECT_EQ(LoadStringA(module_, 100, buf, sizeof buf), 6);
  EXPECT_STREQ(buf, "你好");
  EXPECT_GT(LoadStringA(module_, 101, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "Only English");
  EXPECT_EQ(LoadStringA(module_, 999, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "");
}

TEST_F(StringTables, ShortBuffersCutOnACharacterBoundaryAndStayTerminated) {
  platform::SetResourceLanguage("zh-CN");
  char buf[5];  // room for one three-byte character, not two
  // Four bytes remain beside the terminator; the second character would need six in total, so it
  // is dropped whole.
  EXPECT_EQ(LoadStringA(module_, 100, buf, sizeof buf), 3);
  EXPECT_STREQ(buf, "你");

  OLECHAR wide[8];
  // The wide form counts UTF-16 units, hence 2.
  EXPECT_EQ(LoadStringW(module_, 100, wide, 8), 2);
  EXPECT_EQ(wide[0], u'你');
  EXPECT_EQ(wide[1], u'好');
  EXPECT_EQ(wide[2], 0);
}

TEST_F(StringTables, AModuleIsNamedByAnyAddressInsideIt) {
  EXPECT_EQ(platform::ModuleHandleOf(&g_anchor), platform::ModuleHandleOf(&kEnglish));
  EXPECT_NE(module_, nullptr);
  EXPECT_FALSE(platform::ModuleFileName(module_).empty());
}

}  // namespace
