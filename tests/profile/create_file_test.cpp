/*
 * Tests how CreateFileA treats existing and missing files under each disposition, using a
 * temporary folder per test. Successful opens must be closed, since the live handle count is
 * checked.
 */
#include <gtest/gtest.h>

#include "platform/faults.hpp"
#include "platform/files.hpp"
#include "temp_folder.hpp"

namespace {

using profile_test::Exists;
using profile_test::ReadBytes;
using profile_test::TempFolder;
using profile_test::WriteBytes;

// Opens for writing with the given disposition; the caller owns the handle.
HANDLE Create(const std::string& path, DWORD disposition = CREATE_ALWAYS) {
  return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

TEST(CreateFile, CreateAlwaysEmptiesAnExistingFile) {
  TempFolder folder;
  const auto path = folder.File("old.ini");
  WriteBytes(path, "[Old]\r\nkey=value\r\n");
  const auto before = platform::LiveFileHandles();
  HANDLE h = Create(path);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(platform::LiveFileHandles(), before + 1);
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_EQ(platform::LiveFileHandles(), before);
  EXPECT_EQ(ReadBytes(path), "");
  // A second close reports failure instead of succeeding silently.
  EXPECT_FALSE(CloseHandle(h));  // closed already
}

TEST(CreateFile, DispositionsDecideWhetherTheFileMayExist) {
  TempFolder folder;
  const auto path = folder.File("f.txt");
  // Both dispositions need an existing file, and neither may create one, or CREATE_NEW below would
  // fail.
  EXPECT_EQ(Create(path, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(Create(path, TRUNCATE_EXISTING), INVALID_HANDLE_VALUE);
  HANDLE h = Create(path, CREATE_NEW);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  EXPECT_EQ(Create(path, CREATE_NEW), INVALID_HANDLE_VALUE);
  // Gives the file content, so that OPEN_ALWAYS can be seen not to empty it.
  WriteBytes(path, "kept");
  h = Create(path, OPEN_ALWAYS);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  EXPECT_EQ(ReadBytes(path), "kept");
}

TEST(CreateFile, FailsInAMissingFolderAndOnDemand) {
  TempFolder folder;
  EXPECT_EQ(Create(folder.File("missing/x.ini")), INVALID_HANDLE_VALUE);
  platform::faults::Reset();
  const auto path = folder.File("refused.ini");
  // The fault matches the path, so the call must use this same string.
  platform::faults::FailCallWithArgument("CreateFileA", path);
  EXPECT_EQ(Create(path), INVALID_HANDLE_VALUE);
  EXPECT_FALSE(Exists(path));
  platform::faults::Reset();
  // Compared with zero, so a handle left open earlier in the process would show here too.
  EXPECT_EQ(platform::LiveFileHandles(), 0u);
}

}  // namespace
