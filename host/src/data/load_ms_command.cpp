// LOADMS var, "spectrum.csv": a spectrum from a peak table.
#include "data/load_into_variable.hpp"
#include "data/peak_tables.hpp"
#include "host/objects.hpp"

namespace host::macro {
namespace {

// Both arguments are registered as required, so they are read without a null check. The variable
// is checked first, which spares reading a file whose spectrum could not be stored.
HostOutcome LoadMs(HostCommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args) {
  const std::string_view variable = *TextOf(args[0]);
  const std::string_view name = *TextOf(args[1]);
  if (auto refusal = data::CheckObjectVariable(variable, "a spectrum"); !refusal.empty()) {
    return HostOutcome::Refuse(refusal);
  }
  auto set = data::LoadNamedTable(context, name, &data::SpectrumFrom);
  if (set.index() == 1) return HostOutcome::Refuse(std::get<1>(set));
  // The set is moved into the new object, and this is the only step that touches the variable;
  // each earlier return leaves it alone.
  return data::StoreInVariable(context, variable, context.processor().MakeSpectrum(std::move(std::get<DataSet>(set))));
}

}  // namespace

void RegisterLoadMs(HostCommandTable& table) {
  // The positions in this list are the indices LoadMs reads: 0 for the variable, 1 for the file
  // name.
  table.Add({"LOADMS",
             {VariableParam("variable"), TextParam("peak table")},
             &LoadMs,
             "spectrum from a CSV peak table mz,abundance[,area]"});
}

}  // namespace host::macro
