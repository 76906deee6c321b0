// LOADCGRAM var, "peaks.csv" [, "trace.csv"]: a chromatogram from a peak
// table, with an optional plot trace.
// LOADCGRAM var, "run.mzML" [, "TIC" | "BPC"]: a run's total-ion (the
// default) or base-peak chromatogram, integrated into peaks.
#include "commands/load_into_variable.hpp"
#include "data/peak_tables.hpp"
#include "data/run_reader.hpp"
#include "host/names.hpp"
#include "host/objects.hpp"

namespace host::commands {
namespace {

HostOutcome LoadTable(CommandContext& context, std::string_view variable, std::string_view peaksName,
                      hostapi::OBJ_BASECLASS* traceArg) {
  auto set = LoadNamedTable(context, peaksName, &data::ChromatogramFrom);
  if (set.index() == 1) return HostOutcome::Refuse(std::get<1>(set));
  DataSet& chromatogram = std::get<DataSet>(set);

  if (traceArg != nullptr) {
    auto trace = LoadNamedTable(context, *TextOf(traceArg), &data::TraceFrom);
    if (trace.index() == 1) return HostOutcome::Refuse(std::get<1>(trace));
    chromatogram.trace = std::move(std::get<PlotTrace>(trace));
  }
  return StoreInVariable(context, variable, context.processor().MakeChromatogram(std::move(chromatogram)));
}

HostOutcome LoadRun(CommandContext& context, std::string_view variable, std::string_view name,
                    hostapi::OBJ_BASECLASS* kindArg) {
  data::mzml::TraceKind kind = data::mzml::TraceKind::TotalIon;
  if (kindArg != nullptr) {
    const std::string_view word = *TextOf(kindArg);
    if (SameName(word, "BPC")) {
      kind = data::mzml::TraceKind::BasePeak;
    } else if (!SameName(word, "TIC")) {
      return HostOutcome::Refuse("the chromatogram of a run is \"TIC\" (total ion) or \"BPC\" (base peak), not " +
                                 QuotedField(word));
    }
  }
  auto run = OpenNamedRun(context, name);
  if (auto* refusal = std::get_if<std::string>(&run)) return HostOutcome::Refuse(*refusal);
  auto trace = data::ReadRunChromatogram(*std::get<0>(run), kind);
  if (auto* reason = std::get_if<std::string>(&trace)) return HostOutcome::Refuse(RunRefusal(name, *reason));
  return StoreLoadedSet(context, variable, name,
                              data::ChromatogramFromRun(std::move(std::get<0>(trace)), name, context.integration()),
                              true);
}

HostOutcome LoadCgram(CommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args) {
  const std::string_view variable = *TextOf(args[0]);
  const std::string_view name = *TextOf(args[1]);
  if (auto refusal = CheckObjectVariable(variable, "a chromatogram"); !refusal.empty()) {
    return HostOutcome::Refuse(refusal);
  }
  auto kind = RecogniseNamedFile(context, name);
  if (auto* refusal = std::get_if<std::string>(&kind)) return HostOutcome::Refuse(*refusal);
  if (std::get<data::DataFileKind>(kind) == data::DataFileKind::Run) return LoadRun(context, variable, name, args[2]);
  return LoadTable(context, variable, name, args[2]);
}

}  // namespace

void RegisterLoadCgram(HostCallTable& table) {
  table.AddCommand({"LOADCGRAM",
             {VariableParam("variable"), TextParam("file"), TextParam("trace or TIC/BPC", false)},
             &LoadCgram,
             "chromatogram from a CSV peak table rt_min,area,abundance [and a trace time_min,intensity], "
             "or an mzML run's TIC or BPC, integrated"});
}

}  // namespace host::commands
