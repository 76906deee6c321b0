// LOADCGRAM var, "peaks.csv" [, "trace.csv"]: a chromatogram from a peak
// table, with an optional plot trace.
#include "data/load_into_variable.hpp"
#include "data/peak_tables.hpp"
#include "host/objects.hpp"

namespace host::macro {
namespace {

// Refuses a text variable before any file is opened, then reads the peaks, then the trace if one
// is named. The variable is set in the last statement, so a bad trace also keeps the peaks from
// being stored.
HostOutcome LoadCgram(HostCommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args) {
  // Dereferenced without a check: RunHostCommand has already built each given argument to its
  // declared kind and refused a missing required one.
  const std::string_view variable = *TextOf(args[0]);
  const std::string_view peaksName = *TextOf(args[1]);
  if (auto refusal = data::CheckObjectVariable(variable, "a chromatogram"); !refusal.empty()) {
    return HostOutcome::Refuse(refusal);
  }

  auto peaksText = data::ReadNamedFile(context, peaksName);
  if (peaksText.index() == 1) return HostOutcome::Refuse(std::get<1>(peaksText));
  auto set = data::ChromatogramFromCsv(std::get<0>(peaksText));
  if (auto* error = std::get_if<data::TableError>(&set)) {
    return HostOutcome::Refuse(data::TableRefusal(peaksName, *error));
  }
  DataSet& chromatogram = std::get<DataSet>(set);

  // args has a slot for each declared parameter, so index 2 exists even when the macro gives two
  // arguments; it is then null.
  if (args[2] != nullptr) {
    const std::string_view traceName = *TextOf(args[2]);
    auto traceText = data::ReadNamedFile(context, traceName);
    if (traceText.index() == 1) return HostOutcome::Refuse(std::get<1>(traceText));
    auto trace = data::TraceFromCsv(std::get<0>(traceText));
    if (auto* error = std::get_if<data::TableError>(&trace)) {
      return HostOutcome::Refuse(data::TableRefusal(traceName, *error));
    }
    chromatogram.trace = std::move(std::get<PlotTrace>(trace));
  }
  return data::StoreInVariable(context, variable, context.processor().MakeChromatogram(std::move(chromatogram)));
}

}  // namespace

void RegisterLoadCgram(HostCommandTable& table) {
  // The handler reads its arguments by their position in this list; only the third may be null
  // there.
  table.Add({"LOADCGRAM",
             {VariableParam("variable"), TextParam("peak table"), TextParam("trace", false)},
             &LoadCgram,
             "chromatogram from a CSV peak table rt_min,area,abundance [and a trace time_min,intensity]"});
}

}  // namespace host::macro
