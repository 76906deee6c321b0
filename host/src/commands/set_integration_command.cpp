// SETINTEGRATION sn [, smoothing [, minwidth]]: how the chromatograms of
// runs loaded from here on are integrated. Its arguments, their checks and
// its help are the integrator's parameters (integration_parameters.hpp),
// in their order; one left out keeps its value.
#include <string>
#include <vector>

#include "commands/command_context.hpp"
#include "commands/command_table.hpp"
#include "host/objects.hpp"
#include "integration/integration_parameters.hpp"
#include "text/number_format.hpp"

namespace host::commands {
namespace {

using integration::IntegrationParameter;
using integration::IntegrationParameters;

// "the smoothing width must be an odd number of points between 3 and 99"
std::string Expected(const IntegrationParameter& p) {
  const std::string range = ShownNumber(p.least) + " and " + ShownNumber(p.most);
  const std::string unit = p.unit;
  switch (p.values) {
    case integration::ParameterValues::OddWhole:
      return "the " + std::string(p.name) + " must be an odd number of " + unit + " between " + range;
    case integration::ParameterValues::Any: break;
  }
  return "the " + std::string(p.name) + " must lie between " + range + (unit.empty() ? "" : " " + unit);
}

HostOutcome SetIntegration(CommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args) {
  integration::IntegrationSettings settings = context.integration();
  const auto parameters = IntegrationParameters();
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (args[i] == nullptr) continue;
    const double value = AsNumber(args[i])->value;
    if (!integration::Takes(parameters[i], value)) return HostOutcome::Refuse(Expected(parameters[i]));
    parameters[i].set(settings, value);
  }
  context.integration() = settings;
  return HostOutcome::Ok();
}

// The first parameter must be given; the rest may be left out.
std::vector<ParamDecl> Params() {
  std::vector<ParamDecl> params;
  for (const IntegrationParameter& p : IntegrationParameters()) params.push_back(NumberParam(p.label, params.empty()));
  return params;
}

// "...: S/N threshold (3), smoothing width in points (7), ..."
std::string Summary() {
  std::string summary = "how chromatograms of mzML runs loaded from here on are integrated: ";
  bool first = true;
  for (const IntegrationParameter& p : IntegrationParameters()) {
    summary += first ? "" : ", ";
    summary += p.shortName + (*p.unit != '\0' ? " in " + std::string(p.unit) : "");
    summary += " (" + ShownNumber(p.byDefault) + ")";
    first = false;
  }
  return summary;
}

}  // namespace

void RegisterSetIntegration(HostCallTable& table) {
  table.AddCommand({"SETINTEGRATION", Params(), &SetIntegration, Summary()});
}

}  // namespace host::commands
