// The pending-error ledger on its own: sequences of what happens during a
// command (host operations refused, messages raised, the plug-in lowering
// the count to withdraw a failure it tolerates) and the report each leaves.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/pending_errors.hpp"
#include "host/status.hpp"

namespace {

// One step of a command, replayed against the ledger by the test below. The number and the text
// are unused for a withdrawal.
struct Event {
  enum Kind {
    Refused,     // a host operation refused with `number`
    Raised,      // a message raised, counted by the ledger
    Formatted,   // a message raised by a formatter that counted it first
    Withdrawn,   // the plug-in lowers the count by one (when above 0)
  } kind;
  hostapi::Status number = 0;
  const char* text = "";
};

struct LedgerCase {
  const char* name;
  std::vector<Event> events;
  // Decides the report: the newest entry with this number becomes the error, and the other entries
  // that were not withdrawn become warnings.
  hostapi::Status returned;
  std::optional<std::string> error;  // the error's text, when one is reported
  std::vector<std::string> warnings;
  std::uint16_t count;  // the pending count after the events
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of LedgerCase. It
// prints the name of a case in place of its raw bytes.
void PrintTo(const LedgerCase& c, std::ostream* os) { *os << c.name; }

Event Refuse(const char* text, hostapi::Status status = host::kInjectedFailure) {
  return {Event::Refused, status, text};
}
Event Raise(hostapi::Status number, const char* text) { return {Event::Raised, number, text}; }
Event Format(hostapi::Status number, const char* text) { return {Event::Formatted, number, text}; }
const Event kWithdraw{Event::Withdrawn};

// The count and the warnings are stated separately because they can differ. A message followed by
// a withdrawal ends with count 0 and still warns, while a refusal passed on as status 7 leaves
// count 1 and no warning, being the error itself.
const LedgerCase kCases[] = {
    {"NothingHappened", {}, hostapi::kOk, std::nullopt, {}, 0},
    {"ARefusalLeftPendingIsAWarning", {Refuse("Op: a")}, hostapi::kOk, std::nullopt, {"Op: a"}, 1},
    {"ARefusalWithdrawnIsNoWarning", {Refuse("Op: a"), kWithdraw}, hostapi::kOk, std::nullopt, {}, 0},
    {"ARefusalPassedOnIsTheErrorAlone", {Refuse("Op: a", 7)}, 7, "Op: a", {}, 1},
    {"TheReturnedMessageIsTheErrorAndTheOthersWarnings",
     {Raise(11017, "none"), Raise(11016, "invalid")}, 11016, "invalid", {"none"}, 2},
    {"TheNewestMessageWithTheReturnedNumberIsTheError",
     {Raise(11016, "first"), Raise(11016, "second")}, 11016, "second", {"first"}, 2},
    {"AWithdrawalTakesTheNewestFailureNotYetWithdrawn",
     {Refuse("Op: first"), Refuse("Op: second"), kWithdraw}, hostapi::kOk, std::nullopt, {"Op: first"}, 1},
    {"AWithdrawalBetweenFailuresTakesTheOneBefore",
     {Refuse("Op: first"), kWithdraw, Refuse("Op: second")}, hostapi::kOk, std::nullopt, {"Op: second"}, 1},
    {"AWithdrawalBeforeAMessageTakesTheFailureBeforeIt",
     {Refuse("Op: first"), kWithdraw, Raise(11005, "message")}, hostapi::kOk, std::nullopt, {"message"}, 1},
    {"MessagesAreNeverWithdrawn",
     {Raise(11005, "message"), kWithdraw}, hostapi::kOk, std::nullopt, {"message"}, 0},
    {"AMessageItsFormatterCountedCountsOnce", {Format(11001, "message")}, hostapi::kOk, std::nullopt, {"message"}, 1},
    {"AWithdrawalOfNothingLeavesTheCountAtZero", {kWithdraw, Refuse("Op: a")}, hostapi::kOk, std::nullopt,
     {"Op: a"}, 1},
    {"AReturnedHostStatusIsDescribed", {}, host::kUnknownVariable, "no such variable", {}, 0},
    {"AReturnedStatusNothingDescribesIsNamed", {}, 4242, "status 4242", {}, 0},
};

class Ledger : public ::testing::TestWithParam<LedgerCase> {};

TEST_P(Ledger, LeavesTheReportOfItsEvents) {
  std::uint16_t count = 0;
  // The ledger works on the caller's counter through its address, so both sides can change it. The
  // counter must outlive the ledger.
  host::PendingErrors ledger(&count);
  ledger.Begin();
  for (const Event& e : GetParam().events) {
    switch (e.kind) {
      case Event::Refused: ledger.Refused(e.text, e.number); break;
      case Event::Raised: ledger.Raised(e.number, e.text, /*counted=*/false); break;
      case Event::Formatted:
        // Does the formatter's part first. The flag then keeps the ledger from adding a second one
        // for the same message.
        ++count;
        ledger.Raised(e.number, e.text, /*counted=*/true);
        break;
      case Event::Withdrawn:
        // Only the number changes and the ledger is not told. It has to notice the drop at its
        // next event or in Report: with two refusals and one withdrawal it finds 1 where it had
        // left 2, and gives up the newer refusal.
        if (count > 0) --count;
        break;
    }
  }
  const host::CommandReport report = ledger.Report(GetParam().returned);
  EXPECT_EQ(count, GetParam().count);
  if (GetParam().error) {
    ASSERT_TRUE(report.error.has_value());
    EXPECT_EQ(report.error->number, GetParam().returned);
    EXPECT_EQ(report.error->text, *GetParam().error);
  } else {
    // The streamed text is evaluated only when the expectation fails, which is when there is an
    // error to read.
    EXPECT_FALSE(report.error.has_value()) << report.error->text;
  }
  std::vector<std::string> warnings;
  for (const host::RaisedMessage& m : report.warnings) warnings.push_back(m.text);
  EXPECT_EQ(warnings, GetParam().warnings);
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(EverySequence, Ledger, ::testing::ValuesIn(kCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(LedgerCount, StopsAtItsLimitAndStartsAgainAtZero) {
  // One below the limit: the first refusal brings the count to 65535, and the second would wrap it
  // round to 0, which reads as nothing pending.
  std::uint16_t count = std::numeric_limits<std::uint16_t>::max() - 1;
  host::PendingErrors ledger(&count);
  ledger.Refused("Op: a", host::kInjectedFailure);
  ledger.Refused("Op: b", host::kInjectedFailure);
  EXPECT_EQ(count, std::numeric_limits<std::uint16_t>::max());
  ledger.Begin();
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(ledger.Messages().empty());
}

TEST(LedgerCount, MovesWithItsValueToAnotherPlace) {
  // The 9 is a leftover that must be overwritten: after the move the new place holds the 1 carried
  // over, not 10.
  std::uint16_t current = 0, older = 9;
  host::PendingErrors ledger(&current);
  ledger.Refused("Op: a", host::kInjectedFailure);
  ledger.CountIn(&older);
  EXPECT_EQ(older, 1);
  --older;  // the plug-in of the other revision withdraws it
  // The drop from 1 to 0 was made in the new place only, so an empty list shows that the ledger
  // now reads its count from there.
  EXPECT_TRUE(ledger.Report(hostapi::kOk).warnings.empty());
}

}  // namespace
