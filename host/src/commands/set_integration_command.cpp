// SETINTEGRATION sn [, smoothing [, minwidth]]: how the chromatograms of
// runs loaded from here on are integrated.
#include <cmath>

#include "commands/command_context.hpp"
#include "commands/host_calls.hpp"
#include "host/objects.hpp"
#include "text/number_format.hpp"

namespace host::commands {
namespace {

std::string Range(double low, double high) { return FormatNumber(low) + " and " + FormatNumber(high); }

HostOutcome SetIntegration(CommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args) {
  integration::IntegrationSettings settings = context.integration();
  const double sn = AsNumber(args[0])->value;
  if (!(sn >= integration::kLeastSignalToNoise && sn <= integration::kMostSignalToNoise)) {
    return HostOutcome::Refuse("the signal-to-noise threshold must lie between " +
                               Range(integration::kLeastSignalToNoise, integration::kMostSignalToNoise));
  }
  settings.signalToNoise = sn;
  if (args[1] != nullptr) {
    const double points = AsNumber(args[1])->value;
    const bool odd = std::floor(points) == points && std::fmod(points, 2.0) == 1.0;
    if (!odd || points < integration::kLeastSmoothingPoints || points > integration::kMostSmoothingPoints) {
      return HostOutcome::Refuse("the smoothing width must be an odd number of points between " +
                                 Range(integration::kLeastSmoothingPoints, integration::kMostSmoothingPoints));
    }
    settings.smoothingPoints = static_cast<int>(points);
  }
  if (args[2] != nullptr) {
    const double seconds = AsNumber(args[2])->value;
    if (!(seconds >= 0 && seconds <= integration::kMostMinimumWidthSeconds)) {
      return HostOutcome::Refuse("the minimum peak width must lie between " +
                                 Range(0, integration::kMostMinimumWidthSeconds) + " seconds");
    }
    settings.minimumWidthSeconds = seconds;
  }
  context.integration() = settings;
  return HostOutcome::Ok();
}

}  // namespace

void RegisterSetIntegration(HostCallTable& table) {
  table.AddCommand({"SETINTEGRATION",
             {NumberParam("signal-to-noise"), NumberParam("smoothing points", false),
              NumberParam("minimum width s", false)},
             &SetIntegration,
             "how chromatograms of mzML runs loaded from here on are integrated: S/N threshold (3), "
             "smoothing width in points (7), minimum peak width in seconds (0)"});
}

}  // namespace host::commands
