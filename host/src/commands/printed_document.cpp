#include "commands/printed_document.hpp"

#include "host/objects.hpp"
#include "text/number_format.hpp"

namespace host::commands {

printing::PrintDocument* OpenDocument(CommandContext& context, HostOutcome* refusal) {
  if (context.document() == nullptr) *refusal = HostOutcome::Refuse("no document is open (OPENPRINT starts one)");
  return context.document().get();
}

HostOutcome GiveUpDocument(CommandContext& context, const std::string& error) {
  context.document().reset();
  return HostOutcome::Refuse(error + "; the document is given up, and nothing is written");
}

bool RangeArguments(std::span<hostapi::OBJ_BASECLASS* const> args, std::size_t index, const char* from,
                    const char* to, std::optional<GivenRange>* range, HostOutcome* refusal) {
  const bool hasFrom = index < args.size() && args[index] != nullptr;
  const bool hasTo = index + 1 < args.size() && args[index + 1] != nullptr;
  if (!hasFrom && !hasTo) return true;
  if (hasFrom != hasTo) {
    *refusal = HostOutcome::Refuse(std::string("a range needs both ") + from + " and " + to);
    return false;
  }
  const GivenRange r{AsNumber(args[index])->value, AsNumber(args[index + 1])->value};
  if (!(r.to > r.from)) {
    *refusal = HostOutcome::Refuse(std::string(to) + " (" + FormatNumber(r.to) + ") must be greater than " + from +
                                   " (" + FormatNumber(r.from) + ")");
    return false;
  }
  *range = r;
  return true;
}

}  // namespace host::commands
