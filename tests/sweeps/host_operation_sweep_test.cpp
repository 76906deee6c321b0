// Every host operation an operation makes, failed in turn: variable writes
// and look-ups, registrations, type look-ups, object operations (attach,
// detach, enumerate, release), variable assignments and the value-object
// factory. For each row and each host operation the n-th call fails for
// n = 1, 2, ... until the row makes no more. Each failed run must end in one
// of the outcomes the plug-in's rules allow:
//   passed on  - the host's own failing status returned unchanged;
//   reported   - one of the plug-in's messages raised and its status returned;
//   withdrawn  - status 0, the tolerated failure withdrawn from the
//                pending-error count;
//   left       - status 0 with the failure (or a message raised for it)
//                left on the pending-error count, where the command's own
//                rules say so.
// Which of them each call's failure must give is written in Documented().
// With a dialog shown, a run that gives 0 leaves what the dialog leaves
// when answered or when cancelled (a refused write of _BUTTON aside).
// A failed run (status not 0) leaves the results, the attached objects, the
// options and the files as they were and nothing allocated behind. Each row
// is its own case; one more case checks that the rows together make every
// host operation, and prints the outcomes per operation.
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "host/status.hpp"
#include "server/messages.hpp"
#include "sweep_run.hpp"

namespace quillet::test {
namespace {

// Every host operation (and utility of the host's library) the host's list
// of fault sites declares.
const std::vector<std::string_view>& HostOperations() {
  static const std::vector<std::string_view> sites = SitesOfKinds({platform::faults::SiteKind::HostOperation});
  return sites;
}

// Host operations no row makes yet, with the reason; one that is made and
// listed here fails the sweep.
const std::map<std::string, const char*> kNotYetMade = {};

struct RowOperation {
  std::string row, operation;
  auto operator<=>(const RowOperation&) const = default;
};

std::string Times(int count, const std::string& outcome) {
  std::string out;
  for (int i = 0; i < count; ++i) out += (i > 0 ? ", " : "") + outcome;
  return out;
}

// The documented outcome of each call failed in turn (call 1, 2, ...), for
// every row and host operation the rows make. A swept pair missing here,
// or an outcome other than the one written, fails the sweep.
const std::map<RowOperation, std::string>& Documented(bool olderHost);

const std::map<RowOperation, std::string>& DocumentedForBoth() {
  static const std::map<RowOperation, std::string> table = {
      // The create-instance message ends at the first failed look-up or
      // registration, with its status.
      {{"Connect", "host.LookupTypeId"}, Times(3, "passed on")},
      {{"Connect", "host.RegisterObjectType"}, "passed on"},
      {{"Connect", "host.RegisterTypeMethod"}, Times(6, "passed on")},
      {{"Connect", "host.RegisterPackedCommand"}, Times(8, "passed on")},
      {{"Connect", "host.RegisterArrayCommand"}, Times(7, "passed on")},
      // GETPEAKVAL returns a failed write's status at once.
      {{"GetPeakVal", "host.SetNumericVariable"}, "passed on, passed on"},
      // ADDRETRESULT makes no label beside one it could not see: a refused
      // enumeration is 11010, and so is a refused attachment.
      {{"AddRetResultFirst", "host.ObjectOperation"}, "reported 11010, reported 11010"},
      {{"AddRetResultNewKey", "host.ObjectOperation"}, "reported 11010"},
      {{"AddRetResultReplace", "host.ObjectOperation"}, "reported 11010"},
      // Without a label there is no result to add to or read: 11012.
      {{"AddMwItemFirst", "host.ObjectOperation"}, "reported 11012"},
      {{"AddMwItemMiddle", "host.ObjectOperation"}, "reported 11012"},
      {{"AddIonItemFirst", "host.ObjectOperation"}, "reported 11012"},
      {{"AddIonItemMiddle", "host.ObjectOperation"}, "reported 11012"},
      {{"GetMwItem", "host.ObjectOperation"}, "reported 11012"},
      {{"GetIonItem", "host.ObjectOperation"}, "reported 11012"},
      // GETRETRESULT returns 0 in every case: a failed write ends it and
      // stays pending; no label raises 11017.
      {{"GetRetResult", "host.SetNumericVariable"}, Times(4, "left pending")},
      {{"GetRetResult", "host.ObjectOperation"}, "left pending"},
      // CLEARRETRESULTS: no label is nothing to clear; the statuses of the
      // detach and the release are not looked at.
      {{"ClearRetResults", "host.ObjectOperation"}, "withdrawn, left pending, left pending"},
      // No label: a results file with no results.
      {{"WriteResults", "host.ObjectOperation"}, "withdrawn"},
      // A _HELPPATH$ that cannot be read is an empty folder, not withdrawn.
      {{"Help", "host.GetStringVariable"}, "left pending"},
      // The value-object factory's status is the method's.
      {{"MsGetNumPeaks", "host.CreateValueObject"}, "passed on"},
      {{"CgramGetNumPeaks", "host.CreateValueObject"}, "passed on"},
      {{"NumRetResults", "host.CreateValueObject"}, "passed on"},
      {{"GetMwItem", "host.CreateValueObject"}, "passed on"},
      {{"GetIonItem", "host.CreateValueObject"}, "passed on"},
      {{"GetClosestPeak", "host.CreateValueObject"}, "passed on"},
      // No label counts no results.
      {{"NumRetResults", "host.ObjectOperation"}, "withdrawn"},
      // The get commands stop at the first refused write, with its status;
      // the report options array that cannot be assigned is 11077 (locator 24).
      {{"GetRunOptions", "host.SetNumericVariable"}, Times(11, "passed on")},
      {{"GetRunOptions", "host.SetStringVariable"}, "passed on"},
      {{"GetPkAlign", "host.SetNumericVariable"}, Times(6, "passed on")},
      {{"GetRptOptions", "host.SetNumericVariable"}, "passed on"},
      {{"GetRptOptions", "host.CreateValueObject"}, "passed on"},
      {{"GetRptOptions", "host.AssignVariableObject"}, "reported 11077"},
      // LCMSSetRunOptions never reports: an unreadable _INSTNUM offers
      // deconvolution and is withdrawn; for the INI's folder an unreadable
      // _EXEPATH$ is left pending, an unreadable _APPNAME$ withdrawn.
      {{"SetRunOptions", "host.GetNumericVariable"}, "withdrawn"},
      {{"SetRunOptions", "host.GetStringVariable"}, "left pending, withdrawn"},
      // With the dialog shown the run-options dialog looks the same
      // variables up again, with the same outcomes, and the dialog's result
      // is written to _BUTTON without looking at the status.
      {{"SetRunOptionsDialogOk", "host.GetNumericVariable"}, Times(2, "withdrawn")},
      {{"SetRunOptionsDialogOk", "host.GetStringVariable"}, "left pending, withdrawn, left pending, withdrawn"},
      {{"SetRunOptionsDialogOk", "host.SetNumericVariable"}, "left pending"},
      {{"SetRunOptionsDialogScript", "host.GetNumericVariable"}, Times(2, "withdrawn")},
      {{"SetRunOptionsDialogScript", "host.GetStringVariable"}, "left pending, withdrawn, left pending, withdrawn"},
      {{"SetRunOptionsDialogScript", "host.SetNumericVariable"}, "left pending"},
      // With Sorvex set up the dialog reads the application's INI twice at
      // its start (FILE and MACROFILE), each time from _EXEPATH$ and _APPNAME$.
      {{"SetRunOptionsDialogLongSorvexFile", "host.GetNumericVariable"}, Times(2, "withdrawn")},
      {{"SetRunOptionsDialogLongSorvexFile", "host.GetStringVariable"},
       "left pending, withdrawn, left pending, withdrawn, left pending, withdrawn"},
      {{"SetRunOptionsDialogLongSorvexFile", "host.SetNumericVariable"}, "left pending"},
      {{"SetPkAlignDialogOk", "host.SetNumericVariable"}, "left pending"},
      {{"SetPkAlignDialogScript", "host.SetNumericVariable"}, "left pending"},
      {{"SetRptOptionsDialogOk", "host.SetNumericVariable"}, "left pending"},
      {{"SetRptOptionsDialogScript", "host.SetNumericVariable"}, "left pending"},
  };
  return table;
}

// The older-host variant centres the peak-alignment and print-options
// dialogs with CenterDialog; refused, it leaves the dialog where it is,
// and the dialog goes on.
const std::map<RowOperation, std::string>& Documented(bool olderHost) {
  static const std::map<RowOperation, std::string> older = [] {
    std::map<RowOperation, std::string> table = DocumentedForBoth();
    for (const char* row : {"SetPkAlignDialogOk", "SetPkAlignDialogScript", "SetRptOptionsDialogOk",
                            "SetRptOptionsDialogScript"}) {
      table[{row, "CenterDialog"}] = "withdrawn";
    }
    return table;
  }();
  return olderHost ? older : DocumentedForBoth();
}

enum class Outcome { PassedOn, Reported, Withdrawn, Left };

const char* Name(Outcome o) {
  switch (o) {
    case Outcome::PassedOn: return "passed on";
    case Outcome::Reported: return "reported";
    case Outcome::Withdrawn: return "withdrawn";
    case Outcome::Left: return "left pending";
  }
  return "?";
}

Outcome OutcomeOf(const FailedRun& run) {
  if (run.status == host::kInjectedFailure) return Outcome::PassedOn;
  if (run.status >= 11001 && run.status <= 11078) return Outcome::Reported;
  return run.pending == 0 ? Outcome::Withdrawn : Outcome::Left;
}

// The locator of message 11077 a reported run raised last, or -1.
int LocatorOf(const FailedRun& run) {
  static const std::regex locatorPattern(R"(\(locator (-?\d+)\))");
  std::smatch m;
  if (run.status != msg::kAllocationFailed || run.raised.empty()) return -1;
  return std::regex_search(run.raised.back().text, m, locatorPattern) ? std::stoi(m[1]) : -1;
}

class HostOperationSweep : public SweepTest {};
class HostOperationSweepOfRow : public HostOperationSweep, public ::testing::WithParamInterface<SweepRow> {};

TEST_P(HostOperationSweepOfRow, EveryFailedCallEndsAsTheRulesSay) {
  const SweepRow& row = GetParam();
  const std::optional<DialogEnds> dialog = DialogEndsOf(*this, row);
  std::map<RowOperation, std::string> observed;
  ForEachFailedRun(*this, row, HostOperations(), [&](std::string_view operation, unsigned long, const FailedRun& run) {
    const Outcome outcome = OutcomeOf(run);
    if (outcome == Outcome::Reported) {
      ASSERT_FALSE(run.raised.empty());
      EXPECT_EQ(run.raised.back().number, run.status) << "the status is not the message raised last";
    } else if (outcome != Outcome::PassedOn) {
      ASSERT_EQ(run.status, hostapi::kOk) << "a status that is neither the host's nor a message of the plug-in";
      EXPECT_TRUE(run.benign) << "status 0 with a failure not marked, where the call is made, as allowed";
    }
    std::string& seen = observed[{row.name, std::string(operation)}];
    seen += (seen.empty() ? "" : ", ") + std::string(Name(outcome)) +
            (outcome == Outcome::Reported ? " " + std::to_string(run.status) : "");
    if (outcome == Outcome::PassedOn || outcome == Outcome::Reported) {
      EXPECT_EQ(run.after, run.before) << "the failed run changed the state it met";
    } else if (dialog) {
      // Status 0 with a dialog shown: the dialog ended as answered or as
      // cancelled; a refused write of _BUTTON leaves it as it was.
      const auto endsAs = [&](const Snapshot& end) {
        if (run.after == end) return true;
        Snapshot unwritten = end;
        unwritten.button = run.before.button;
        return operation == "host.SetNumericVariable" && run.after == unwritten;
      };
      EXPECT_TRUE(endsAs(dialog->answered) || endsAs(dialog->cancelled))
          << "the failed run left " << run.after << "; cancelled leaves " << dialog->cancelled << "; answered leaves "
          << dialog->answered;
    }
  });
  const auto& documented = Documented(OlderHost());
  for (const auto& [which, outcomes] : observed) {
    const auto it = documented.find(which);
    if (it == documented.end()) {
      ADD_FAILURE() << which.row << " with " << which.operation << " failing: " << outcomes << "; no documented outcome";
    } else {
      EXPECT_EQ(outcomes, it->second) << which.row << " with " << which.operation << " failing";
    }
  }
  for (const auto& [which, outcomes] : documented) {
    if (which.row != row.name) continue;
    EXPECT_TRUE(observed.count(which)) << which.row << " makes no " << which.operation << " call any more";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryRow, HostOperationSweepOfRow, ::testing::ValuesIn(SweepRows()), RowCaseName);

// Every host operation is made by some row, and locator 24 (which no
// allocation reaches) is met; the outcomes are printed per operation.
TEST_F(HostOperationSweep, TheRowsTogetherMakeEveryHostOperation) {
  // operation -> outcome -> rows
  std::map<std::string, std::map<Outcome, std::set<std::string>>> table;
  std::set<int> locators;  // of message 11077, met through a host operation
  unsigned long runs = 0;
  for (const SweepRow& row : SweepRows()) {
    ForEachFailedRun(*this, row, HostOperations(), [&](std::string_view operation, unsigned long, const FailedRun& run) {
      ++runs;
      table[std::string(operation)][OutcomeOf(run)].insert(row.name);
      if (const int l = LocatorOf(run); l >= 0) locators.insert(l);
    });
    if (row.kind == RowKind::ServerMessage) {
      ReloadUnconnected();
      ASSERT_EQ(ConnectNow(), hostapi::kOk);
    }
  }

  std::ostringstream out;
  out << "host operation sweep: " << runs << " failed runs over " << SweepRows().size() << " operations\n";
  std::map<std::string, const char*> notYetMade = kNotYetMade;
  if (!OlderHost()) notYetMade.emplace("CenterDialog", "the current plug-in centres its dialogs itself");
  std::size_t swept = 0;
  for (std::string_view name : HostOperations()) {
    const std::string operation(name);
    const auto it = table.find(operation);
    out << "  " << operation << ": ";
    if (it == table.end()) {
      const auto pending = notYetMade.find(operation);
      out << "NOT MADE" << (pending != notYetMade.end() ? std::string(" (") + pending->second + ")" : "") << "\n";
      EXPECT_TRUE(pending != notYetMade.end()) << operation << " was made by no row";
      continue;
    }
    ++swept;
    EXPECT_FALSE(notYetMade.count(operation)) << operation << " is made: take it off the list";
    const char* separator = "";
    for (const auto& [outcome, rows] : it->second) {
      out << separator << Name(outcome) << " by " << rows.size() << " (" << *rows.begin()
          << (rows.size() > 1 ? ", ..." : "") << ")";
      separator = "; ";
    }
    out << "\n";
  }
  // The one locator no allocation reaches: the report options array the
  // host would not assign.
  EXPECT_TRUE(locators.count(locator::kRptOptionsArrayAssign)) << "locator 24 was not met";
  out << "locators met through host operations:";
  for (int l : locators) out << ' ' << l;
  out << "\n";
  out << "host operations swept: " << swept << " of " << HostOperations().size() << "\n";
  std::cout << out.str();
}

}  // namespace
}  // namespace quillet::test
