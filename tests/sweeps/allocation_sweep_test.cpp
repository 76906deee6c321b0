// Every platform allocation an operation makes, failed in turn: for each
// row and each kind of allocation (local-memory calls, store entries, the
// result store, label objects, OLE strings, the client record and the
// instance data), the n-th call fails for n = 1, 2, ... until the operation
// meets no more. A failed run must report message 11077 with a locator (or
// another message of the plug-in's own), and leave the results, the
// attached objects, the options and the files exactly as before, with
// nothing allocated left behind. The locators met are printed as a table
// and checked against the whole list.
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "server/messages.hpp"
#include "sweep_run.hpp"

namespace quillet::test {
namespace {

const char* const kAllocationKinds[] = {
    "LocalAlloc",           "LocalReAlloc",          "LocalLock",           "quillet.store-entry",
    "quillet.result-store", "quillet.label-object",  "SysAllocString",      "quillet.client-record",
    "quillet.instance-data", kPluginOperatorNew,
};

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
    {locator::kCopyStoreResult, "copy of a store: entry"},
    {locator::kRptOptionsArrayAssign, "report options array assigned"},
    {locator::kRunOptionsSetUp, "LCMSSetRunOptions: the new options"},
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

// Rows whose operation goes on with status 0 when an allocation fails, with
// the reason (its own rule, or a known fault being mended elsewhere). A row that tolerates a failure and is not listed, or is listed
// and tolerates none, fails the sweep.
const std::map<std::string, const char*> kKnownTolerated = {
    {"LabelDraw", "a label whose text cannot be made is drawn without it; drawing has no status to fail with"},
};

// Rows whose failed runs change files today, with the reason; the same
// rules as for kKnownTolerated keep the list true.
const std::map<std::string, const char*> kKnownFileDamage = {};

// Rows from which std::bad_alloc escapes today, with the reason; as above,
// one not listed fails the sweep, and so does one listed that no longer does.
const std::map<std::string, const char*> kKnownEscapes = {};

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

TEST_F(AllocationSweep, EveryAllocationOfEveryOperationFailsCleanly) {
  std::map<int, std::set<std::string>> met;  // locator -> rows that met it
  std::map<std::string, int> tolerated;       // row -> failed calls that still succeeded
  std::set<std::string> damaged;              // rows whose failed runs changed files
  std::set<std::string> escapes;              // rows that let std::bad_alloc out
  unsigned long runs = 0;
  for (const SweepRow& row : SweepRows()) {
    for (const char* kind : kAllocationKinds) {
      hostapi::Status clean = 0;
      const unsigned long calls = CountCalls(*this, row, kind, &clean);
      ASSERT_EQ(clean, hostapi::kOk) << row.name << " fails with nothing failed";
      for (unsigned long n = 1; n <= calls; ++n) {
        SCOPED_TRACE(std::string(row.name) + ", call " + std::to_string(n) + " of " + kind);
        const FailedRun run = RunFailing(*this, row, kind, n);
        ++runs;
        ASSERT_TRUE(run.reached) << "the call counted without failures was not made";
        if (run.escaped) {
          escapes.insert(row.name);
          EXPECT_TRUE(kKnownEscapes.count(row.name)) << "std::bad_alloc came out of the plug-in";
          continue;
        }
        if (run.status == hostapi::kOk) {
          // A failure the operation may tolerate (a label's name drawn
          // without its text, say) is no failure of the command.
          ++tolerated[row.name];
          continue;
        }
        if (run.raised.empty()) {
          // The older-host variant's create-client message fails with 1 and
          // no message when its record cannot be had.
          if (OlderHost() && row.kind == RowKind::ServerMessage && run.status == 1) {
            met[0].insert(std::string(row.name) + " (" + kind + ")");
            EXPECT_EQ(run.after, run.before) << "the failed run changed the state it met";
            continue;
          }
          ADD_FAILURE() << "status " << run.status << " without a message";
          continue;
        }
        const host::RaisedMessage& first = run.raised.front();
        EXPECT_GE(first.number, 11001) << first.text;
        EXPECT_LE(first.number, 11078) << first.text;
        EXPECT_EQ(run.status, run.raised.back().number) << "the status is not the message raised";
        if (first.number == msg::kAllocationFailed) {
          const int locator = LocatorOf(first.text);
          EXPECT_TRUE(kAllLocators.count(locator)) << "unknown locator in " << first.text;
          met[locator].insert(std::string(row.name) + " (" + kind + ")");
        } else {
          met[-static_cast<int>(first.number)].insert(std::string(row.name) + " (" + kind + ")");
        }
        if (kKnownFileDamage.count(row.name) && run.after.files != run.before.files) {
          damaged.insert(row.name);
          Snapshot after = run.after;
          after.files = run.before.files;
          EXPECT_EQ(after, run.before) << "the failed run changed the state it met";
          continue;
        }
        EXPECT_EQ(run.after, run.before) << "the failed run changed the state it met";
      }
    }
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
  for (const auto& [name, count] : tolerated) {
    table << "  tolerated by " << name << ": " << count << " failed calls\n";
    EXPECT_TRUE(kKnownTolerated.count(name)) << name << " returned 0 with an allocation failed";
  }
  for (const auto& [name, reason] : kKnownTolerated) {
    EXPECT_TRUE(tolerated.count(name)) << name << " tolerates no failure any more: take it off the list";
  }
  for (const auto& [name, reason] : kKnownFileDamage) {
    table << "  files changed by a failed " << name << ": " << reason << "\n";
    EXPECT_TRUE(damaged.count(name)) << name << " no longer changes files when it fails: take it off the list";
  }
  for (const auto& [name, reason] : kKnownEscapes) {
    table << "  std::bad_alloc out of " << name << ": " << reason << "\n";
    EXPECT_TRUE(escapes.count(name)) << name << " no longer lets std::bad_alloc out: take it off the list";
  }
  table << "locators met: " << metCount << " of " << kAllLocators.size() << "\n";
  std::cout << table.str();
  RecordProperty("locators_met", static_cast<int>(metCount));
}

}  // namespace
}  // namespace quillet::test
