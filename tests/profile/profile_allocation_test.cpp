// The profile calls when the C++ heap runs out part way through a run of
// writes: the call fails and throws nothing, what earlier calls wrote is in
// the file at once, and the cache stays true to the file afterwards.
#include <gtest/gtest.h>

#include <string>

#include "failing_allocator.hpp"
#include "platform/profile.hpp"
#include "temp_folder.hpp"

namespace {

using profile_test::ReadBytes;
using profile_test::TempFolder;

std::string Key(int i) { return std::string("k").append(std::to_string(i)); }
const std::string kValue(40, 'v');

TEST(ProfileWithoutMemory, AFailedWriteLeavesTheEarlierOnesInTheFile) {
  TempFolder folder;
  const std::string file = folder.File("run.ini");
  std::string expected = "[S]\r\n";
  int written = 0;
  {
    // The collected text outgrows 16 KiB long before it would be written out.
    quillet::test::RefuseAllocationsFrom refuse(16 * 1024);
    for (int i = 1; i <= 1000; ++i) {
      if (WritePrivateProfileStringA("S", Key(i).c_str(), kValue.c_str(), file.c_str()) == 0) break;
      expected += Key(i) + "=" + kValue + "\r\n";
      written = i;
    }
  }
  ASSERT_GT(written, 1);
  ASSERT_LT(written, 1000) << "no allocation was refused";
  EXPECT_EQ(ReadBytes(file), expected);  // on disk without a flush

  // The failed key is absent, and the next write lands after the last one.
  char buffer[64];
  EXPECT_EQ(GetPrivateProfileStringA("S", Key(written + 1).c_str(), "(none)", buffer, sizeof buffer, file.c_str()),
            6u);
  EXPECT_STREQ(buffer, "(none)");
  ASSERT_TRUE(WritePrivateProfileStringA("S", "last", "1", file.c_str()));
  ASSERT_TRUE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str()));
  EXPECT_EQ(ReadBytes(file), expected + "last=1\r\n");
}

}  // namespace
