// The cache of profile files: what another process sees on disk, changes
// made from outside, and failed writes.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/faults.hpp"
#include "platform/files.hpp"
#include "platform/profile.hpp"
#include "temp_folder.hpp"

namespace {

using profile_test::ReadBytes;
using profile_test::ReplaceFile;
using profile_test::TempFolder;
using profile_test::WriteBytes;

std::string Get(const char* section, const char* key, const std::string& file) {
  char buffer[256];
  const DWORD n = GetPrivateProfileStringA(section, key, "(none)", buffer, sizeof buffer, file.c_str());
  return std::string(buffer, n);
}

class ProfileCache : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::faults::Reset();
    file_ = folder_.File("cache.ini");
  }
  void TearDown() override { platform::faults::Reset(); }
  bool Put(const char* section, const char* key, const char* value) {
    return WritePrivateProfileStringA(section, key, value, file_.c_str()) != 0;
  }
  void Flush() { WritePrivateProfileStringA(nullptr, nullptr, nullptr, file_.c_str()); }

  TempFolder folder_;
  std::string file_;
};

TEST_F(ProfileCache, OutsideChangeOfACleanFileIsSeen) {
  ASSERT_TRUE(Put("S", "a", "1"));
  ASSERT_EQ(Get("S", "a", file_), "1");
  ReplaceFile(file_, "[S]\r\nz=9\r\n");
  EXPECT_EQ(Get("S", "a", file_), "(none)");
  EXPECT_EQ(Get("s", "Z", file_), "9");
  ASSERT_TRUE(Put("S", "b", "2"));
  Flush();
  EXPECT_EQ(ReadBytes(file_), "[S]\r\nz=9\r\nb=2\r\n");
}

TEST_F(ProfileCache, OutsideChangeDuringARunOfWritesIsKept) {
  ASSERT_TRUE(Put("S", "a", "1"));
  ASSERT_TRUE(Put("S", "b", "2"));
  ASSERT_TRUE(Put("T", "c", "3"));
  ReplaceFile(file_, "[S]\r\na=1\r\n[Ext]\r\nx=1\r\n");
  Flush();
  EXPECT_EQ(ReadBytes(file_), "[S]\r\na=1\r\nb=2\r\n[Ext]\r\nx=1\r\n[T]\r\nc=3\r\n");
}

// A write that changes the file where it stands, during a run of writes,
// after a change from outside: the change from outside stays, and the
// value written is the one in the file.
struct OutsideChangeCase {
  const char* name;
  const char* outside;  // the file as another program leaves it
  const char* value;    // then written to S/a
  const char* after;
};
void PrintTo(const OutsideChangeCase& c, std::ostream* os) { *os << c.name; }

class OutsideChangeThenWriteInPlace : public ProfileCache, public ::testing::WithParamInterface<OutsideChangeCase> {};

TEST_P(OutsideChangeThenWriteInPlace, KeepsTheOutsideChange) {
  const auto& c = GetParam();
  ASSERT_TRUE(Put("S", "a", "1"));  // begins a run; on disk at once, nothing collected
  ReplaceFile(file_, c.outside);
  ASSERT_TRUE(Put("S", "a", c.value));
  Flush();
  EXPECT_EQ(ReadBytes(file_), c.after);
}

const OutsideChangeCase kOutsideChanges[] = {
    {"ReplacedValue", "[S]\r\na=1\r\n[Ext]\r\nx=1\r\n", "2", "[S]\r\na=2\r\n[Ext]\r\nx=1\r\n"},
    {"SameValueAsBefore", "[S]\r\na=5\r\n", "1", "[S]\r\na=1\r\n"},
};
INSTANTIATE_TEST_SUITE_P(Cases, OutsideChangeThenWriteInPlace, ::testing::ValuesIn(kOutsideChanges),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ProfileCache, TheFirstWriteOfARunIsOnDiskAtOnce) {
  ASSERT_TRUE(Put("S", "a", "1"));
  EXPECT_EQ(ReadBytes(file_), "[S]\r\na=1\r\n");
}

// Every way in which collected writes are brought to the file.
struct FlushTrigger {
  const char* name;
  std::function<void(const TempFolder& folder, const std::string& file)> act;
};

void PrintTo(const FlushTrigger& t, std::ostream* os) { *os << t.name; }

class CollectedWrites : public ProfileCache, public ::testing::WithParamInterface<FlushTrigger> {};

TEST_P(CollectedWrites, ReachTheFile) {
  ASSERT_TRUE(Put("S", "a", "1"));
  ASSERT_TRUE(Put("S", "b", "2"));
  ASSERT_TRUE(Put("T", "c", "3"));
  GetParam().act(folder_, file_);
  EXPECT_EQ(ReadBytes(file_), "[S]\r\na=1\r\nb=2\r\n[T]\r\nc=3\r\n");
}

const FlushTrigger kTriggers[] = {
    {"FlushForm", [](const TempFolder&, const std::string& f) { WritePrivateProfileStringA(nullptr, nullptr, nullptr, f.c_str()); }},
    {"FlushProfiles", [](const TempFolder&, const std::string&) { EXPECT_TRUE(platform::FlushProfiles()); }},
    {"ReadOfTheFile", [](const TempFolder&, const std::string& f) { Get("X", "y", f); }},
    {"ReadOfAnotherFile", [](const TempFolder& d, const std::string&) { Get("X", "y", d.File("other.ini")); }},
    {"WriteToAnotherFile",
     [](const TempFolder& d, const std::string&) { WritePrivateProfileStringA("X", "y", "z", d.File("other.ini").c_str()); }},
    {"WriteInsideTheFile", [](const TempFolder&, const std::string& f) {
       WritePrivateProfileStringA("S", "a", "9", f.c_str());  // changes the file before its end
       WritePrivateProfileStringA("S", "a", "1", f.c_str());
     }},
    {"CreateFileOfAnotherFile",
     [](const TempFolder& d, const std::string&) {
       HANDLE h = CreateFileA(d.File("new.txt").c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
       ASSERT_NE(h, INVALID_HANDLE_VALUE);
       CloseHandle(h);
     }},
};
INSTANTIATE_TEST_SUITE_P(Triggers, CollectedWrites, ::testing::ValuesIn(kTriggers),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ProfileCache, ALongRunIsWrittenInPiecesOfBoundedSize) {
  const std::string value(40, 'v');
  // (std::string("k").append(...) rather than "k" + ...: GCC 12 at -O3 warns
  // falsely about the latter.)
  for (int i = 1; i <= 5000; ++i) ASSERT_TRUE(Put("S", std::string("k").append(std::to_string(i)).c_str(), value.c_str()));
  const auto onDisk = ReadBytes(file_).size();
  std::string whole = "[S]\r\n";
  for (int i = 1; i <= 5000; ++i) whole.append("k").append(std::to_string(i)).append("=").append(value).append("\r\n");
  EXPECT_GE(onDisk + 64 * 1024, whole.size());  // at most 64 KiB wait for a flush
  Flush();
  EXPECT_EQ(ReadBytes(file_), whole);
}

TEST_F(ProfileCache, AFailedWriteLeavesTheEarlierOnesInTheFile) {
  platform::faults::FailNthCall("WritePrivateProfileStringA", 4);
  ASSERT_TRUE(Put("S", "k1", "1"));
  ASSERT_TRUE(Put("S", "k2", "2"));
  ASSERT_TRUE(Put("T", "k3", "3"));
  EXPECT_FALSE(Put("T", "k4", "4"));
  EXPECT_EQ(ReadBytes(file_), "[S]\r\nk1=1\r\nk2=2\r\n[T]\r\nk3=3\r\n");
  ASSERT_TRUE(Put("T", "k5", "5"));
  Flush();
  EXPECT_EQ(ReadBytes(file_), "[S]\r\nk1=1\r\nk2=2\r\n[T]\r\nk3=3\r\nk5=5\r\n");
}

// While it is alive no further file can be opened: the soft limit on open
// files is lowered to the descriptors already open (this works for root too).
class NoFileCanBeOpened {
 public:
  NoFileCanBeOpened() {
    ::getrlimit(RLIMIT_NOFILE, &saved_);
    const int next = ::dup(0);
    ::close(next);
    rlimit lowered = saved_;
    lowered.rlim_cur = static_cast<rlim_t>(next);
    ::setrlimit(RLIMIT_NOFILE, &lowered);
  }
  ~NoFileCanBeOpened() { ::setrlimit(RLIMIT_NOFILE, &saved_); }
  NoFileCanBeOpened(const NoFileCanBeOpened&) = delete;
  NoFileCanBeOpened& operator=(const NoFileCanBeOpened&) = delete;

 private:
  rlimit saved_{};
};

// A write the file never got is not read back afterwards.
TEST_F(ProfileCache, AWriteThatCouldNotOpenTheFileIsNotReadBack) {
  ASSERT_TRUE(Put("S", "a", "1"));
  ASSERT_EQ(Get("S", "a", file_), "1");  // the run ends; the file's structure stays cached
  {
    NoFileCanBeOpened limit;
    EXPECT_FALSE(Put("S", "a", "2"));  // in place: the whole file is written
    EXPECT_FALSE(Put("S", "b", "3"));  // at the end: appended
  }
  EXPECT_EQ(Get("S", "a", file_), "1");
  EXPECT_EQ(Get("S", "b", file_), "(none)");
  EXPECT_EQ(ReadBytes(file_), "[S]\r\na=1\r\n");
}

TEST_F(ProfileCache, FailedArgumentIsTheKey) {
  platform::faults::FailCallWithArgument("WritePrivateProfileStringA", "NumPeaks");
  EXPECT_TRUE(Put("Header", "Version", "1"));
  EXPECT_FALSE(Put("Header", "NumPeaks", "0"));
}

TEST_F(ProfileCache, AWriteIntoAMissingFolderFailsAtOnce) {
  EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", folder_.File("no/such/folder.ini").c_str()));
}

TEST_F(ProfileCache, EmptyingTheFileWhileWritesAreCollectedEmptiesThemToo) {
  ASSERT_TRUE(Put("S", "a", "1"));
  ASSERT_TRUE(Put("S", "b", "2"));
  HANDLE h = CreateFileA(file_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  EXPECT_EQ(ReadBytes(file_), "");
  ASSERT_TRUE(Put("S", "c", "3"));
  Flush();
  EXPECT_EQ(ReadBytes(file_), "[S]\r\nc=3\r\n");
}

}  // namespace
