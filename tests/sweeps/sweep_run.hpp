#pragma once
// One run of a row with one call made to fail, and what it gave.
#include <string>
#include <vector>

#include "platform/faults.hpp"
#include "failing_allocator.hpp"
#include "sweep_rows.hpp"

namespace quillet::test {

struct FailedRun {
  hostapi::Status status = 0;
  bool reached = false;  // the armed call was made
  bool escaped = false;  // std::bad_alloc came out of the plug-in
  std::vector<host::RaisedMessage> raised;
  std::uint16_t pending = 0;
  Snapshot before, after;
};

// The number of calls of `fault` the row's action makes when nothing fails
// (and its status, which must be the row's success).
inline unsigned long CountCalls(SweepTest& t, const SweepRow& row, const char* fault, hostapi::Status* status) {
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

// Runs the row on fresh objects with the n-th call of `fault` failing.
inline FailedRun RunFailing(SweepTest& t, const SweepRow& row, const char* fault, unsigned long nth) {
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
  platform::faults::Reset();
  run.raised = t.Processor().Raised();
  run.pending = t.Processor().PendingCount();
  run.after = t.Take(world, withResults);
  return run;
}

}  // namespace quillet::test
