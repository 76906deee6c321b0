#pragma once
// The operations every sweep runs: each command, method and label operator
// of the plug-in, and the server messages, with the state it meets. A row
// builds that state on fresh objects (setup) and then runs the operation
// once (action), giving its status. Adding a command to the sweeps is adding
// one row to kSweepRows.
#include <functional>
#include <span>
#include <string>

#include "sweep_world.hpp"

namespace quillet::test {

enum class RowKind { Command, Method, LabelOperator, ServerMessage };

using SweepStep = std::function<hostapi::Status(SweepTest&, World&)>;

struct SweepRow {
  const char* name;
  RowKind kind;
  const char* target;  // the command, method or operator the row runs
  SweepStep setup;     // may be empty
  SweepStep action;
};

std::span<const SweepRow> SweepRows();

void PrintTo(const SweepRow& row, std::ostream* os);

}  // namespace quillet::test
