// The four look-ups on a host processor without the plug-in: which INI file
// and section they read, and how unreadable host variables fall back.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "options/run_options_lookups.hpp"
#include "platform/faults.hpp"
#include "platform/profile.hpp"
#include "quillet_fixture.hpp"
#include "temp_folder.hpp"

namespace {

using profile_test::WriteBytes;

class LookupTest : public quillet::test::HostTest {
 protected:
  void SetUp() override {
    platform::SetProfileFolder(folder_.path());
    client_.word[hostapi::kClientProcessor] =
        processor().InterfaceAddress();
  }
  void TearDown() override {
    platform::faults::Reset();
    platform::SetProfileFolder("");
    HostTest::TearDown();
  }

  std::string AppIni(const char* section, const char* key) {
    // Starts with other text so that a look-up that writes nothing is not mistaken for an empty
    // result.
    char buffer[quillet::kPathBufferSize] = "stale";
    quillet::ReadAppIniString(&client_, section, key, buffer);
    return buffer;
  }
  std::string SorvexFolder() {
    char folder[quillet::kPathBufferSize] = "stale";
    quillet::GetSorvexFolder(&client_, folder);
    return folder;
  }

  profile_test::TempFolder folder_;
  hostapi::CCpClient client_{};
};

struct InstrumentCase {
  double number;
  const char* section;
};

TEST_F(LookupTest, TheInstrumentNumberPicksTheKorvaneSection) {
  // The fraction is dropped, so 3.7 reads PCS,3. Negative numbers and 2147483647 fall to section
  // 0, while 2147483646.9 is still under that limit and gives 2147483646.
  const InstrumentCase cases[] = {{1, "PCS,1"},  {3.7, "PCS,3"},          {0, "PCS,0"},
                                  {-2, "PCS,0"}, {2147483647.0, "PCS,0"}, {2147483646.9, "PCS,2147483646"}};
  const std::string others = "[PCS,1]\nMS_ES=1\n[PCS,3]\nMS_ES=1\n[PCS,0]\nMS_ES=1\n[PCS,2147483646]\nMS_ES=1\n";
  for (const InstrumentCase& c : cases) {
    SCOPED_TRACE(c.section);
    SetNumberVar("_INSTNUM", c.number);
    WriteBytes(folder_.File("korvane.ini"), "[" + std::string(c.section) + "]\nMS_ES=1\n");
    EXPECT_TRUE(quillet::IsDeconvolutionOffered(&client_));
    // Its own section first: the others offering it must not count.
    WriteBytes(folder_.File("korvane.ini"), "[" + std::string(c.section) + "]\nMS_ES=0\n" + others);
    EXPECT_FALSE(quillet::IsDeconvolutionOffered(&client_));
  }
}

TEST_F(LookupTest, NoKorvaneFileOffersNoDeconvolution) {
  SetNumberVar("_INSTNUM", 1);
  EXPECT_FALSE(quillet::IsDeconvolutionOffered(&client_));
}

// A FIFO (or a device) at either INI name is never waited on: it reads as
// a file without the key.
TEST_F(LookupTest, AFifoAtEitherIniNameIsNotWaitedOn) {
  ASSERT_EQ(::mkfifo(folder_.File("korvane.ini").c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo(folder_.File("LCMS.INI").c_str(), 0644), 0);
  SetNumberVar("_INSTNUM", 1);
  SetTextVar("_APPNAME$", "LCMS");
  SetTextVar("_EXEPATH$", "");
  ::alarm(20);  // a FIFO that was waited on would hang here
  EXPECT_FALSE(quillet::IsDeconvolutionOffered(&client_));
  EXPECT_EQ(AppIni("SORVEX", "PATH"), "");
  EXPECT_FALSE(quillet::IsSorvexConfigured(&client_));
  ::alarm(0);
}

TEST_F(LookupTest, AnUnreadableInstrumentNumberOffersDeconvolutionAndIsWithdrawn) {
  WriteBytes(folder_.File("korvane.ini"), "[PCS,0]\nMS_ES=0\n[PCS,1]\nMS_ES=0\n");
  processor().PendingCount() = 0;
  EXPECT_TRUE(quillet::IsDeconvolutionOffered(&client_));  // _INSTNUM not set at all
  EXPECT_EQ(Pending(), 0);
  SetNumberVar("_INSTNUM", 1);
  platform::faults::FailCallWithArgument("host.GetNumericVariable", "_INSTNUM");
  processor().PendingCount() = 2;  // one earlier failure stays counted
  EXPECT_TRUE(quillet::IsDeconvolutionOffered(&client_));
  EXPECT_EQ(Pending(), 2);
}

TEST_F(LookupTest, TheAppIniIsTheFolderFollowedDirectlyByTheName) {
  WriteBytes(folder_.File("LCMS.INI"), "[SORVEX]\nPATH=C:\\Sorvex\\\n");
  SetTextVar("_EXEPATH$", folder_.path() + "/");
  SetTextVar("_APPNAME$", "LCMS");
  EXPECT_EQ(AppIni("SORVEX", "PATH"), "C:\\Sorvex\\");
  EXPECT_EQ(SorvexFolder(), "C:\\Sorvex");
  EXPECT_EQ(AppIni("SORVEX", "MISSING"), "");
  // No separator is put in: without its trailing slash the folder runs into the name.
  SetTextVar("_EXEPATH$", folder_.path());
  EXPECT_EQ(AppIni("SORVEX", "PATH"), "");
}

TEST_F(LookupTest, UnreadableNamesFallBackToTormaIniInTheIniFolder) {
  WriteBytes(folder_.File("TORMA.INI"), "[SORVEX]\nPATH=D:\\Data\n");
  processor().PendingCount() = 0;
  EXPECT_EQ(AppIni("SORVEX", "PATH"), "D:\\Data");
  // The unreadable _APPNAME$ is withdrawn; the unreadable _EXEPATH$ stays counted.
  EXPECT_EQ(Pending(), 1);
}

TEST_F(LookupTest, AFolderOfASingleBackslashIsEmpty) {
  WriteBytes(folder_.File("TORMA.INI"), "[SORVEX]\nPATH=\\\n");
  EXPECT_EQ(SorvexFolder(), "");
  WriteBytes(folder_.File("TORMA.INI"), "[SORVEX]\nPATH=E:\\\\\n");
  EXPECT_EQ(SorvexFolder(), "E:\\");  // only one backslash is removed
}

TEST_F(LookupTest, AValueLongerThanTheBufferIsCutAndTerminated) {
  WriteBytes(folder_.File("TORMA.INI"), "[SORVEX]\nPATH=" + std::string(400, 'x') + "\n");
  EXPECT_EQ(SorvexFolder(), std::string(quillet::kPathBufferSize - 1, 'x'));
  char small[4] = "abc";
  quillet::ReadAppIniString(&client_, "SORVEX", "PATH", small);
  // Four bytes leave room for three characters and the terminator.
  EXPECT_EQ(std::string(small), "xxx");
}

TEST_F(LookupTest, SorvexNeedsBothFilesToExist) {
  const std::string data = folder_.File("set.svx");
  const std::string macro = folder_.File("run.mac");
  struct Setup {
    bool file, macroFile, configured;
  };
  const Setup setups[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
  for (const Setup& s : setups) {
    SCOPED_TRACE(std::to_string(s.file) + std::to_string(s.macroFile));
    // A missing file is made by adding .none to its name in the INI file; set.svx and run.mac
    // themselves are written in each pass.
    WriteBytes(folder_.File("TORMA.INI"), "[SORVEX]\nFILE=" + (s.file ? data : data + ".none") +
                                              "\nMACROFILE=" + (s.macroFile ? macro : macro + ".none") + "\n");
    WriteBytes(data, "x");
    WriteBytes(macro, "x");
    EXPECT_EQ(quillet::IsSorvexConfigured(&client_), s.configured);
  }
  // A folder is not a file.
  WriteBytes(folder_.File("TORMA.INI"), "[SORVEX]\nFILE=" + folder_.path() + "\nMACROFILE=" + macro + "\n");
  // The macro file still exists from the loop, so the folder given as FILE is what makes the
  // answer false.
  EXPECT_FALSE(quillet::IsSorvexConfigured(&client_));
}

}  // namespace
