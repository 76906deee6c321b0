// The command call path of the macro interpreter: argument objects kept from
// one call of a statement to the next only while nothing else holds them,
// what a call found kept only while the registrations stay as they were,
// what PRINT wrote written out before a dialog, and texts built in place.
#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "host/macro/run_macro.hpp"
#include "host/objects.hpp"
#include "host/processor.hpp"
#include "hostapi/signature.hpp"
#include "language_case.hpp"
#include "platform/dialog_calls.hpp"
#include "platform/dialog_front_end.hpp"

namespace {

using hostapi::CCpClient;
using hostapi::OBJ_BASECLASS;
using hostapi::Status;

host::CommandProcessor* gProcessor = nullptr;
std::vector<double> gNumbersSeen;
int gCalls = 0;

// KEEP n, v: notes the number; the first call keeps both argument objects
// in variables of its own, as a plug-in may.
Status Keep(CCpClient*, OBJ_BASECLASS** const args) {
  gNumbersSeen.push_back(host::AsNumber(args[0])->value);
  if (gProcessor->ObjectVariable("first") == nullptr) {
    gProcessor->AssignVariableObject("first", args[0]);
    gProcessor->AssignVariableObject("firstname", args[1]);
  }
  return hostapi::kOk;
}

// GROW: registers one more command at each call, so the list of commands
// grows (and moves) while the macro runs.
Status Grow(CCpClient* client, OBJ_BASECLASS** const) {
  ++gCalls;
  const std::string name = "GROWN" + std::to_string(gCalls);
  return gProcessor->RegisterPackedCommand(name.c_str(), &Grow, hostapi::PackSignature({}), client);
}

Status Count(CCpClient*, OBJ_BASECLASS** const) {
  ++gCalls;
  return hostapi::kOk;
}

// ARRAY.TICK(): counts its calls and gives their number, a value made by a
// plug-in method.
Status Tick(CCpClient*, OBJ_BASECLASS** const, OBJ_BASECLASS** result) {
  ++gCalls;
  *result = gProcessor->MakeNumber(gCalls).Detach();
  return hostapi::kOk;
}

// ASK: asks a question in a message box.
Status Ask(CCpClient*, OBJ_BASECLASS** const) {
  MessageBoxA(nullptr, "Go on?", "Question", 0);
  return hostapi::kOk;
}

class CallPath : public ::testing::Test {
 protected:
  void SetUp() override {
    gProcessor = &processor_;
    gNumbersSeen.clear();
    gCalls = 0;
  }
  void TearDown() override { gProcessor = nullptr; }

  void Register(const char* name, hostapi::CommandHandler handler, std::initializer_list<std::uint8_t> codes) {
    ASSERT_EQ(processor_.RegisterPackedCommand(name, handler, hostapi::PackSignature(codes), &owner_), hostapi::kOk);
  }
  int Run(const std::string& source, std::ostream& out) {
    err_.str("");
    return host::macro::RunMacroText(processor_, source, "m.mac", ".", out, err_);
  }

  host::CommandProcessor processor_;
  CCpClient owner_{};
  std::ostringstream err_;
};

TEST_F(CallPath, AnArgumentTheCommandKeptIsNeverFilledInAgain) {
  Register("KEEP", &Keep, {hostapi::kParamNumber, hostapi::kParamVarName});
  std::ostringstream out;
  ASSERT_EQ(Run("FOR i = 1 TO 4\n  KEEP i * 10, v\nNEXT\n", out), 0) << err_.str();
  EXPECT_EQ(gNumbersSeen, (std::vector<double>{10, 20, 30, 40}));
  const OBJ_BASECLASS* first = processor_.ObjectVariable("first");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(host::AsNumber(first)->value, 10);
  EXPECT_EQ(host::TextOf(processor_.ObjectVariable("firstname")).value_or(""), "v");
}

TEST_F(CallPath, ACallFindsItsCommandAgainWhenTheRegistrationsChange) {
  Register("GROW", &Grow, {});
  Register("COUNT", &Count, {});
  std::ostringstream out;
  ASSERT_EQ(Run("FOR i = 1 TO 40\n  GROW\n  COUNT\nNEXT\n", out), 0) << err_.str();
  EXPECT_EQ(gCalls, 80);
  EXPECT_EQ(processor_.Commands().size(), 42u);
}

// An argument or an operand that calls a method is evaluated once each time
// its statement runs, never again to be made another way.
TEST_F(CallPath, WhatCallsAMethodIsEvaluatedOnceAPass) {
  Register("KEEP", &Keep, {hostapi::kParamNumber, hostapi::kParamVarName});
  const std::uint8_t codes[] = {host::kArrayTypeId};
  ASSERT_EQ(processor_.RegisterTypeMethod("TICK", &Tick, 1, codes, &owner_), hostapi::kOk);
  std::ostringstream out;
  ASSERT_EQ(Run("a = [1]\nFOR i = 1 TO 4\n  KEEP a.TICK() * 10 + i, v\nNEXT\nx = a.TICK() - 1\n"
                "IF a.TICK() = 6 AND a.TICK() > 0 THEN\n  PRINT x, a.TICK() + a.TICK()\nENDIF\n",
                out),
            0)
      << err_.str();
  EXPECT_EQ(gNumbersSeen, (std::vector<double>{11, 22, 33, 44}));
  EXPECT_EQ(out.str(), "4 17\n");
  EXPECT_EQ(gCalls, 9);
}

// Counts what reached the stream's destination (at each flush) apart from
// what was written into its buffer.
class FlushedText : public std::stringbuf {
 public:
  std::string flushed;

 protected:
  int sync() override {
    flushed = str();
    return 0;
  }
};

class RecordingFrontEnd final : public platform::DialogFrontEnd {
 public:
  explicit RecordingFrontEnd(const FlushedText& out) : out_(out) {}
  void RunModal(platform::DialogWindow&) override {}
  int AnswerMessageBox(const platform::MessageBoxRequest&) override {
    seenWhenAsked = out_.flushed;
    return 1;
  }
  std::optional<std::string> AnswerOpenFile(const platform::OpenFileRequest&) override { return std::nullopt; }
  std::string seenWhenAsked;

 private:
  const FlushedText& out_;
};

TEST_F(CallPath, WhatWasPrintedIsWrittenOutBeforeADialog) {
  Register("ASK", &Ask, {});
  FlushedText buffer;
  std::ostream out(&buffer);
  RecordingFrontEnd frontEnd(buffer);
  int status = 0;
  {
    const platform::ScopedDialogFrontEnd answering(&frontEnd);
    status = Run("PRINT \"before the question\"\nASK\nPRINT \"after\"\n", out);
  }
  ASSERT_EQ(status, 0) << err_.str();
  EXPECT_EQ(frontEnd.seenWhenAsked, "before the question\n");
  EXPECT_EQ(buffer.flushed, "before the question\nafter\n");  // and all of it at the end
}

// Texts built a piece at a time are added to in place; what they hold and
// every error are as for any join.
const macro_test::LanguageCase kAppends[] = {
    {"PartsInOrder", "s$ = \"a\"\ns$ = s$ + \"b\" + 1 + 2.5\ns$ = s$ + (1 + 2) + s$\nPRINT s$\n",
     "ab12.53ab12.5\n", "", 0},
    {"AppendingToItsOwnText", "s$ = \"xy\"\nFOR i = 1 TO 3\n  s$ = s$ + s$\nNEXT\nPRINT s$, LEN(s$)\n",
     "xyxyxyxyxyxyxyxy 16\n", "", 0},
    {"AnUnsetText", "s$ = s$ + \"a\"\n", "", "m.mac:1: error: the variable s$ has no value\n", 1},
    {"AnArrayPart", "s$ = \"a\"\ns$ = s$ + [1]\n", "", "m.mac:2: error: '+' cannot combine a text with an array (ARRAY)\n",
     1},
    {"AnUnsetPart", "s$ = \"a\"\ns$ = s$ + \"b\" + nothing\n", "", "m.mac:2: error: the variable nothing has no value\n",
     1},
    // Too long at its second part: the text is left as it was.
    {"TooLongLeavesTheTextAsItWas",
     "s$ = \"x\"\nFOR i = 1 TO 20\n  s$ = s$ + s$\nNEXT\nt$ = s$\nPRINT LEN(s$)\ns$ = \"\"\ns$ = s$ + t$ + \"y\"\n",
     "1048576\n", "m.mac:8: error: the joined text would be longer than 1048576 bytes\n", 1},
    // Another variable first: an ordinary join.
    {"NotItsOwnTextFirst", "a$ = \"1\"\ns$ = \"2\"\ns$ = a$ + s$\nPRINT s$\n", "12\n", "", 0},
};

class Appends : public ::testing::TestWithParam<macro_test::LanguageCase> {};
TEST_P(Appends, GiveTheJoinedText) { macro_test::ExpectCase(GetParam()); }
INSTANTIATE_TEST_SUITE_P(CallPath, Appends, ::testing::ValuesIn(kAppends),
                         [](const auto& c) { return std::string(c.param.name); });

// The text the failing append would have made is not made: s$ keeps what it had.
TEST_F(CallPath, AFailingAppendKeepsTheText) {
  std::ostringstream out;
  ASSERT_EQ(Run("s$ = \"x\"\nFOR i = 1 TO 20\n  s$ = s$ + s$\nNEXT\ns$ = s$ + \"a\" + s$\n", out), 1);
  EXPECT_EQ(processor_.TextVariable("s$").value_or("").size(), 1048576u);
}

}  // namespace
