// What the private-profile calls read from a file and what they leave in it,
// byte for byte.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/faults.hpp"
#include "platform/profile.hpp"
#include "temp_folder.hpp"

namespace {

using profile_test::ReadBytes;
using profile_test::TempFolder;
using profile_test::WriteBytes;

// One write call; a left-out key or value is passed as null.
struct Write {
  std::string section;
  std::optional<std::string> key;
  std::optional<std::string> value;
};

// An empty string and a left-out one differ here: an empty value writes "k=", a value of none
// deletes the key, and a key of none deletes the whole section. The section is a plain string, so
// a call with a null section has to be made directly.
BOOL Apply(const Write& w, const std::string& file) {
  return WritePrivateProfileStringA(w.section.c_str(), w.key ? w.key->c_str() : nullptr,
                                    w.value ? w.value->c_str() : nullptr, file.c_str());
}

// Three nulls with a file name ask for pending writes to be written out, so the bytes on disk can
// be compared afterwards. The result is dropped; a flush that failed would show in that
// comparison.
void Flush(const std::string& file) { WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str()); }

std::string Get(const char* section, const char* key, const std::string& file, const char* dflt = "",
                DWORD size = 256) {
  // The buffer has one character more than the call is told of, so data() is valid even for a size
  // of 0. The X filling makes characters that were counted but not written show up in the result.
  std::vector<char> buffer(size + 1, 'X');
  const DWORD n = GetPrivateProfileStringA(section, key, dflt, buffer.data(), size, file.c_str());
  // Built from the returned count and not up to the first null, because lists of names hold a null
  // after each name.
  return std::string(buffer.data(), n);
}

// The writes are applied in order to one file, and the result is compared once, after the last of
// them.
struct FormatCase {
  const char* name;
  std::optional<std::string> before;  // the file before the writes; none: absent
  std::vector<Write> writes;
  std::string after;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class ProfileFormat : public ::testing::TestWithParam<FormatCase> {
 protected:
  void SetUp() override { platform::faults::Reset(); }
  TempFolder folder_;
};

TEST_P(ProfileFormat, LeavesExactlyTheseBytes) {
  const FormatCase& c = GetParam();
  const std::string file = folder_.File("case.ini");
  // With no starting content the file is not created at all, so the first write has to make it.
  if (c.before) WriteBytes(file, *c.before);
  for (const auto& w : c.writes) ASSERT_TRUE(Apply(w, file)) << w.section << "/" << w.key.value_or("(null)");
  Flush(file);
  EXPECT_EQ(ReadBytes(file), c.after);
}

const FormatCase kFormatCases[] = {
    {"NewFile", std::nullopt, {{"Header", "Version", "1"}}, "[Header]\r\nVersion=1\r\n"},
    {"EmptyValueKeepsKey", std::nullopt, {{"S", "k", ""}}, "[S]\r\nk=\r\n"},
    {"NewSectionAtEnd", "[A]\r\na=1\r\n", {{"B", "b", "2"}}, "[A]\r\na=1\r\n[B]\r\nb=2\r\n"},
    {"NewKeyAfterSectionsLastKey",
     "[A]\r\na=1\r\n; note\r\n\r\n[B]\r\nb=1\r\n",
     {{"A", "c", "3"}},
     "[A]\r\na=1\r\nc=3\r\n; note\r\n\r\n[B]\r\nb=1\r\n"},
    {"NewKeyInSectionWithoutKeys", "[A]\r\n; c\r\n[B]\r\n", {{"A", "k", "v"}}, "[A]\r\nk=v\r\n; c\r\n[B]\r\n"},
    {"ReplacedInPlaceWithoutRegardToCase",
     "[Sect]\r\nKey = old\r\nother=x\r\n",
     {{"sECT", "kEY", "new"}},
     "[Sect]\r\nKey=new\r\nother=x\r\n"},
    {"SameValueLeavesFileAlone", "[S]\nk = 1\n", {{"s", "K", "1"}}, "[S]\nk = 1\n"},
    {"LfFileWrittenBackWithCrlf", "[A]\na=1\n", {{"A", "b", "2"}}, "[A]\r\na=1\r\nb=2\r\n"},
    {"UnterminatedLastLine", "[A]\r\na=1", {{"A", "b", "2"}}, "[A]\r\na=1\r\nb=2\r\n"},
    {"NullValueDeletesKey", "[A]\r\na=1\r\nb=2\r\n", {{"a", "A", std::nullopt}}, "[A]\r\nb=2\r\n"},
    {"NullKeyDeletesSection",
     "[A]\r\na=1\r\n[B]\r\nb=2\r\n",
     {{"a", std::nullopt, std::nullopt}},
     "[B]\r\nb=2\r\n"},
    {"HeaderKeyAfterManySections",
     std::nullopt,
     {{"Header", "Version", "1"},
      {"Peak 1", "MSTime", "5.0"},
      {"Peak 1", "MSArea", ""},
      {"Peak 2", "MSTime", "7.0"},
      {"Header", "NumPeaks", "2"},
      {"Peak 3", "MSTime", "8.0"}},
     "[Header]\r\nVersion=1\r\nNumPeaks=2\r\n[Peak 1]\r\nMSTime=5.0\r\nMSArea=\r\n[Peak 2]\r\nMSTime=7.0\r\n"
     "[Peak 3]\r\nMSTime=8.0\r\n"},
    {"LongSectionStillFindsItsKeys",  // past the length at which a section keeps an index
     std::nullopt,
     [] {
       // Thirty keys are written, then three writes in the other case: k3 is replaced, k30 deleted
       // and k31 added after the last key left.
       std::vector<Write> w;
       for (int i = 1; i <= 30; ++i) w.push_back({"S", std::string("K").append(std::to_string(i)), std::to_string(i)});
       w.push_back({"s", "k3", "three"});
       w.push_back({"s", "k30", std::nullopt});
       w.push_back({"s", "k31", "31"});
       return w;
     }(),
     [] {
       // K1 to K29 remain. The replaced key keeps the spelling it had in the file, giving
       // "K3=three", while the added one keeps its own, "k31".
       std::string s = "[S]\r\n";
       for (int i = 1; i <= 29; ++i) s.append("K").append(std::to_string(i)).append("=").append(i == 3 ? "three" : std::to_string(i)).append("\r\n");
       return s + "k31=31\r\n";
     }()},
};

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileFormat, ::testing::ValuesIn(kFormatCases),
                         [](const auto& param) { return std::string(param.param.name); });

class ProfileRead : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = folder_.File("read.ini");
    // LF and CRLF lines mixed, blanks around names and values.
    WriteBytes(file_,
               "top=before any section\n"
               "[Sect]\n"
               "Key =  value  \n"
               "q=\"quoted\"\n"
               "empty=\n"
               "num= -42x\n"
               "; k=commented\n"
               " [ Other ] \r\n"
               "k=1\r\n");
  }
  TempFolder folder_;
  std::string file_;
};

TEST_F(ProfileRead, FindsValuesWithoutRegardToCase) {
  EXPECT_EQ(Get("Sect", "Key", file_), "value");
  EXPECT_EQ(Get("SECT", "key", file_), "value");
  EXPECT_EQ(Get("other", "K", file_), "1");
  EXPECT_EQ(Get("Sect", "q", file_), "quoted");
  // A key that is present but empty gives an empty string; the default is only for an absent one.
  EXPECT_EQ(Get("Sect", "empty", file_, "dflt"), "");
}

TEST_F(ProfileRead, GivesTheDefaultForWhatIsAbsent) {
  // The default loses its trailing blanks too.
  EXPECT_EQ(Get("Sect", "missing", file_, "dflt  "), "dflt");
  EXPECT_EQ(Get("Nope", "Key", file_, "d"), "d");
  EXPECT_EQ(Get("Sect", "; k", file_, "d"), "d");
  // A line above the first header belongs to no section, so its key is not found in the one that
  // follows.
  EXPECT_EQ(Get("Sect", "top", file_, "d"), "d");
  EXPECT_EQ(Get("Sect", "Key", folder_.File("absent.ini"), "d"), "d");
  // Reading must not create the file.
  EXPECT_FALSE(profile_test::Exists(folder_.File("absent.ini")));
}

TEST_F(ProfileRead, CutsValuesToTheBuffer) {
  std::vector<char> buffer(8, 'X');
  // Size 4 leaves room for three characters and the null, so "value" is cut to "val" and the count
  // is size - 1.
  EXPECT_EQ(GetPrivateProfileStringA("Sect", "Key", "", buffer.data(), 4, file_.c_str()), 3u);
  EXPECT_STREQ(buffer.data(), "val");
}

TEST_F(ProfileRead, ListsSectionAndKeyNames) {
  // The length is given because a string built from the literal alone would end at the first null:
  // 5 + 6 = 11 here, and 4 + 2 + 6 + 4 = 16 below.
  EXPECT_EQ(Get(nullptr, nullptr, file_), std::string("Sect\0Other\0", 11));
  EXPECT_EQ(Get("sect", nullptr, file_), std::string("Key\0q\0empty\0num\0", 16));
  std::vector<char> buffer(8, 'X');
  // A cut list ends in two nulls, so the count is size - 2: six characters, "Sect", a null and
  // "O", then the two nulls that fill the 8.
  EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "", buffer.data(), 8, file_.c_str()), 6u);
  EXPECT_EQ(std::string(buffer.data(), 8), std::string("Sect\0O\0\0", 8));
}

TEST_F(ProfileRead, ReadsWholeNumbers) {
  // Reading stops at the first character that is no digit, so "-42x" gives -42. The call returns
  // an unsigned number, hence the cast.
  EXPECT_EQ(static_cast<int>(GetPrivateProfileIntA("Sect", "num", 7, file_.c_str())), -42);
  EXPECT_EQ(GetPrivateProfileIntA("other", "k", 7, file_.c_str()), 1u);
  // A value without leading digits gives 0, not the default 7, which is kept for a missing key.
  EXPECT_EQ(GetPrivateProfileIntA("Sect", "Key", 7, file_.c_str()), 0u);
  EXPECT_EQ(GetPrivateProfileIntA("Sect", "missing", 7, file_.c_str()), 7u);
}

TEST(ProfileWriteChecks, RefusesWhatCouldNotBeReadBack) {
  TempFolder folder;
  const std::string file = folder.File("refused.ini");
  ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "v", file.c_str()));
  // Each row would read back as something else: a name cut at "=", a comment, a header, or a line
  // broken in two.
  const Write refused[] = {{"S", "a=b", "v"},  {"S", "", "v"},        {"S", ";k", "v"},  {"S", "[k", "v"},
                           {"S]", "k", "v"},   {"S", "k", "line\nbreak"}, {"S\r", "k", "v"}};
  // Every row has a key, so it can be dereferenced for the message.
  for (const auto& w : refused) EXPECT_FALSE(Apply(w, file)) << w.section << "/" << *w.key;
  EXPECT_FALSE(WritePrivateProfileStringA(nullptr, "k", "v", file.c_str()));
  Flush(file);
  EXPECT_EQ(ReadBytes(file), "[S]\r\nk=v\r\n");
}

TEST(ProfileFolder, NamesWithoutAFolderAreFoundInTheProfileFolder) {
  TempFolder folder;
  platform::SetProfileFolder(folder.path());
  EXPECT_EQ(platform::ProfileFolder(), folder.path());
  EXPECT_EQ(platform::ProfilePath("bare.ini"), folder.File("bare.ini"));
  EXPECT_EQ(platform::ProfilePath("/abs/x.ini"), "/abs/x.ini");
  EXPECT_NE(platform::ProfilePath("sub/x.ini"), folder.File("sub/x.ini"));  // a folder of its own: from the current directory

  ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "v", "bare.ini"));
  Flush("bare.ini");
  EXPECT_EQ(ReadBytes(folder.File("bare.ini")), "[S]\r\nk=v\r\n");
  EXPECT_EQ(Get("S", "k", "bare.ini"), "v");
  // The folder stays set across calls, so it is cleared before the temporary folder goes; the same
  // bare name then no longer leads to the file just read.
  platform::SetProfileFolder("");
  EXPECT_EQ(Get("S", "k", "bare.ini", "d"), "d");  // now the current directory, where there is none
}

}  // namespace
