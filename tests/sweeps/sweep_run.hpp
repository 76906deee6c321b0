#pragma once
// One run of a row with one call made to fail, and what it gave.
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/faults.hpp"
#include "failing_allocator.hpp"
#include "sweep_rows.hpp"

namespace quillet::test {

struct FailedRun {
  hostapi::Status status = 0;
  bool reached = false;  // the armed call was made
  bool escaped = false;  // std::bad_alloc came out of the plug-in
  bool benign = false;   // the failure came where the caller marked it allowed
  std::vector<host::RaisedMessage> raised;
  std::uint16_t pending = 0;
  Snapshot before, after;
};

// The number of calls of `fault` the row's action makes when nothing fails
// (and its status, which must be the row's success).
inline unsigned long CountCalls(SweepTest& t, const SweepRow& row, std::string_view fault, hostapi::Status* status) {
  World world = t.MakeWorld();
  if (row.setup) {
    const hostapi::Status s = row.setup(t, world);
    EXPECT_EQ(s, hostapi::kOk) << row.name << ": setup";
  }
  platform::faults::Reset();
  t.Processor().BeginReport();
  {
    ArmPluginAllocations armed;
    *status = row.action(t, world);
  }
  const unsigned long calls = platform::faults::CallCount(fault);
  platform::faults::Reset();
  return calls;
}

// What `action` (the row's own, or another on the row's setup) leaves on
// fresh objects with nothing failing.
inline Snapshot RunToEnd(SweepTest& t, const SweepRow& row, const SweepStep& action, hostapi::Status* status) {
  World world = t.MakeWorld();
  if (row.setup) {
    const hostapi::Status s = row.setup(t, world);
    EXPECT_EQ(s, hostapi::kOk) << row.name << ": setup";
  }
  platform::faults::Reset();
  t.Processor().BeginReport();
  *status = action(t, world);
  return t.Take(world, row.kind != RowKind::ServerMessage);
}

// For a row that shows a dialog: what it leaves when its dialog ends as the
// row answers it, and when the dialog is cancelled.
struct DialogEnds {
  Snapshot answered, cancelled;
};

inline std::optional<DialogEnds> DialogEndsOf(SweepTest& t, const SweepRow& row) {
  const SweepStep* cancel = CancelledDialog(row);
  if (cancel == nullptr) return std::nullopt;
  DialogEnds ends;
  hostapi::Status status = 0;
  ends.answered = RunToEnd(t, row, row.action, &status);
  EXPECT_EQ(status, hostapi::kOk) << row.name << ": answered";
  ends.cancelled = RunToEnd(t, row, *cancel, &status);
  EXPECT_EQ(status, hostapi::kOk) << row.name << ": cancelled";
  EXPECT_NE(ends.answered.button, ends.cancelled.button) << row.name << ": OK and Cancel leave the same _BUTTON";
  return ends;
}

// Runs the row on fresh objects with the n-th call of `fault` failing.
inline FailedRun RunFailing(SweepTest& t, const SweepRow& row, std::string_view fault, unsigned long nth) {
  FailedRun run;
  World world = t.MakeWorld();
  if (row.setup) {
    const hostapi::Status s = row.setup(t, world);
    EXPECT_EQ(s, hostapi::kOk) << row.name << ": setup";
  }
  const bool withResults = row.kind != RowKind::ServerMessage;
  run.before = t.Take(world, withResults);
  platform::faults::Reset();
  platform::faults::FailNthCall(fault, nth);
  t.Processor().BeginReport();
  try {
    ArmPluginAllocations armed;
    run.status = row.action(t, world);
  } catch (const std::bad_alloc&) {
    run.escaped = true;
    run.status = 0xFFFF;
  }
  run.reached = platform::faults::InjectedFailures(fault) > 0;
  run.benign = platform::faults::BenignInjectedFailures() > 0;
  platform::faults::Reset();
  run.raised = t.Processor().Raised();
  run.pending = t.Processor().PendingCount();
  run.after = t.Take(world, withResults);
  return run;
}

// The names of every declared fault site of these kinds, in the order of
// the registry (platform::faults::Sites).
inline std::vector<std::string_view> SitesOfKinds(std::initializer_list<platform::faults::SiteKind> kinds) {
  std::vector<std::string_view> names;
  for (const platform::faults::SiteInfo& site : platform::faults::Sites()) {
    for (platform::faults::SiteKind kind : kinds)
      if (site.kind == kind) names.push_back(site.name);
  }
  return names;
}

// Runs the row once for every call of every site in `sites` it makes, with
// that call failing, and hands each run to `check`. The calls are counted
// on a run with nothing failing, which must succeed.
using FailedRunCheck = std::function<void(std::string_view site, unsigned long nth, const FailedRun& run)>;
inline void ForEachFailedRun(SweepTest& t, const SweepRow& row, const std::vector<std::string_view>& sites,
                             const FailedRunCheck& check) {
  for (std::string_view site : sites) {
    hostapi::Status clean = 0;
    const unsigned long calls = CountCalls(t, row, site, &clean);
    ASSERT_EQ(clean, hostapi::kOk) << row.name << " fails with nothing failed";
    for (unsigned long n = 1; n <= calls; ++n) {
      SCOPED_TRACE(std::string(row.name) + ", call " + std::to_string(n) + " of " + std::string(site));
      const FailedRun run = RunFailing(t, row, site, n);
      ASSERT_TRUE(run.reached) << "the call counted without failures was not made";
      check(site, n, run);
    }
  }
}

// The name a parameterised sweep case carries: the row's.
inline std::string RowCaseName(const ::testing::TestParamInfo<SweepRow>& info) { return info.param.name; }

}  // namespace quillet::test
