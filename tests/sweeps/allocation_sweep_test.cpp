// Every allocation an operation makes, failed in turn, and every other call
// of the platform it makes (files, dialog windows, pictures): for each row
// and each such fault site the loaded libraries declare, the n-th
// call fails for n = 1, 2, ... until the operation meets no more. A failed
// run must report message 11077 with a locator (or another message of the
// plug-in's own), and leave the results, the attached objects, the options
// and the files exactly as before, with nothing allocated left behind; or
// go on with status 0 where the call that failed is marked, where it is
// made, as one whose failure the design allows. Each row is its own case;
// one more case checks that the rows together meet every locator.
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "server/messages.hpp"
#include "sweep_run.hpp"

namespace quillet::test {
namespace {

using platform::faults::SiteKind;

const std::vector<std::string_view>& SweptSites() {
  static const std::vector<std::string_view> sites =
      SitesOfKinds({SiteKind::Allocation, SiteKind::File, SiteKind::Dialog, SiteKind::Drawing});
  return sites;
}

// Every locator of message 11077.
const std::map<int, const char*> kAllLocators = {
    {locator::kIonItemFirstAlloc, "ion list: first block"},
    {locator::kIonItemFirstLock, "ion list: lock of the first block"},
    {locator::kIonItemGrow, "ion list: grow"},
    {locator::kIonItemGrownLock, "ion list: lock of the grown block"},
    {locator::kMwItemFirstAlloc, "MW list: first block"},
    {locator::kMwItemFirstLock, "MW list: lock of the first block"},
    {locator::kMwItemGrow, "MW list: grow"},
    {locator::kMwItemGrownLock, "MW list: lock of the grown block"},
    {locator::kAddRetResultExistingStore, "ADDRETRESULT: entry in an existing store"},
    {locator::kAddRetResultNewStore, "ADDRETRESULT: new store"},
    {locator::kLabelObject, "label object"},
    {locator::kAddMwItemStoreBack, "ADDMWITEM: result stored back"},
    {locator::kAddIonItemStoreBack, "ADDIONITEM: result stored back"},
    {locator::kGetMwItemLock, "GETMWITEM: lock"},
    {locator::kGetIonItemLock, "GETIONITEM: lock"},
    {locator::kCopyIonListAlloc, "copy of an ion list: block"},
    {locator::kCopyIonListLockCopy, "copy of an ion list: lock of the copy"},
    {locator::kCopyIonListLockSource, "copy of an ion list: lock of the source"},
    {locator::kCopyMwListAlloc, "copy of an MW list: block"},
    {locator::kCopyMwListLockCopy, "copy of an MW list: lock of the copy"},
    {locator::kCopyMwListLockSource, "copy of an MW list: lock of the source"},
    {locator::kCopyStoreRead, "copy of a store: a result read by position (older host)"},
    {locator::kCopyStoreResult, "copy of a store: entry"},
    {locator::kRptOptionsArrayAssign, "report options array assigned"},
    {locator::kRunOptionsSetUp, "LCMSSetRunOptions: the new options"},
    {locator::kWriteResultsRead, "LCMS_WRITERESULTS: a result read by position (older host)"},
    {locator::kResultsFileMwListLock, "LCMS_WRITERESULTS: lock of a result's MW list"},
    {locator::kResultsFileIonListLock, "LCMS_WRITERESULTS: lock of a result's ion list"},
    {locator::kClientRecord, "client record"},
    {locator::kInstanceData, "instance data"},
    {locator::kLabelDisplayName, "label display name"},
};

// Locators no allocation of a row can meet, with the reason; a locator met
// that is listed here fails the sweep, so the list cannot go stale.
const std::map<int, const char*> kNotYetReachable = {
    {locator::kRptOptionsArrayAssign,
     "a refused assignment of the report options array, not an allocation: met by the host-operation sweep"},
};

int LocatorOf(const std::string& text) {
  static const std::regex pattern(R"(\(locator (-?\d+)\))");
  std::smatch m;
  return std::regex_search(text, m, pattern) ? std::stoi(m[1]) : -1;
}

class AllocationSweep : public SweepTest {
 protected:
  void SetUp() override {
    SweepTest::SetUp();
    WatchPluginAllocations(reinterpret_cast<const void*>(plugin().entry()));
  }
};

class AllocationSweepOfRow : public AllocationSweep, public ::testing::WithParamInterface<SweepRow> {};

// What a failed run reported: the locator of message 11077, the message
// number negated for another message of the plug-in's, 0 for the older
// host's create-client status 1 without a message; nullopt for none of these.
std::optional<int> ReportOf(const FailedRun& run) {
  if (run.raised.empty()) return std::nullopt;
  const host::RaisedMessage& first = run.raised.front();
  if (first.number == msg::kAllocationFailed) return LocatorOf(first.text);
  return -static_cast<int>(first.number);
}

TEST_P(AllocationSweepOfRow, EveryFailedCallFailsCleanly) {
  const SweepRow& row = GetParam();
  const std::optional<DialogEnds> dialog = DialogEndsOf(*this, row);
  ForEachFailedRun(*this, row, SweptSites(), [&](std::string_view, unsigned long, const FailedRun& run) {
    ASSERT_FALSE(run.escaped) << "std::bad_alloc came out of the plug-in";
    if (dialog && run.status == hostapi::kOk) {
      // A dialog that cannot go on counts as cancelled: what the command
      // applied before it stays, _BUTTON says Cancel, and the dialog stores
      // nothing. Or the failure was one the dialog lives with, and it ends
      // as answered.
      const bool cancelled = run.after == dialog->cancelled;
      const bool answered = run.after == dialog->answered;
      EXPECT_TRUE(cancelled || answered) << "the failed run left " << run.after << "; cancelled leaves "
                                         << dialog->cancelled << "; answered leaves " << dialog->answered;
      return;
    }
    if (run.status == hostapi::kOk) {
      // A failure the operation goes on without (a label drawn without its
      // text, say) is allowed only where its call is marked so.
      EXPECT_TRUE(run.benign) << "status 0 with a failure not marked, where the call is made, as allowed";
      return;
    }
    if (run.raised.empty()) {
      // The older-host variant's create-client message fails with 1 and no
      // message when its record cannot be had.
      EXPECT_TRUE(OlderHost() && row.kind == RowKind::ServerMessage && run.status == 1)
          << "status " << run.status << " without a message";
      EXPECT_EQ(run.after, run.before) << "the failed run changed the state it met";
      return;
    }
    const host::RaisedMessage& first = run.raised.front();
    EXPECT_GE(first.number, 11001) << first.text;
    EXPECT_LE(first.number, 11078) << first.text;
    EXPECT_EQ(run.status, run.raised.back().number) << "the status is not the message raised";
    if (first.number == msg::kAllocationFailed) {
      EXPECT_TRUE(kAllLocators.count(LocatorOf(first.text))) << "unknown locator in " << first.text;
    }
    EXPECT_EQ(run.after, run.before) << "the failed run changed the state it met";
  });
}

INSTANTIATE_TEST_SUITE_P(EveryRow, AllocationSweepOfRow, ::testing::ValuesIn(SweepRows()), RowCaseName);

// The locators the rows meet together, each with the rows that met it; the
// table of them is printed.
TEST_F(AllocationSweep, TheRowsTogetherMeetEveryLocator) {
  std::map<int, std::set<std::string>> met;  // report (see ReportOf) -> rows that met it
  unsigned long runs = 0;
  for (const SweepRow& row : SweepRows()) {
    ForEachFailedRun(*this, row, SweptSites(), [&](std::string_view site, unsigned long, const FailedRun& run) {
      ++runs;
      const std::optional<int> report = run.status == 1 && run.raised.empty() ? 0 : ReportOf(run);
      if (report && run.status != hostapi::kOk) met[*report].insert(std::string(row.name) + " (" + std::string(site) + ")");
    });
    if (row.kind == RowKind::ServerMessage) {
      ReloadUnconnected();
      ASSERT_EQ(ConnectNow(), hostapi::kOk);
    }
  }

  std::ostringstream table;
  table << "allocation sweep: " << runs << " failed runs over " << SweepRows().size() << " operations\n";
  table << "locator  met by\n";
  std::size_t metCount = 0;
  std::map<int, const char*> notYetReachable = kNotYetReachable;
  if (OlderHost()) {
    notYetReachable.emplace(locator::kClientRecord,
                            "the older-host variant fails create-client with status 1 and no message");
  } else {
    for (int l : {locator::kCopyStoreRead, locator::kWriteResultsRead})
      notYetReachable.emplace(l, "the current plug-in walks its store and reads no result by position");
  }
  for (const auto& [locator, what] : kAllLocators) {
    const auto it = met.find(locator);
    table << "  " << locator << "\t" << what << ": ";
    if (it == met.end()) {
      const auto pending = notYetReachable.find(locator);
      table << "NOT MET" << (pending != notYetReachable.end() ? std::string(" (") + pending->second + ")" : "");
      EXPECT_TRUE(pending != notYetReachable.end()) << "locator " << locator << " (" << what << ") was not met";
    } else {
      ++metCount;
      table << *it->second.begin() << (it->second.size() > 1 ? " and " + std::to_string(it->second.size() - 1) + " more" : "");
      EXPECT_FALSE(notYetReachable.count(locator)) << "locator " << locator << " is met: take it off the list";
    }
    table << "\n";
  }
  if (met.count(0) != 0) table << "  status 1 without a message: " << *met[0].begin() << "\n";
  for (const auto& [key, rows] : met) {
    if (key < 0) table << "  message " << -key << " (no locator): " << *rows.begin() << "\n";
  }
  table << "locators met: " << metCount << " of " << kAllLocators.size() << "\n";
  RecordProperty("locators_met", static_cast<int>(metCount));
  std::cout << table.str();
}

}  // namespace
}  // namespace quillet::test
