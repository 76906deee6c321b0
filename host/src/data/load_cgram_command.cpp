// LOADCGRAM var, "peaks.csv" [, "trace.csv"]: a chromatogram from a peak
// table, with an optional plot trace.
#include "data/load_into_variable.hpp"
#include "data/peak_tables.hpp"
#include "host/objects.hpp"

namespace host::macro {
namespace {

// args follows the parameter order given at registration: variable, peak table, trace. The first
// two are read without a null check because they are registered as required, while the optional
// trace comes as null when left out.
HostOutcome LoadCgram(HostCommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args) {
  const std::string_view variable = *TextOf(args[0]);
  const std::string_view peaksName = *TextOf(args[1]);
  if (auto refusal = data::CheckObjectVariable(variable, "a chromatogram"); !refusal.empty()) {
    return HostOutcome::Refuse(refusal);
  }

  // LoadNamedTable puts the value at index 0 and the refusal at index 1, which is what both index
  // tests here rely on.
  auto set = data::LoadNamedTable(context, peaksName, &data::ChromatogramFrom);
  if (set.index() == 1) return HostOutcome::Refuse(std::get<1>(set));
  DataSet& chromatogram = std::get<DataSet>(set);

  // The trace is loaded before anything is stored, so a bad trace refuses the whole command even
  // when the peak table was good.
  if (args[2] != nullptr) {
    auto trace = data::LoadNamedTable(context, *TextOf(args[2]), &data::TraceFrom);
    if (trace.index() == 1) return HostOutcome::Refuse(std::get<1>(trace));
    chromatogram.trace = std::move(std::get<PlotTrace>(trace));
  }
  return data::StoreInVariable(context, variable, context.processor().MakeChromatogram(std::move(chromatogram)));
}

}  // namespace

void RegisterLoadCgram(HostCommandTable& table) {
  // The order here fixes the indices LoadCgram uses; the false marks the trace as the parameter
  // that may be missing.
  table.Add({"LOADCGRAM",
             {VariableParam("variable"), TextParam("peak table"), TextParam("trace", false)},
             &LoadCgram,
             "chromatogram from a CSV peak table rt_min,area,abundance [and a trace time_min,intensity]"});
}

}  // namespace host::macro
