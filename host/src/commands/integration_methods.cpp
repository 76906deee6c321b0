// How a chromatogram was integrated: c.NUMINTEGPARAMS() and
// c.INTEGPARAM(k), the integrator's parameters as SETINTEGRATION had
// them when the chromatogram was loaded, in its order, so that a report
// can say what its peaks were found with. A chromatogram from a peak table
// was integrated elsewhere and keeps none.
#include <cmath>
#include <string>

#include "commands/command_context.hpp"
#include "commands/command_table.hpp"
#include "host/objects.hpp"
#include "text/number_format.hpp"

namespace host::commands {
namespace {

const std::vector<double>& IntegratedWith(CommandContext& context, hostapi::OBJ_BASECLASS* self) {
  return context.processor().DataOf(self)->set().integratedWith;
}

HostMethodOutcome Count(CommandContext& context, hostapi::OBJ_BASECLASS* self,
                        std::span<hostapi::OBJ_BASECLASS* const>) {
  return HostMethodOutcome::Of(static_cast<double>(IntegratedWith(context, self).size()));
}

HostMethodOutcome Parameter(CommandContext& context, hostapi::OBJ_BASECLASS* self,
                            std::span<hostapi::OBJ_BASECLASS* const> args) {
  const std::vector<double>& values = IntegratedWith(context, self);
  const double k = AsNumber(args[0])->value;
  if (k != std::floor(k)) return HostMethodOutcome::Refuse("argument 1: expected a whole number, found " + FormatNumber(k));
  if (values.empty()) {
    return HostMethodOutcome::Refuse("argument 1: there is no parameter " + FormatNumber(k) +
                                     ": the chromatogram was not integrated by the host (its peaks came from a table)");
  }
  if (k < 1 || k > static_cast<double>(values.size())) {
    return HostMethodOutcome::Refuse("argument 1: parameter " + FormatNumber(k) + " is outside 1 to " +
                                     std::to_string(values.size()));
  }
  return HostMethodOutcome::Of(values[static_cast<std::size_t>(k) - 1]);
}

}  // namespace

void RegisterIntegrationMethods(HostCallTable& table) {
  table.AddMethod({"NUMINTEGPARAMS", kCgramTypeId, {}, &Count,
                   "number of integration parameters the chromatogram keeps (0: its peaks came from a table)"});
  table.AddMethod({"INTEGPARAM", kCgramTypeId, {NumberParam("parameter number")}, &Parameter,
                   "an integration parameter the chromatogram was integrated with, in SETINTEGRATION's order"});
}

}  // namespace host::commands
