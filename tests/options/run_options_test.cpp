// LCMSSetRunOptions and LCMSGetRunOptions through the loaded plug-in: the
// limits and the mode switch, flags, left-out positions, what the
// installation's INI files offer, and the get command's writes.
#include <string>

#include "host/status.hpp"
#include "options_fixture.hpp"

namespace options_test {
namespace {

constexpr std::size_t kSetCount = 13;
constexpr std::size_t kGetCount = 12;

// The twelve values LCMSGetRunOptions writes, position 11 as text.
struct RunValues {
  std::vector<double> numbers;  // positions 1-10 and 12
  std::string sorvexFile;
};

class RunOptionsTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    // Sorvex has a folder unless a test says otherwise, so that position 11 stays.
    WriteIni("TORMA.INI", "[SORVEX]\nPATH=C:\\Sorvex\\\n");
    WriteIni("korvane.ini", "[PCS,1]\nMS_ES=1\n");
    SetNumberVar("_INSTNUM", 1);
    SetTextVar("_EXEPATH$", folder_.path() + "/");
    SetTextVar("_APPNAME$", "TORMA");
  }

  // LCMSSetRunOptions without its dialog (position 9 is 0 unless given).
  hostapi::Status Set(Given given) {
    bool dialogGiven = false;
    for (const auto& g : given) dialogGiven = dialogGiven || g.first == 9;
    if (!dialogGiven) given.emplace_back(9, 0);
    return CallAt("LCMSSetRunOptions", kSetCount, given);
  }

  RunValues Get() {
    Given all;
    for (int p = 1; p <= static_cast<int>(kGetCount); ++p) all.emplace_back(p, Name(p == 11 ? "r11$" : "r" + std::to_string(p)));
    EXPECT_EQ(CallAt("LCMSGetRunOptions", kGetCount, all), hostapi::kOk);
    RunValues v;
    for (int p = 1; p <= static_cast<int>(kGetCount); ++p) {
      if (p == 11) continue;
      v.numbers.push_back(NumberVar("r" + std::to_string(p)).value_or(-12345));
    }
    v.sorvexFile = TextVar("r11$").value_or("<unset>");
    return v;
  }
  // One field by its get position.
  double Field(int getPosition) {
    const RunValues v = Get();
    return v.numbers.at(static_cast<std::size_t>(getPosition < 11 ? getPosition - 1 : getPosition - 2));
  }
};

TEST_F(RunOptionsTest, AFreshInstanceHoldsTheDefaults) {
  const RunValues v = Get();
  EXPECT_EQ(v.numbers, (std::vector<double>{0, 1.0, 1, 0, 0, 0, 1, 20.0, 0, 0, 1}));
  EXPECT_EQ(v.sorvexFile, "");
}

TEST_F(RunOptionsTest, EveryPositionReachesItsField) {
  ASSERT_EQ(Set({{1, 1}, {2, 12.5}, {3, 0}, {4, 1}, {5, 1}, {6, 1}, {7, 0}, {8, 42.5}, {10, 1}, {11, 1},
                 {12, "C:\\data\\run one.svx"}, {13, 0}}),
            hostapi::kOk);
  const RunValues v = Get();
  EXPECT_EQ(v.numbers, (std::vector<double>{1, 12.5, 0, 1, 1, 1, 0, 42.5, 1, 1, 0}));
  EXPECT_EQ(v.sorvexFile, "C:\\data\\run one.svx");
  EXPECT_EQ(NumberVar("_BUTTON"), std::nullopt);  // no dialog, no result
}

TEST_F(RunOptionsTest, LeftOutPositionsKeepTheirFields) {
  ASSERT_EQ(Set({{1, 1}, {2, 12.5}, {3, 0}, {4, 1}, {5, 1}, {6, 1}, {7, 0}, {8, 42.5}, {10, 1}, {11, 1},
                 {12, "a.svx"}, {13, 0}}),
            hostapi::kOk);
  const RunValues before = Get();
  ASSERT_EQ(Set({}), hostapi::kOk);
  const RunValues after = Get();
  EXPECT_EQ(after.numbers, before.numbers);
  EXPECT_EQ(after.sorvexFile, before.sorvexFile);
}

TEST_F(RunOptionsTest, FlagsAreOneForAnyNumberButZero) {
  const int flagPositions[] = {1, 3, 4, 5, 6, 7, 10, 11, 13};
  // Get position of each set position (the get command has no position 9).
  auto getPosition = [](int set) { return set < 9 ? set : set - 1; };
  for (const int p : flagPositions) {
    for (const double value : {2.5, -1.0, 0.0, 1e300}) {
      SCOPED_TRACE("position " + std::to_string(p) + " = " + std::to_string(value));
      ASSERT_EQ(Set({{p, value}}), hostapi::kOk);
      EXPECT_EQ(Field(getPosition(p)), value != 0.0 ? 1.0 : 0.0);
    }
  }
}

struct WindowCase {
  double window;
  double relative;
  double stored;
};

TEST_F(RunOptionsTest, TheWindowIsLimitedByTheModeThatNowHolds) {
  const WindowCase cases[] = {{500, 1, 99},   {500, 0, 500},   {-3, 1, 0},      {-3, 0, 0},
                              {1500, 0, 1000}, {99, 1, 99},    {1000, 0, 1000}, {0.25, 0, 0.25}};
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.window) + (c.relative != 0 ? " relative" : " absolute"));
    ASSERT_EQ(Set({{2, c.window}, {3, c.relative}}), hostapi::kOk);
    EXPECT_EQ(Field(2), c.stored);
    EXPECT_EQ(Field(3), c.relative);
  }
}

TEST_F(RunOptionsTest, SwitchingTheModeAloneLimitsTheStoredWindow) {
  ASSERT_EQ(Set({{2, 250}, {3, 0}}), hostapi::kOk);
  EXPECT_EQ(Field(2), 250);
  ASSERT_EQ(Set({{3, 1}}), hostapi::kOk);
  EXPECT_EQ(Field(2), 99);
  // Back to absolute: the limited value stays as it is.
  ASSERT_EQ(Set({{3, 0}}), hostapi::kOk);
  EXPECT_EQ(Field(2), 99);
}

TEST_F(RunOptionsTest, IonAbundanceIsKeptBetween0And99) {
  for (const auto& [given, stored] : {std::pair{-5.0, 0.0}, {150.0, 99.0}, {99.0, 99.0}, {0.5, 0.5}}) {
    ASSERT_EQ(Set({{8, given}}), hostapi::kOk);
    EXPECT_EQ(Field(8), stored) << given;
  }
}

struct InstrumentCase {
  const char* what;
  std::optional<double> instrument;  // nothing: _INSTNUM not set
  double deconvolution;              // what position 5 given as 1 leaves
};

TEST_F(RunOptionsTest, DeconvolutionFollowsTheInstrumentsKorvaneSection) {
  // Only instrument 3 offers it; instrument 0 (where bad numbers land) does not.
  WriteIni("korvane.ini", "[PCS,0]\nMS_ES=0\n[PCS,1]\nMS_ES=0\n[PCS,3]\nMS_ES=1\n");
  const InstrumentCase cases[] = {{"3", 3.0, 1},        {"3.7", 3.7, 1},   {"1", 1.0, 0},
                                  {"0", 0.0, 0},        {"-3", -3.0, 0},   {"2147483650", 2147483650.0, 0},
                                  {"unreadable", std::nullopt, 1}};
  for (const InstrumentCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.instrument) {
      SetNumberVar("_INSTNUM", *c.instrument);
    } else {
      processor().EraseVariable("_INSTNUM");
    }
    ASSERT_EQ(Set({{5, 1}}), hostapi::kOk);
    // The failed read of an unreadable _INSTNUM is withdrawn: no warning is left.
    EXPECT_EQ(Pending(), 0);
    EXPECT_EQ(Field(5), c.deconvolution);
  }
}

TEST_F(RunOptionsTest, ACallWithNoArgumentsStillSwitchesOffWhatIsNotOffered) {
  ASSERT_EQ(Set({{5, 1}, {11, 1}, {12, "set.svx"}}), hostapi::kOk);
  ASSERT_EQ(Field(5), 1);
  WriteIni("korvane.ini", "[PCS,1]\nMS_ES=0\n");
  WriteIni("TORMA.INI", "[SORVEX]\nPATH=\n");
  ASSERT_EQ(Set({}), hostapi::kOk);
  const RunValues v = Get();
  EXPECT_EQ(v.numbers[4], 0);  // runDeconvolution
  EXPECT_EQ(v.numbers[9], 0);  // runSorvex
  EXPECT_EQ(v.sorvexFile, "");
}

struct SorvexCase {
  const char* what;
  std::string appIni;  // file name in the INI folder
  std::string path;    // its SORVEX PATH line value
  bool kept;
};

TEST_F(RunOptionsTest, SorvexNeedsAFolderInTheApplicationsIni) {
  const SorvexCase cases[] = {
      {"folder", "TORMA.INI", "C:\\Sorvex\\", true},
      {"folder without backslash", "TORMA.INI", "C:\\Sorvex", true},
      {"empty", "TORMA.INI", "", false},
      {"single backslash", "TORMA.INI", "\\", false},
      {"two backslashes", "TORMA.INI", "\\\\", true},
  };
  for (const SorvexCase& c : cases) {
    SCOPED_TRACE(c.what);
    WriteIni(c.appIni, "[SORVEX]\nPATH=" + c.path + "\n");
    ASSERT_EQ(Set({{11, 1}, {12, "set.svx"}}), hostapi::kOk);
    const RunValues v = Get();
    EXPECT_EQ(v.numbers[9], c.kept ? 1 : 0);
    EXPECT_EQ(v.sorvexFile, c.kept ? "set.svx" : "");
  }
}

TEST_F(RunOptionsTest, TheApplicationsIniIsNamedByItsHostVariables) {
  WriteIni("TORMA.INI", "[SORVEX]\nPATH=\n");
  WriteIni("LCMS.INI", "[SORVEX]\nPATH=C:\\Sorvex\n");
  SetTextVar("_EXEPATH$", folder_.path() + "/");
  SetTextVar("_APPNAME$", "LCMS");
  ASSERT_EQ(Set({{11, 1}, {12, "set.svx"}}), hostapi::kOk);
  EXPECT_EQ(Field(10), 1);
  // _APPNAME$ unreadable: TORMA.INI in that folder, which has no folder for Sorvex.
  processor().EraseVariable("_APPNAME$");
  ASSERT_EQ(Set({{11, 1}, {12, "set.svx"}}), hostapi::kOk);
  EXPECT_EQ(Pending(), 0);  // the failed read is withdrawn
  EXPECT_EQ(Field(10), 0);
  // _EXEPATH$ unreadable: TORMA.INI in the INI folder; that failed read stays counted.
  processor().EraseVariable("_EXEPATH$");
  WriteIni("TORMA.INI", "[SORVEX]\nPATH=C:\\Sorvex\n");
  ASSERT_EQ(Set({{11, 1}, {12, "set.svx"}}), hostapi::kOk);
  EXPECT_EQ(Pending(), 1);
  EXPECT_EQ(Field(10), 1);
}

TEST_F(RunOptionsTest, GetWithOnlyItsEleventhArgumentWritesOnlyThePath) {
  ASSERT_EQ(Set({{11, 1}, {12, "C:\\x.svx"}}), hostapi::kOk);
  const std::size_t before = processor().Variables().size();
  ASSERT_EQ(CallAt("LCMSGetRunOptions", kGetCount, {{11, Name("path$")}}), hostapi::kOk);
  EXPECT_EQ(TextVar("path$"), "C:\\x.svx");
  EXPECT_EQ(processor().Variables().size(), before + 1);
}

TEST_F(RunOptionsTest, GetStopsAtTheFirstRefusedWrite) {
  platform::faults::FailCallWithArgument("host.SetNumericVariable", "r3");
  Given all;
  for (int p = 1; p <= static_cast<int>(kGetCount); ++p) all.emplace_back(p, Name(p == 11 ? "r11$" : "r" + std::to_string(p)));
  EXPECT_EQ(CallAt("LCMSGetRunOptions", kGetCount, all), host::kInjectedFailure);
  EXPECT_EQ(NumberVar("r1"), 0);
  EXPECT_EQ(NumberVar("r2"), 1.0);
  EXPECT_EQ(NumberVar("r3"), std::nullopt);
  EXPECT_EQ(NumberVar("r4"), std::nullopt);
  EXPECT_EQ(TextVar("r11$"), std::nullopt);
  // A refused string write ends it too.
  platform::faults::Reset();
  platform::faults::FailCallWithArgument("host.SetStringVariable", "r11$");
  EXPECT_EQ(CallAt("LCMSGetRunOptions", kGetCount, all), host::kInjectedFailure);
  EXPECT_EQ(NumberVar("r10"), 0);
  EXPECT_EQ(NumberVar("r12"), std::nullopt);
}

}  // namespace
TEST_F(RunOptionsTest, TheOlderHostKeepsAtMost259CharactersOfTheSorvexFile) {
  // The older-host variant's field is 260 bytes, filled by the bounded copy;
  // the current plug-in keeps the whole text.
  const std::string exact(259, 'f');
  const std::string longer = std::string(300, 'g') + ".svx";
  ASSERT_EQ(Set({{12, std::string_view(exact)}}), hostapi::kOk);
  EXPECT_EQ(Get().sorvexFile, exact);
  ASSERT_EQ(Set({{12, std::string_view(longer)}}), hostapi::kOk);
  EXPECT_EQ(Get().sorvexFile, OlderHost() ? longer.substr(0, 259) : longer);
}

}  // namespace options_test
