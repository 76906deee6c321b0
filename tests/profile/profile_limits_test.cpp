// What the profile calls refuse and where they stop: a list cut to any
// buffer, down to a byte, without writing past it; a FIFO, device or
// folder at an INI name refused at once, never waited on; a file larger
// than 64 MiB neither read nor written.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/last_error.hpp"
#include "platform/profile.hpp"
#include "temp_folder.hpp"

namespace {

using profile_test::TempFolder;
using profile_test::WriteBytes;

// The list of section names of `file` read into a buffer of exactly
// `size` bytes (a heap block of that size, so that a write past it is
// caught by the address checks): what the call answered and the buffer.
struct ListRead {
  DWORD answer;
  std::string bytes;
};
ListRead ReadList(const std::string& file, DWORD size) {
  auto buffer = std::make_unique<char[]>(size == 0 ? 1 : size);
  std::fill_n(buffer.get(), size == 0 ? 1 : size, 'X');
  const DWORD answer = GetPrivateProfileStringA(nullptr, nullptr, "", buffer.get(), size, file.c_str());
  return {answer, std::string(buffer.get(), size == 0 ? 1 : size)};
}

// Names that fill the buffer to its last byte but one, then one more: the
// list a 4096-byte buffer could not hold without being cut after a name.
TEST(ProfileLists, AreCutAtEveryBufferSizeWithoutOverrun) {
  TempFolder folder;
  const std::string file = folder.File("names.ini");
  const std::string longName(4094, 'A');
  WriteBytes(file, "[" + longName + "]\r\n[B]\r\n");
  const std::string whole = longName + std::string("\0B\0\0", 4);

  for (DWORD size : {0u, 1u, 2u, 3u, 4u, 100u, 4094u, 4095u, 4096u, 4097u, 4098u, 4099u}) {
    SCOPED_TRACE(size);
    const ListRead read = ReadList(file, size);
    if (size == 0) {
      EXPECT_EQ(read.answer, 0u);
      EXPECT_EQ(read.bytes, "X");  // left alone
      continue;
    }
    if (size == 1) {
      EXPECT_EQ(read.answer, 0u);
      EXPECT_EQ(read.bytes, std::string(1, '\0'));
      continue;
    }
    if (size >= whole.size()) {
      EXPECT_EQ(read.answer, whole.size() - 1);
      EXPECT_EQ(read.bytes.substr(0, whole.size()), whole);
      continue;
    }
    // Cut: what fits before the last two bytes, then two zeros.
    EXPECT_EQ(read.answer, size - 2);
    EXPECT_EQ(read.bytes.substr(0, size - 2), whole.substr(0, size - 2));
    EXPECT_EQ(read.bytes.substr(size - 2), std::string(2, '\0'));
  }
}

TEST(ProfileLists, AKeyListIsCutTheSameWay) {
  TempFolder folder;
  const std::string file = folder.File("keys.ini");
  WriteBytes(file, "[S]\r\nabc=1\r\nde=2\r\n");
  std::vector<char> buffer(6, 'X');
  EXPECT_EQ(GetPrivateProfileStringA("S", nullptr, "", buffer.data(), 6, file.c_str()), 4u);
  EXPECT_EQ(std::string(buffer.data(), 6), std::string("abc\0\0\0", 6));
}

// Not a regular file: the reads give their defaults and the writes fail at
// once, with the reason kept.
struct NotAFileCase {
  const char* name;
  void (*make)(const std::string& path);
  DWORD error;
};
void PrintTo(const NotAFileCase& c, std::ostream* os) { *os << c.name; }

class NotAFile : public ::testing::TestWithParam<NotAFileCase> {};

TEST_P(NotAFile, IsRefusedWithoutWaiting) {
  TempFolder folder;
  platform::SetProfileFolder(folder.path());
  const std::string path = folder.File("korvane.ini");
  GetParam().make(path);
  ::alarm(20);  // a FIFO that was waited on would hang here
  SetLastError(0);
  EXPECT_EQ(GetPrivateProfileIntA("PCS,1", "MS_ES", 7, "korvane.ini"), 7u);
  EXPECT_EQ(GetLastError(), GetParam().error);
  EXPECT_EQ(platform::LastErrorFile(), path);
  char buffer[16] = "X";
  EXPECT_EQ(GetPrivateProfileStringA("S", "k", "dflt", buffer, sizeof buffer, "korvane.ini"), 4u);
  EXPECT_STREQ(buffer, "dflt");
  EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", "korvane.ini"));
  ::alarm(0);
  platform::SetProfileFolder("");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NotAFile,
    ::testing::Values(NotAFileCase{"Fifo", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, ERROR_BAD_FILE_TYPE},
                      NotAFileCase{"Device", [](const std::string& p) { ::symlink("/dev/zero", p.c_str()); },
                                   ERROR_BAD_FILE_TYPE},
                      NotAFileCase{"Folder", [](const std::string& p) { ::mkdir(p.c_str(), 0755); }, ERROR_DIRECTORY}),
    [](const auto& param) { return std::string(param.param.name); });

// A sparse file a little larger than the limit: refused before any of it
// is read (reading 64 MiB of it would be the slow way to find out).
TEST(ProfileSizeLimit, ALargerFileIsNeitherReadNorWritten) {
  TempFolder folder;
  const std::string file = folder.File("huge.ini");
  WriteBytes(file, "[S]\r\nk=v\r\n");
  ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(platform::kLargestProfileFile + 1)), 0);
  SetLastError(0);
  char buffer[16] = "X";
  EXPECT_EQ(GetPrivateProfileStringA("S", "k", "dflt", buffer, sizeof buffer, file.c_str()), 4u);
  EXPECT_STREQ(buffer, "dflt");
  EXPECT_EQ(GetLastError(), ERROR_FILE_TOO_LARGE);
  EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "w", file.c_str()));
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(static_cast<std::uint64_t>(st.st_size), platform::kLargestProfileFile + 1);
}

// A file just under the limit takes no key that would carry it past.
TEST(ProfileSizeLimit, NoWriteCarriesAFilePastIt) {
  TempFolder folder;
  const std::string file = folder.File("full.ini");
  WriteBytes(file, "[S]\r\nk=v\r\n");
  ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(platform::kLargestProfileFile - 4)), 0);
  SetLastError(0);
  EXPECT_FALSE(WritePrivateProfileStringA("T", "key", "value", file.c_str()));
  EXPECT_EQ(GetLastError(), ERROR_FILE_TOO_LARGE);
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(static_cast<std::uint64_t>(st.st_size), platform::kLargestProfileFile - 4);
}

}  // namespace
