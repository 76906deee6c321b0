// CLOSEPRINT: the printed document finished (every page's header and
// footer) and written whole in its file.
#include "commands/printed_document.hpp"

namespace host::commands {

namespace {

HostOutcome ClosePrint(CommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> /*args*/) {
  HostOutcome refusal;
  printing::PrintDocument* document = OpenDocument(context, &refusal);
  if (document == nullptr) return refusal;
  std::string error;
  const bool written = document->Close(error);
  context.document().reset();
  return written ? HostOutcome::Ok() : HostOutcome::Refuse(error);
}

}  // namespace

void RegisterClosePrint(HostCallTable& table) {
  table.AddCommand({"CLOSEPRINT", {}, &ClosePrint, "finishes the printed document and writes it whole"});
}

}  // namespace host::commands
