// How the profile calls write a file: a change inside it replaces the file
// through a temporary file renamed over it (keeping its permissions and
// any link to it), an append that fails is cut back, and on any failure
// the file is exactly as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/faults.hpp"
#include "platform/files.hpp"
#include "platform/profile.hpp"
#include "small_disk.hpp"
#include "temp_folder.hpp"

namespace {

using profile_test::FolderListing;
using profile_test::ReadBytes;
using profile_test::TempFolder;
using profile_test::WriteBytes;

const std::string kBefore = "[S]\r\na=1\r\nb=2\r\n";

class ProfileReplace : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::faults::Reset();
    file_ = folder_.File("run.ini");
    WriteBytes(file_, kBefore);
  }
  void TearDown() override { platform::faults::Reset(); }
  bool Put(const char* section, const char* key, const char* value) {
    return WritePrivateProfileStringA(section, key, value, file_.c_str()) != 0;
  }
  TempFolder folder_;
  std::string file_;
};

ino_t InodeOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_ino;
}

TEST_F(ProfileReplace, AChangeInsideIsANewFileWithTheOldPermissions) {
  ASSERT_EQ(::chmod(file_.c_str(), 0640), 0);
  const ino_t before = InodeOf(file_);
  ASSERT_TRUE(Put("S", "a", "changed"));
  EXPECT_EQ(ReadBytes(file_), "[S]\r\na=changed\r\nb=2\r\n");
  EXPECT_NE(InodeOf(file_), before);  // renamed over, never rewritten in place
  struct stat st {};
  ASSERT_EQ(::stat(file_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(FolderListing(folder_.path()), "run.ini ");
}

// The replacement never carries a set-user-id, set-group-id or sticky bit.
TEST_F(ProfileReplace, AChangeInsideDropsTheSetIdBits) {
  ASSERT_EQ(::chmod(file_.c_str(), 06750), 0);
  ASSERT_TRUE(Put("S", "a", "changed"));
  struct stat st {};
  ASSERT_EQ(::stat(file_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0750u);
}

TEST_F(ProfileReplace, AnAppendStaysInTheSameFile) {
  const ino_t before = InodeOf(file_);
  ASSERT_TRUE(Put("S", "c", "3"));
  EXPECT_EQ(ReadBytes(file_), kBefore + "c=3\r\n");
  EXPECT_EQ(InodeOf(file_), before);
}

TEST_F(ProfileReplace, ALinkIsKeptAndTheFileItNamesIsReplaced) {
  const std::string link = folder_.File("link.ini");
  ASSERT_EQ(::symlink(file_.c_str(), link.c_str()), 0);
  ASSERT_TRUE(WritePrivateProfileStringA("S", "a", "9", link.c_str()));
  struct stat st {};
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadBytes(file_), "[S]\r\na=9\r\nb=2\r\n");
}

// The disk fills part-way through the write: the call fails, the file is
// exactly as it was, and nothing is left beside it.
struct PartWayCase {
  const char* name;
  const char* key;  // written into [S]
  const char* value;
};
void PrintTo(const PartWayCase& c, std::ostream* os) { *os << c.name; }

class WriteFailsPartWay : public ProfileReplace, public ::testing::WithParamInterface<PartWayCase> {};

TEST_P(WriteFailsPartWay, LeavesTheFileAsItWas) {
  platform::faults::FailEveryCall("platform.write-file");
  EXPECT_FALSE(Put("S", GetParam().key, GetParam().value));
  EXPECT_EQ(ReadBytes(file_), kBefore);
  EXPECT_EQ(FolderListing(folder_.path()), "run.ini ");
  EXPECT_GE(platform::faults::InjectedFailures("platform.write-file"), 1u);
  // The failed write is not read back, and the next one lands.
  platform::faults::Reset();
  char buffer[32];
  GetPrivateProfileStringA("S", GetParam().key, "(none)", buffer, sizeof buffer, file_.c_str());
  EXPECT_STRNE(buffer, GetParam().value);
  ASSERT_TRUE(Put("S", "d", "4"));
  EXPECT_EQ(ReadBytes(file_), kBefore + "d=4\r\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteFailsPartWay,
                         ::testing::Values(PartWayCase{"ChangeInside", "a", "a much longer value than before"},
                                           PartWayCase{"Append", "c", "a much longer value than before"}),
                         [](const auto& param) { return std::string(param.param.name); });

// A real full disk, for both forms of write.
TEST(ProfileOnAFullDisk, LeavesTheFileAsItWas) {
  TempFolder folder;
  profile_test::SmallDisk disk(folder.File("disk"), 16 * 1024);
  if (!disk.available()) GTEST_SKIP() << "no tmpfs can be mounted here (needs root)";
  const std::string file = disk.File("run.ini");
  WriteBytes(file, kBefore);
  const std::string big(24 * 1024, 'v');
  EXPECT_FALSE(WritePrivateProfileStringA("S", "a", big.c_str(), file.c_str()));  // inside: replaced
  EXPECT_EQ(ReadBytes(file), kBefore);
  EXPECT_FALSE(WritePrivateProfileStringA("S", "c", big.c_str(), file.c_str()));  // at the end: appended
  EXPECT_EQ(ReadBytes(file), kBefore);
  EXPECT_EQ(FolderListing(disk.path()), "run.ini ");
}

// The rename of a file moves its unwritten profile writes with it; a
// removed file's unwritten writes go with it.
TEST(ProfileAndFileCalls, MovedAndRemovedFilesTakeTheirWritesAlong) {
  TempFolder folder;
  const std::string from = folder.File("new.tmp");
  const std::string to = folder.File("run.ini");
  WriteBytes(to, "old");
  HANDLE h = CreateFileA(from.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  ASSERT_TRUE(WritePrivateProfileStringA("S", "a", "1", from.c_str()));
  ASSERT_TRUE(WritePrivateProfileStringA("S", "b", "2", from.c_str()));
  EXPECT_EQ(ReadBytes(from), "");  // a temporary file's writes wait for a flush point
  ASSERT_TRUE(MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
  EXPECT_EQ(ReadBytes(to), "[S]\r\na=1\r\nb=2\r\n");
  EXPECT_EQ(FolderListing(folder.path()), "run.ini ");

  const std::string other = folder.File("other.ini");
  WriteBytes(other, "x");
  EXPECT_FALSE(MoveFileExA(to.c_str(), other.c_str(), 0));  // would replace a file
  EXPECT_EQ(ReadBytes(other), "x");

  h = CreateFileA(from.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  ASSERT_TRUE(WritePrivateProfileStringA("S", "a", "1", from.c_str()));
  ASSERT_TRUE(DeleteFileA(from.c_str()));
  EXPECT_TRUE(platform::FlushProfiles());
  EXPECT_FALSE(profile_test::Exists(from));  // not brought back by its writes
}

}  // namespace
