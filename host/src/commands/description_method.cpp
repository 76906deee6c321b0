// c.DESCRIPTION$(), s.DESCRIPTION$(): the description a chromatogram or a
// spectrum keeps (the run's, as its file gave it, or what LCMSDescription
// set), the text its plot is titled with; "" for none.
#include "commands/command_context.hpp"
#include "commands/command_table.hpp"
#include "host/objects.hpp"

namespace host::commands {
namespace {

HostMethodOutcome Description(CommandContext& context, hostapi::OBJ_BASECLASS* self,
                              std::span<hostapi::OBJ_BASECLASS* const>) {
  return HostMethodOutcome::OfText(context.processor().DataOf(self)->description());
}

}  // namespace

void RegisterDescriptionMethod(HostCallTable& table) {
  table.AddMethod({"DESCRIPTION$", kCgramTypeId, {}, &Description,
                   "the chromatogram's description, which titles its plot (\"\" for none)"});
  table.AddMethod({"DESCRIPTION$", kMsTypeId, {}, &Description,
                   "the spectrum's description, which titles its plot (\"\" for none)"});
}

}  // namespace host::commands
