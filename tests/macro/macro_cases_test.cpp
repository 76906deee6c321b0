// End-to-end macro cases: each tests/macro/cases/NAME.expected (with its
// macro NAME.mac, when it has one) is run through the built quillet-host in
// a fresh folder, and the standard output, error output, exit status and
// the files named in the case must match exactly.
//
// NAME.expected:
//   args: run {macro} --set _INSTNUM=1     (default: run {macro})
//   args: run {examples}/lcms-run.mac      ({examples}: the shipped examples' folder,
//                                           also inside a word: --set RUN$={examples}/...)
//   mkdir: inis                            (folders made in the run folder first)
//   exit: 1
//   --- stdout
//   ...lines...
//   --- stderr
//   ...lines...
//   --- file results.ini
//   ...lines...
//   --- stdout includes
//   --- file results.ini includes
//   ...lines that must stand among the output's (file's) lines, in this order...
// A missing stdout or stderr section means that stream stays empty. The
// macro is copied into the run folder, and cases/data is reachable there as
// data/, so diagnostics read "NAME.mac:LINE: ..." and outputs land beside it.
// A message that gives a whole path names the run folder as {folder}, the
// host's own macros as {macros} and the examples' folder as {examples} in
// the expectations.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kCasesDir = MACRO_CASES_DIR;
const fs::path kHostMacrosDir = HOST_MACROS_DIR;
const std::string kExamplesDir = EXAMPLES_DIR;

struct MacroCase {
  std::string name;
  std::vector<std::string> args;
  std::vector<std::string> folders;
  int exit = 0;
  // What a stream or file must hold: exactly `text`, or (includes) these
  // lines among its own, in order.
  struct Expectation {
    std::string text;
    bool includes = false;
  };
  Expectation out;
  std::string err;
  std::map<std::string, Expectation> files;
};

void PrintTo(const MacroCase& c, std::ostream* os) { *os << c.name; }

// The whole file; a read that stops early fails the test instead of
// comparing a part.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(in.bad()) << path;
  return text;
}

MacroCase ParseCase(const fs::path& expectedFile) {
  MacroCase c;
  c.name = expectedFile.stem().string();
  std::string argsLine = "run {macro}";
  std::istringstream in(ReadFile(expectedFile));
  std::string line;
  std::string* section = nullptr;
  constexpr std::string_view kIncludes = " includes";
  while (std::getline(in, line)) {
    if (line.rfind("--- ", 0) == 0) {
      std::string what = line.substr(4);
      const bool includes =
          what.size() > kIncludes.size() && what.compare(what.size() - kIncludes.size(), kIncludes.size(), kIncludes) == 0;
      if (includes) what.resize(what.size() - kIncludes.size());
      if (what == "stdout") {
        c.out.includes = includes;
        section = &c.out.text;
      } else if (what == "stderr" && !includes) {
        section = &c.err;
      } else if (what.rfind("file ", 0) == 0) {
        MacroCase::Expectation& file = c.files[what.substr(5)];
        file.includes = includes;
        section = &file.text;
      } else {
        ADD_FAILURE() << expectedFile << ": unknown section " << line;
      }
      continue;
    }
    if (section != nullptr) {
      *section += line + "\n";
    } else if (line.rfind("args:", 0) == 0) {
      argsLine = line.substr(5);
    } else if (line.rfind("mkdir:", 0) == 0) {
      std::istringstream names(line.substr(6));
      for (std::string name; names >> name;) c.folders.push_back(name);
    } else if (line.rfind("exit:", 0) == 0) {
      c.exit = std::stoi(line.substr(5));
    } else if (!line.empty()) {
      ADD_FAILURE() << expectedFile << ": unknown line " << line;
    }
  }
  std::istringstream words(argsLine);
  for (std::string word; words >> word;) {
    if (word == "{macro}") word = c.name + ".mac";
    if (const std::size_t at = word.find("{examples}"); at != std::string::npos) {
      word.replace(at, std::string_view("{examples}").size(), kExamplesDir);
    }
    c.args.push_back(word);
  }
  return c;
}

std::vector<MacroCase> AllCases() {
  std::vector<MacroCase> cases;
  for (const auto& entry : fs::directory_iterator(kCasesDir)) {
    if (entry.path().extension() == ".expected") cases.push_back(ParseCase(entry.path()));
  }
  std::sort(cases.begin(), cases.end(), [](const MacroCase& a, const MacroCase& b) { return a.name < b.name; });
  return cases;
}

struct Outcome {
  int exit = -1;
  std::string out;
  std::string err;
};

// Runs quillet-host in `folder` with `args`, its output streams into files
// (into one file, `out`, with `oneStream`, as a terminal or `2>&1` shows them).
// It runs without a display, so help opens no window, unless `environment`
// gives one (NAME=VALUE pairs set for it).
Outcome RunHost(const fs::path& folder, const std::vector<std::string>& args, bool oneStream = false,
                const std::vector<std::pair<std::string, std::string>>& environment = {}) {
  const fs::path outFile = folder / ".stdout", errFile = folder / ".stderr";
  const pid_t child = fork();
  if (child == 0) {
    alarm(120);  // a run that hangs (on a FIFO, say) is ended, not waited for
    if (chdir(folder.c_str()) != 0) _exit(127);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = oneStream ? dup(out) : open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
    std::vector<std::string> argv = {QUILLET_HOST_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    execv(raw[0], raw.data());
    _exit(127);
  }
  Outcome outcome;
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return outcome;
  outcome.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  outcome.out = ReadFile(outFile);
  if (!oneStream) outcome.err = ReadFile(errFile);
  return outcome;
}

void ExpectMatch(const std::string& actual, const MacroCase::Expectation& expected, const std::string& what) {
  if (!expected.includes) {
    EXPECT_EQ(actual, expected.text) << what;
    return;
  }
  std::istringstream have(actual), want(expected.text);
  std::string wanted, line;
  while (std::getline(want, wanted)) {
    bool found = false;
    while (!found && std::getline(have, line)) found = line == wanted || line == wanted + "\r";
    EXPECT_TRUE(found) << what << " lacks, or has out of order: " << wanted << "\nit holds:\n" << actual;
    if (!found) return;
  }
}

// `text` with {folder}, {macros} and {examples} made the whole paths the
// host shows.
std::string Placed(std::string text, const fs::path& folder) {
  const std::pair<std::string, std::string> places[] = {
      {"{folder}", fs::weakly_canonical(folder).string()},
      {"{macros}", fs::weakly_canonical(kHostMacrosDir).string()},
      {"{examples}", kExamplesDir},
  };
  for (const auto& [mark, path] : places) {
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + path.size())) {
      text.replace(at, mark.size(), path);
    }
  }
  return text;
}

class MacroCaseTest : public ::testing::TestWithParam<MacroCase> {};

TEST_P(MacroCaseTest, MatchesItsExpectation) {
  const profile_test::TempFolder temp;
  const fs::path folder = temp.path();
  MacroCase c = GetParam();
  c.out.text = Placed(c.out.text, folder);
  c.err = Placed(c.err, folder);
  for (auto& [name, file] : c.files) file.text = Placed(file.text, folder);
  const fs::path macro = kCasesDir / (c.name + ".mac");
  if (fs::exists(macro)) fs::copy_file(macro, folder / macro.filename());
  if (fs::exists(kCasesDir / "data")) fs::create_directory_symlink(kCasesDir / "data", folder / "data");

  for (const std::string& name : c.folders) fs::create_directories(folder / name);
  const Outcome outcome = RunHost(folder, c.args);
  ExpectMatch(outcome.out, c.out, "stdout of " + c.name);
  EXPECT_EQ(outcome.err, c.err) << "stderr of " << c.name;
  EXPECT_EQ(outcome.exit, c.exit) << "exit status of " << c.name;
  for (const auto& [name, expectation] : c.files) {
    ASSERT_TRUE(fs::exists(folder / name)) << c.name << " wrote no " << name;
    ExpectMatch(ReadFile(folder / name), expectation, name + " of " + c.name);
  }
}

// `--plugin NAME` without a folder names the file in the current folder; the
// library search path (which would find the built plug-in through the
// executable's run path) is never asked.
TEST(PluginOption, ABareNameIsTheFileInTheCurrentFolder) {
  const profile_test::TempFolder temp;
  const fs::path folder = temp.path();
  std::ofstream(folder / "libquillet.so") << "not a library\n";
  std::ofstream(folder / "one.mac") << "PRINT 1\n";
  const Outcome outcome = RunHost(folder, {"run", "one.mac", "--plugin", "libquillet.so"});
  EXPECT_EQ(outcome.exit, 2) << outcome.out << outcome.err;
  EXPECT_EQ(outcome.out, "");
  // The name as given, the file it stands for, and the loader's reason,
  // each once.
  EXPECT_EQ(outcome.err, "quillet-host: cannot load the plug-in libquillet.so (" +
                             (folder / "libquillet.so").string() + "): file too short\n");
}

// With both streams in one file, what the macro printed stands before what a
// command writes to the error stream, and each diagnostic after it.
TEST(OutputOrder, PrintedLinesStandBeforeWhatTheNextCommandWrites) {
  const profile_test::TempFolder temp;
  const fs::path folder = temp.path();
  std::ofstream(folder / "order.mac") << "PRINT \"one\"\nLCMSHelp\nPRINT \"two\"\nLCMSHelp 1\n";
  const Outcome outcome = RunHost(folder, {"run", "order.mac", "--set", "_HELPPATH$=/h/"}, true);
  EXPECT_EQ(outcome.exit, 1);
  EXPECT_EQ(outcome.out,
            "one\nhelp: no help file /h/QUILLET.HLP (_HELPPATH$ names the folder that holds QUILLET.HLP)\ntwo\n"
            "order.mac:4: error: LCMSHelp: argument 1: expected no arguments, found one\n");
}

// What LCMS_WRITERESULTS writes, `results` shows: each result in its row
// with its MS area, matched LC peak, charge ranges and ions, and the LC peak
// no result claimed in a row of its own.
TEST(ResultsCommand, ShowsTheRowsTheWriterWrote) {
  const profile_test::TempFolder temp;
  const fs::path folder = temp.path();
  std::ofstream(folder / "ms.csv") << "rt_min,area,abundance\n2.5,1200.4,10\n6.0,880,8\n";
  std::ofstream(folder / "lc.csv") << "rt_min,area,abundance\n1.0,50,1\n2.45,99.6,2\n";
  std::ofstream(folder / "write.mac") << "LOADCGRAM ms, \"ms.csv\"\nLOADCGRAM lc, \"lc.csv\"\n"
                                         "ADDRETRESULT ms, 2.5, 10\nADDMWITEM ms, 2.5, 1500.25, 2, 4, 5\n"
                                         "ADDIONITEM ms, 2.5, 751.13, 5\nADDIONITEM ms, 2.5, 501.09, 3\n"
                                         "ADDRETRESULT ms, 6.0, 8\n"
                                         "LCMS_WRITERESULTS \"out.ini\", ms, lc, lc, 0.1, 0\n";
  const Outcome written = RunHost(folder, {"run", "write.mac"});
  ASSERT_EQ(written.exit, 0) << written.out << written.err;

  const Outcome table = RunHost(folder, {"results", "out.ini"});
  EXPECT_EQ(table.exit, 0) << table.err;
  EXPECT_EQ(table.err, "");
  EXPECT_EQ(table.out,
            "3 rows: 2 results, 1 LC peak without a result; times in minutes\n"
            "Peak  MS time  MS area  LC time  LC area  MW (charges)      Ions (m/z)\n"
            "   1        -        -    1.000       50  -                 -\n"
            "   2    2.500     1200    2.450      100  1500.25 (2+..4+)  751.13, 501.09\n"
            "   3    6.000      880        -        -  -                 -\n");

  const Outcome csv = RunHost(folder, {"results", "--csv", "out.ini"});
  EXPECT_EQ(csv.exit, 0) << csv.err;
  EXPECT_EQ(csv.out,
            "peak,ms_time_min,ms_area,lc_time_min,lc_area,mw,ions\n"
            "1,,,1,50,,\n"
            "2,2.5,1200,2.45,100,1500.25 (2+..4+),751.13; 501.09\n"
            "3,6,880,,,,\n");
}

// Files the writer makes, however many peaks they hold, are read back: here
// 65535 LC peaks no result claims and 35000 results after them, 100535
// sections, far more than a list buffer of 4 KiB takes.
TEST(ResultsCommand, ReadsEveryPeakCountTheWriterMakes) {
  const fs::path folder = fs::temp_directory_path() / ("quillet-results-many-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  {
    std::ofstream lc(folder / "lc.csv");
    lc << "rt_min,area,abundance\n";
    for (int k = 1; k <= 65535; ++k) lc << k / 1000.0 << ",1,1\n";
  }
  std::ofstream(folder / "ms.csv") << "rt_min,area,abundance\n100,1,1\n";
  std::ofstream(folder / "write.mac") << "LOADCGRAM lc, \"lc.csv\"\nLOADCGRAM ms, \"ms.csv\"\n"
                                         "FOR i = 1 TO 35000\nADDRETRESULT ms, 100 + i / 100, 1\nNEXT\n"
                                         "LCMS_WRITERESULTS \"many.ini\", ms, lc, lc, 0.0001\n";
  const Outcome written = RunHost(folder, {"run", "write.mac"});
  ASSERT_EQ(written.exit, 0) << written.out << written.err;
  const Outcome table = RunHost(folder, {"results", "--csv", "many.ini"});
  EXPECT_EQ(table.exit, 0) << table.err;
  EXPECT_EQ(table.err, "");
  EXPECT_EQ(std::count(table.out.begin(), table.out.end(), '\n'), 1 + 65535 + 35000);
  EXPECT_NE(table.out.find("\n100535,450,,,,,\n"), std::string::npos);
  fs::remove_all(folder);
}

// What is not a results file to read is refused with its reason, at once:
// a FIFO is not waited on, a file over 64 MiB is not read, and a section
// name that fills the list buffer to its last byte but one is no crash.
TEST(ResultsCommand, RefusesWhatItCannotReadAtOnce) {
  const fs::path folder = fs::temp_directory_path() / ("quillet-results-refused-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  ASSERT_EQ(mkfifo((folder / "fifo.ini").c_str(), 0644), 0);
  std::ofstream(folder / "huge.ini") << "[Header]\r\nVersion=1\r\n";
  fs::resize_file(folder / "huge.ini", (std::uintmax_t{64} << 20) + 1);
  std::ofstream(folder / "long-name.ini") << "[" << std::string(4094, 'A') << "]\r\n[B]\r\n";
  const std::pair<const char*, const char*> cases[] = {
      {"fifo.ini", "fifo.ini: is not a regular file (a FIFO, a device or a socket is not read)"},
      {"huge.ini", "huge.ini: larger than 64 MiB, the largest INI file this host reads"},
      {"long-name.ini", "long-name.ini: not a results file (it has no [Header] section with a Version key)"},
  };
  for (const auto& [file, message] : cases) {
    const Outcome outcome = RunHost(folder, {"results", file});
    EXPECT_EQ(outcome.exit, 2) << file;
    EXPECT_EQ(outcome.err, std::string("quillet-host: ") + message + "\n");
  }
  fs::remove_all(folder);
}

// With a display, LCMSHelp hands the contents page of the help index to the
// desktop's opener (here a stand-in that notes what it was given) and the
// macro goes on without waiting for it.
TEST(HelpOpener, OpensTheContentsPageWhereADisplayIsPresent) {
  const profile_test::TempFolder temp;
  const fs::path folder = temp.path();
  fs::create_directories(folder / "bin");
  fs::create_directories(folder / "help");
  std::ofstream(folder / "help" / "QUILLET.HLP") << "[Contents]\nPage=start.md\n";
  std::ofstream(folder / "help" / "start.md") << "# Help\n";
  const fs::path opener = folder / "bin" / "xdg-open";
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << (folder / "opened.tmp").string() << "\"\nmv \""
                        << (folder / "opened.tmp").string() << "\" \"" << (folder / "opened").string() << "\"\n";
  fs::permissions(opener, fs::perms::owner_all);
  std::ofstream(folder / "h.mac") << "LCMSHelp\nPRINT \"went on\"\n";
  const char* path = std::getenv("PATH");
  const Outcome outcome =
      RunHost(folder, {"run", "h.mac", "--set", "_HELPPATH$=help/"}, false,
              {{"DISPLAY", ":97"}, {"PATH", (folder / "bin").string() + ":" + (path != nullptr ? path : "/usr/bin:/bin")}});
  EXPECT_EQ(outcome.exit, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "went on\n");
  EXPECT_EQ(outcome.err, "help: opening help/start.md (contents)\n");
  // The opener runs on its own; give it time to have written its note (a
  // loaded machine starting a shell may take seconds).
  for (int i = 0; i < 1500 && !fs::exists(folder / "opened"); ++i) usleep(10000);
  EXPECT_EQ(ReadFile(folder / "opened"), (folder / "help" / "start.md").string() + "\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, MacroCaseTest, ::testing::ValuesIn(AllCases()),
                         [](const auto& c) {
                           std::string name = c.param.name;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
