// Every registered command and method with each argument left out in turn
// and each given with the wrong kind, run from a macro as a user would:
// a left-out argument reaches the plug-in as a null entry and gets the
// plug-in's message for its position (or is accepted where it may be left
// out); an argument of the wrong kind is the host's refusal and never
// reaches the plug-in. Every registered command and method must have a row,
// so a new command is one row in kMatrix.
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/macro/run_macro.hpp"
#include "sweep_world.hpp"

namespace quillet::test {
namespace {

// The plug-in's English texts of the messages the matrix meets.
const std::map<int, const char*> kTexts = {
    {11001, "Expected spectrum: parameter 1"},
    {11002, "Expected scalar: parameter 2"},
    {11003, "Expected varname: parameter 3"},
    {11004, "Expected varname: parameter 4"},
    {11007, "Parameter 1:  expected chromatogram"},
    {11008, "Parameter 2:  expected retention time"},
    {11011, "Parameter 3:  expected molecular weight."},
    {11013, "Parameter 3:  expected ion mass."},
    {11014, "Parameter 3:  expected abundance value."},
    {11015, "Parameter 3:  expected result number."},
    {11018, "Parameter 2:  expected result number."},
    {11029, "Parameter 1: expected filename."},
    {11030, "Parameter 2: expected chromatogram"},
    {11032, "Parameter 4: expected chromatogram"},
    {11033, "Parameter 3: expected chromatogram"},
    {11046, "Expected description string as parameter 2"},
    {11047, "Expected charge value as parameter 4"},
    {11048, "Expected charge value as parameter 5"},
};

// What leaving one argument out gives.
struct LeftOut {
  int message = 0;       // 0: accepted, the call succeeds
  bool warning = false;  // raised, but the command returns 0 and the macro goes on
};
constexpr LeftOut kAccepted{};
constexpr LeftOut Error(int message) { return {message, false}; }
constexpr LeftOut Warning(int message) { return {message, true}; }

struct MatrixRow {
  const char* name;                 // command, or TYPE.METHOD
  std::vector<const char*> kinds;   // documented parameter kinds: N, S, V, MS, CGRAM, ARRAY
  std::vector<const char*> valid;   // a valid argument for each
  std::vector<LeftOut> leftOut;     // per position
};

const std::vector<MatrixRow>& Matrix() {
  static const std::vector<MatrixRow> rows = {
      {"GETPEAKVAL", {"MS", "N", "V", "V"}, {"ms", "1", "a", "b"},
       {Error(11001), Error(11002), Error(11003), Error(11004)}},
      {"ADDMWITEM", {"CGRAM", "N", "N", "N", "N", "N"}, {"cg", "1.0", "500", "1", "2", "30"},
       {Error(11007), Error(11008), Error(11011), Error(11047), Error(11048), kAccepted}},
      {"ADDIONITEM", {"CGRAM", "N", "N", "N"}, {"cg", "1.0", "300", "3"},
       {Error(11007), Error(11008), Error(11013), kAccepted}},
      {"ADDRETRESULT", {"CGRAM", "N", "N"}, {"cg", "1.5", "10"}, {Error(11007), Error(11008), Error(11014)}},
      {"GETRETRESULT", {"CGRAM", "N", "V", "V", "V", "V"}, {"cg", "1", "rt", "ab", "nmw", "nion"},
       {Warning(11007), Warning(11018), kAccepted, kAccepted, kAccepted, kAccepted}},
      {"CLEARRETRESULTS", {"CGRAM"}, {"cg"}, {Error(11007)}},
      {"LCMS_WRITERESULTS", {"S", "CGRAM", "CGRAM", "CGRAM", "N", "N"}, {"file$", "cg", "lc", "lc", "0.2", "0"},
       {Error(11029), Error(11030), Error(11033), Error(11032), kAccepted, kAccepted}},
      {"LCMSDescription", {"CGRAM", "S"}, {"cg", "\"QC-03\""}, {Error(11007), Error(11046)}},
      {"LCMSHelp", {}, {}, {}},
      // The option commands: every position may be left out (the dialog
      // flag left out shows the dialog, answered here as OK).
      {"LCMSSetRunOptions", {"N", "N", "N", "N", "N", "N", "N", "N", "N", "N", "N", "S", "N"},
       {"1", "5", "0", "1", "0", "1", "0", "30", "0", "1", "0", "\"run.svx\"", "0"},
       std::vector<LeftOut>(13, kAccepted)},
      {"LCMSGetRunOptions", {"V", "V", "V", "V", "V", "V", "V", "V", "V", "V", "V", "V"},
       {"r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9", "r10", "r11$", "r12"},
       std::vector<LeftOut>(12, kAccepted)},
      {"LCMSSetPkAlign", {"N", "N", "N", "N", "N", "N", "N"}, {"0.5", "0.6", "0.3", "1", "1.2", "0.4", "0"},
       std::vector<LeftOut>(7, kAccepted)},
      {"LCMSGetPkAlign", {"V", "V", "V", "V", "V", "V"}, {"a1", "a2", "a3", "a4", "a5", "a6"},
       std::vector<LeftOut>(6, kAccepted)},
      {"LCMSSetRptOptions", {"N", "ARRAY", "N"}, {"1", "[1, 1, 0, 1, 0, 0, 12.5, 2]", "0"},
       std::vector<LeftOut>(3, kAccepted)},
      {"LCMSGetRptOptions", {"V", "V"}, {"orientation", "rpt"}, std::vector<LeftOut>(2, kAccepted)},
      {"MS.GETNUMPEAKS", {}, {}, {}},
      {"CGRAM.GETNUMPEAKS", {}, {}, {}},
      {"CGRAM.NUMRETRESULTS", {}, {}, {}},
      {"CGRAM.GETMWITEM", {"N", "N"}, {"1.0", "1"}, {Error(11008), Error(11015)}},
      {"CGRAM.GETIONITEM", {"N", "N"}, {"1.0", "1"}, {Error(11008), Error(11015)}},
      {"CGRAM.GETCLOSESTPEAK", {"N"}, {"2.2"}, {Error(11002)}},
  };
  return rows;
}

// The host's word for a kind, and an argument of another kind with the
// host's word for what it found.
std::string Expected(const std::string& kind) {
  if (kind == "N") return "a number";
  if (kind == "S") return "a text";
  if (kind == "V") return "a variable name";
  if (kind == "MS") return "a spectrum (MS)";
  if (kind == "ARRAY") return "an array (ARRAY)";
  return "a chromatogram (CGRAM)";
}
std::pair<std::string, std::string> WrongArgument(const std::string& kind) {
  if (kind == "N") return {"\"12\"", "a text"};
  if (kind == "S") return {"12", "a number"};
  if (kind == "V") return {"a + 1", "an expression"};
  if (kind == "MS") return {"cg", "a chromatogram (CGRAM)"};
  if (kind == "ARRAY") return {"12", "a number"};
  return {"ms", "a spectrum (MS)"};
}

std::uint8_t CodeOf(const std::string& kind) {
  if (kind == "N") return hostapi::kParamNumber;
  if (kind == "S") return hostapi::kParamString;
  if (kind == "V") return hostapi::kParamVarName;
  if (kind == "MS") return host::kMsTypeId;
  if (kind == "ARRAY") return host::kArrayTypeId;
  return host::kCgramTypeId;
}

class ArgumentMatrix : public SweepTest {
 protected:
  void SetUp() override {
    SweepTest::SetUp();
    world_ = MakeWorld();
    ASSERT_EQ(Processor().SetObjectVariable("cg", host::ObjectRef::Share(Processor(), world_.cg.get())), hostapi::kOk);
    ASSERT_EQ(Processor().SetObjectVariable("lc", host::ObjectRef::Share(Processor(), world_.lc.get())), hostapi::kOk);
    ASSERT_EQ(Processor().SetObjectVariable("ms", host::ObjectRef::Share(Processor(), world_.ms.get())), hostapi::kOk);
    ASSERT_EQ(Processor().SetTextVariable("file$", world_.resultsFile.string()), hostapi::kOk);
    ASSERT_EQ(Run("ADDRETRESULT cg, 1.0, 5\nADDMWITEM cg, 1.0, 600, 1, 2, 10\nADDIONITEM cg, 1.0, 400, 10\n"), 0)
        << err_.str();
  }
  int Run(const std::string& source) {
    out_.str("");
    err_.str("");
    return host::macro::RunMacroText(Processor(), source, "m.mac", world_.folder, out_, err_);
  }
  // The statement calling `row` with `args`.
  static std::string Statement(const MatrixRow& row, const std::vector<std::string>& args) {
    std::string joined;
    for (std::size_t i = 0; i < args.size(); ++i) joined += (i > 0 ? ", " : "") + args[i];
    const std::string name = row.name;
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos) return name + (joined.empty() ? "" : " " + joined) + "\n";
    const std::string self = name.substr(0, dot) == "MS" ? "ms" : "cg";
    return "x = " + self + "." + name.substr(dot + 1) + "(" + joined + ")\n";
  }

  // What `quillet-host commands` lists of the plug-in, by name: each row
  // "command  NAME  KIND, KIND, ...  ; what it does" (or "method").
  struct Listed {
    std::string params;  // "KIND, KIND, ..."
    std::string note;    // "what it does"
  };
  std::map<std::string, Listed> ListedOfThePlugIn() {
    std::ostringstream listed;
    host::macro::ListCommands(Processor(), listed);
    std::map<std::string, Listed> rows;
    std::istringstream in(listed.str());
    for (std::string line; std::getline(in, line);) {
      std::istringstream words(line);
      std::string kind, name, rest;
      words >> kind >> name >> std::ws;
      std::getline(words, rest);
      if (kind != "command" && kind != "method") continue;
      const std::size_t note = rest.find("; ");
      Listed& row = rows[name];
      row.params = rest.substr(0, note);
      while (!row.params.empty() && row.params.back() == ' ') row.params.pop_back();
      if (note != std::string::npos) row.note = rest.substr(note + 2);
    }
    return rows;
  }

  World world_;
  std::ostringstream out_, err_;
};

TEST_F(ArgumentMatrix, EveryRegisteredCommandAndMethodHasARowWithItsDocumentedSignature) {
  std::map<std::string, std::vector<std::uint8_t>> registered;
  for (const host::CommandInfo& c : Processor().Commands()) registered[c.name] = c.params;
  for (const host::MethodInfo& m : Processor().Methods()) {
    registered[Processor().TypeName(m.ownerType) + "." + m.name] = m.params;
  }
  std::set<std::string> rows;
  for (const MatrixRow& row : Matrix()) {
    rows.insert(row.name);
    const auto it = registered.find(row.name);
    if (it == registered.end()) {
      ADD_FAILURE() << row.name << " has a row but is not registered";
      continue;
    }
    std::vector<std::uint8_t> documented;
    for (const char* kind : row.kinds) documented.push_back(CodeOf(kind));
    EXPECT_EQ(it->second, documented) << row.name << " is registered with other parameters";
    EXPECT_EQ(row.valid.size(), row.kinds.size()) << row.name;
    EXPECT_EQ(row.leftOut.size(), row.kinds.size()) << row.name;
  }
  for (const auto& [name, params] : registered) EXPECT_TRUE(rows.count(name)) << name << " has no row in the matrix";
}

TEST_F(ArgumentMatrix, EachArgumentLeftOutGetsTheMessageOfItsPosition) {
  int cases = 0;
  for (const MatrixRow& row : Matrix()) {
    for (std::size_t i = 0; i < row.kinds.size(); ++i) {
      std::vector<std::string> args(row.valid.begin(), row.valid.end());
      args[i] = "";
      // A left-out argument at the end is simply not written.
      while (!args.empty() && args.back().empty()) args.pop_back();
      const std::string statement = Statement(row, args);
      SCOPED_TRACE(statement);
      const LeftOut& expected = row.leftOut[i];
      const int status = Run(statement);
      ++cases;
      if (expected.message == 0) {
        EXPECT_EQ(status, 0) << err_.str();
        EXPECT_EQ(err_.str(), "");
        continue;
      }
      const std::string line = std::to_string(expected.message) + ": " + kTexts.at(expected.message);
      if (expected.warning) {
        EXPECT_EQ(status, 0);
        EXPECT_EQ(err_.str(), "m.mac:1: warning " + line + "\n");
      } else {
        EXPECT_EQ(status, host::macro::kExitMacroError);
        EXPECT_EQ(err_.str(), "m.mac:1: error " + line + "\n");
      }
    }
  }
  std::cout << "argument matrix: " << cases << " left-out arguments\n";
}

// `quillet-host commands` brackets exactly the parameters that may be left
// out without a message: its list and the plug-in's behaviour agree.
TEST_F(ArgumentMatrix, TheCommandListBracketsExactlyTheParametersThatMayBeLeftOut) {
  std::map<std::string, Listed> listed = ListedOfThePlugIn();
  const std::map<std::string, std::string> words = {{"N", "number"}, {"S", "string"}, {"V", "varname"}};
  for (const MatrixRow& row : Matrix()) {
    if (std::string(row.name).find('.') != std::string::npos) continue;  // methods
    std::string expected;
    for (std::size_t i = 0; i < row.kinds.size(); ++i) {
      const std::string kind = words.count(row.kinds[i]) ? words.at(row.kinds[i]) : row.kinds[i];
      const bool optional = row.leftOut[i].message == 0;
      expected += (i > 0 ? ", " : "") + (optional ? "[" + kind + "]" : kind);
    }
    ASSERT_TRUE(listed.count(row.name)) << row.name << " is not listed";
    EXPECT_EQ(listed[row.name].params, expected) << row.name;
  }
}

// It also says what each registered command does and each method gives, as
// it says of the host's own: a new command of the plug-in needs its line.
TEST_F(ArgumentMatrix, TheCommandListSaysWhatEachCommandAndMethodIsFor) {
  std::map<std::string, Listed> listed = ListedOfThePlugIn();
  std::vector<std::string> registered;
  for (const host::CommandInfo& c : Processor().Commands()) registered.push_back(c.name);
  for (const host::MethodInfo& m : Processor().Methods()) {
    registered.push_back(Processor().TypeName(m.ownerType) + "." + m.name);
  }
  EXPECT_EQ(listed.size(), registered.size());
  for (const std::string& name : registered) {
    ASSERT_TRUE(listed.count(name)) << name << " is not listed";
    const std::string& note = listed[name].note;
    EXPECT_GE(note.size(), 20u) << name << " is listed without what it is for: '" << note << "'";
  }
}

TEST_F(ArgumentMatrix, EachArgumentOfTheWrongKindIsRefusedByTheHost) {
  int cases = 0;
  for (const MatrixRow& row : Matrix()) {
    for (std::size_t i = 0; i < row.kinds.size(); ++i) {
      std::vector<std::string> args(row.valid.begin(), row.valid.end());
      const auto [wrong, found] = WrongArgument(row.kinds[i]);
      args[i] = wrong;
      const std::string statement = Statement(row, args);
      SCOPED_TRACE(statement);
      Processor().BeginReport();
      const int status = Run(statement);
      ++cases;
      EXPECT_EQ(status, host::macro::kExitMacroError);
      EXPECT_EQ(err_.str(), "m.mac:1: error: " + std::string(row.name) + ": argument " + std::to_string(i + 1) +
                                ": expected " + Expected(row.kinds[i]) + ", found " + found + "\n");
      EXPECT_TRUE(Processor().Raised().empty()) << "the plug-in was called";
    }
  }
  std::cout << "argument matrix: " << cases << " arguments of the wrong kind\n";
}

}  // namespace
}  // namespace quillet::test
