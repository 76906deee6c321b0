// INTEGRATIONEVENT start, end, kind$ [, value] and CLEAREVENTS: timed
// events, as a data system's integration events, for the chromatograms
// loaded after them in the same run. Within start..end minutes (of a
// peak's apex):
//   "OFF"          no peak is integrated;
//   "SN", value    another signal-to-noise threshold;
//   "VALLEY"       every peak its own baseline, from valley to valley;
//   "SKIM" [, f]   another skim fraction: 0 turns skimming off, f turns it
//                  on below f (left out: the set fraction, or its default
//                  where skimming is off).
// A later event wins where two of a kind overlap. CLEAREVENTS forgets them.
#include <cmath>
#include <string>

#include "commands/command_context.hpp"
#include "commands/command_table.hpp"
#include "host/objects.hpp"
#include "integration/integration_parameters.hpp"
#include "text/number_format.hpp"

namespace host::commands {
namespace {

using integration::EventKind;

// The parameter of the table an event's value stands for.
const integration::IntegrationParameter* ParameterNamed(const char* argument) {
  for (const integration::IntegrationParameter& p : integration::IntegrationParameters()) {
    if (std::string_view(p.argument) == argument) return &p;
  }
  return nullptr;
}

HostOutcome IntegrationEvent(CommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args) {
  integration::IntegrationEvent event;
  event.startMinutes = AsNumber(args[0])->value;
  event.endMinutes = AsNumber(args[1])->value;
  const std::string_view name = *TextOf(args[2]);
  if (!(event.startMinutes >= 0) || !(event.endMinutes >= event.startMinutes) || !std::isfinite(event.endMinutes)) {
    return HostOutcome::Refuse(
        "the event's range must run from a start of 0 or later to an end no earlier, in minutes");
  }
  if (!integration::EventKindNamed(name, event.kind)) {
    return HostOutcome::Refuse("the event's kind must be \"OFF\", \"SN\", \"VALLEY\" or \"SKIM\", not '" +
                               std::string(name) + "'");
  }
  const bool given = args[3] != nullptr;
  const double value = given ? AsNumber(args[3])->value : 0;
  const integration::IntegrationSettings& settings = context.integration();
  switch (event.kind) {
    case EventKind::Off:
    case EventKind::ValleyToValley:
      if (given)
        return HostOutcome::Refuse(std::string("the event \"") + EventKindName(event.kind) + "\" takes no value");
      break;
    case EventKind::SignalToNoise: {
      const auto* sn = ParameterNamed("sn");
      if (!given) return HostOutcome::Refuse("the event \"SN\" needs its signal-to-noise threshold");
      if (!integration::Takes(*sn, value)) {
        return HostOutcome::Refuse("its signal-to-noise threshold must lie between " + FormatNumber(sn->least) +
                                   " and " + FormatNumber(sn->most));
      }
      event.value = value;
      break;
    }
    case EventKind::Skim: {
      const auto* skim = ParameterNamed("skim");
      if (given && !integration::Takes(*skim, value)) {
        return HostOutcome::Refuse("its skim fraction must lie between " + FormatNumber(skim->least) + " and " +
                                   FormatNumber(skim->most));
      }
      event.value = given ? value : settings.skimFraction > 0 ? settings.skimFraction : skim->byDefault;
      break;
    }
  }
  context.integration().events.push_back(event);
  return HostOutcome::Ok();
}

HostOutcome ClearEvents(CommandContext& context, std::span<hostapi::OBJ_BASECLASS* const>) {
  context.integration().events.clear();
  return HostOutcome::Ok();
}

}  // namespace

void RegisterIntegrationEvents(HostCallTable& table) {
  table.AddCommand(
      {"INTEGRATIONEVENT",
       {NumberParam("start minutes"), NumberParam("end minutes"), TextParam("kind"), NumberParam("value", false)},
       &IntegrationEvent,
       "a timed event for chromatograms loaded from here on: \"OFF\", \"SN\" value, \"VALLEY\" or "
       "\"SKIM\" [fraction] between two times"});
  table.AddCommand({"CLEAREVENTS", {}, &ClearEvents, "forgets the timed integration events"});
}

}  // namespace host::commands
