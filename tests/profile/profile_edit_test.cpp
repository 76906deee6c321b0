// Long runs of replacements and deletions: past the size at which a section
// keeps an index, past the point at which deleted lines and sections are
// dropped and old text is cleared out, and with names that occur twice.
// The file must be what a reader of the format expects, key for key.
#include <gtest/gtest.h>

#include <string>

#include "platform/faults.hpp"
#include "platform/profile.hpp"
#include "temp_folder.hpp"

namespace {

using profile_test::ReadBytes;
using profile_test::TempFolder;
using profile_test::WriteBytes;

std::string Key(int i) { return std::string("k").append(std::to_string(i)); }

class ProfileEdits : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::faults::Reset();
    file_ = folder_.File("edit.ini");
  }
  bool Put(const std::string& section, const std::string& key, const char* value) {
    return WritePrivateProfileStringA(section.c_str(), key.c_str(), value, file_.c_str()) != 0;
  }
  bool DeleteSection(const std::string& section) {
    return WritePrivateProfileStringA(section.c_str(), nullptr, nullptr, file_.c_str()) != 0;
  }
  std::string Get(const std::string& section, const std::string& key) {
    char buffer[256];
    const DWORD n = GetPrivateProfileStringA(section.c_str(), key.c_str(), "(none)", buffer, sizeof buffer,
                                             file_.c_str());
    return std::string(buffer, n);
  }
  std::string Flushed() {
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, file_.c_str());
    return ReadBytes(file_);
  }
  TempFolder folder_;
  std::string file_;
};

// Keys deleted from the end of a long section: a new key goes after the
// last key left, before the comment that ended the section.
TEST_F(ProfileEdits, ANewKeyFollowsTheLastKeyLeftAfterDeletions) {
  std::string text = "[S]\r\n";
  for (int i = 0; i < 100; ++i) text += Key(i) + "=" + std::to_string(i) + "\r\n";
  WriteBytes(file_, text + ";end\r\n[T]\r\nx=1\r\n");
  for (int i = 99; i >= 50; --i) ASSERT_TRUE(Put("S", Key(i), nullptr));
  ASSERT_TRUE(Put("S", "new", "1"));
  std::string expected = "[S]\r\n";
  for (int i = 0; i < 50; ++i) expected += Key(i) + "=" + std::to_string(i) + "\r\n";
  EXPECT_EQ(Flushed(), expected + "new=1\r\n;end\r\n[T]\r\nx=1\r\n");
  EXPECT_EQ(Get("S", Key(49)), "49");
  EXPECT_EQ(Get("S", Key(50)), "(none)");
}

// Every key of a long section deleted from the front, then written anew.
TEST_F(ProfileEdits, ASectionEmptiedKeyByKeyTakesNewKeys) {
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(Put("S", Key(i), "v"));
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(Put("S", Key(i), nullptr));
  EXPECT_EQ(Get("S", Key(0)), "(none)");
  ASSERT_TRUE(Put("S", Key(7), "again"));
  EXPECT_EQ(Flushed(), "[S]\r\nk7=again\r\n");
}

// A key or section that occurs twice is found at its first place; once that
// is deleted, the second is found.
TEST_F(ProfileEdits, DeletingTheFirstOfTwoFindsTheSecond) {
  std::string text = "[S]\r\na=1\r\n";
  for (int i = 0; i < 40; ++i) text += Key(i) + "=v\r\n";  // long enough for the index
  text += "a=2\r\n[T]\r\nx=1\r\n[U]\r\ny=1\r\n[t]\r\nx=2\r\n";
  WriteBytes(file_, text);
  EXPECT_EQ(Get("S", "A"), "1");
  ASSERT_TRUE(Put("S", "a", nullptr));
  EXPECT_EQ(Get("S", "a"), "2");
  ASSERT_TRUE(Put("S", "a", nullptr));
  EXPECT_EQ(Get("S", "a"), "(none)");
  EXPECT_EQ(Get("T", "x"), "1");
  ASSERT_TRUE(DeleteSection("T"));
  EXPECT_EQ(Get("T", "x"), "2");
  ASSERT_TRUE(DeleteSection("T"));
  EXPECT_EQ(Get("T", "x"), "(none)");
  std::string expected = "[S]\r\n";
  for (int i = 0; i < 40; ++i) expected += Key(i) + "=v\r\n";
  EXPECT_EQ(Flushed(), expected + "[U]\r\ny=1\r\n");
}

// Many sections deleted, some added between: names and order stay right.
TEST_F(ProfileEdits, ManySectionsDeletedAndAdded) {
  for (int i = 0; i < 500; ++i) ASSERT_TRUE(Put("S" + std::to_string(i), "k", "v"));
  for (int i = 0; i < 500; ++i) {
    if (i % 5 != 0) {
      ASSERT_TRUE(DeleteSection("S" + std::to_string(i)));
    }
  }
  ASSERT_TRUE(Put("S1", "k", "back"));
  std::string expected;
  for (int i = 0; i < 500; i += 5) expected += "[S" + std::to_string(i) + "]\r\nk=v\r\n";
  EXPECT_EQ(Flushed(), expected + "[S1]\r\nk=back\r\n");
  char names[8192];
  const DWORD n = GetPrivateProfileStringA(nullptr, nullptr, "", names, sizeof names, file_.c_str());
  EXPECT_EQ(std::string(names, 3), std::string("S0\0", 3));
  EXPECT_EQ(std::string(names + n - 3, 3), std::string("S1\0", 3));
}

// One key replaced many times: its old values are cleared out of memory,
// and the other keys keep theirs.
TEST_F(ProfileEdits, AKeyReplacedManyTimesKeepsTheOthers) {
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(Put("S", Key(i), std::to_string(i).c_str()));
  for (int round = 0; round < 5000; ++round) {
    const std::string value = std::string(100, static_cast<char>('a' + round % 26));
    ASSERT_TRUE(Put("S", Key(round % 50), value.c_str()));
  }
  EXPECT_EQ(Get("S", Key(0)), std::string(100, static_cast<char>('a' + 4950 % 26)));
  std::string expected = "[S]\r\n";
  for (int i = 0; i < 50; ++i) {
    expected += Key(i) + "=" + std::string(100, static_cast<char>('a' + (4950 + i) % 26)) + "\r\n";
  }
  EXPECT_EQ(Flushed(), expected);
}

}  // namespace
