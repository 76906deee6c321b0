/*
 * Checks that an allocated wide string carries its length and terminator, that freeing restores
 * the live count, and that an injected failure yields null without leaking.
 */
#include <gtest/gtest.h>

#include "platform/faults.hpp"
#include "platform/ole_strings.hpp"

namespace {

TEST(OleStrings, KeepLengthAndTerminatorAndCanBeFailed) {
  const std::size_t before = platform::LiveOleStrings();
  BSTR s = SysAllocString(u"Label");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(SysStringLen(s), 5u);
  // Index 5 lies just past the counted characters.
  EXPECT_EQ(s[5], 0);
  EXPECT_EQ(std::u16string(s), u"Label");
  SysFreeString(s);
  EXPECT_EQ(platform::LiveOleStrings(), before);

  platform::faults::Reset();
  platform::faults::FailNthCall("SysAllocString", 1);
  EXPECT_EQ(SysAllocString(u"x"), nullptr);
  platform::faults::Reset();
  EXPECT_EQ(platform::LiveOleStrings(), before);
}

}  // namespace
