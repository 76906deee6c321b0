#pragma once
// The host's own commands and methods: each lives in a small file of this
// folder that defines one registration function, named on one line of
// command_table.inc, and adds its rows to the table there:
//
//   // host/src/commands/save_plot_command.cpp
//   namespace host::commands {
//   void RegisterSavePlot(HostCallTable& table) {
//     table.AddCommand({"SAVEPLOT", {ObjectParam(kCgramTypeId, "chromatogram"), TextParam("file name")},
//                       &SavePlot, "saves a chromatogram's plot as PNG, SVG or PDF"});
//   }
//   }
//
// and `HOST_CALLS(RegisterSavePlot)` in command_table.inc. The handlers are
// given the run's CommandContext (command_context.hpp).
#include "macro/host_calls.hpp"

namespace host::commands {

// The language's words for what a host call declares and how it ends.
using macro::DataObjectParam;
using macro::HostCallTable;
using macro::HostCommand;
using macro::HostMethod;
using macro::HostMethodOutcome;
using macro::HostOutcome;
using macro::NumberOrArrayParam;
using macro::NumberParam;
using macro::ObjectParam;
using macro::ParamDecl;
using macro::TextParam;
using macro::VariableParam;

// Every command and method the registrations named in command_table.inc add,
// in that order.
const HostCallTable& HostCalls();

}  // namespace host::commands
