// NEWPAGE: what the printed document prints next goes on a new page.
#include "commands/printed_document.hpp"

namespace host::commands {

namespace {

HostOutcome NewPage(CommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> /*args*/) {
  HostOutcome refusal;
  printing::PrintDocument* document = OpenDocument(context, &refusal);
  if (document == nullptr) return refusal;
  std::string error;
  if (!document->NewPage(error)) return GiveUpDocument(context, error);
  return HostOutcome::Ok();
}

}  // namespace

void RegisterNewPage(HostCallTable& table) {
  table.AddCommand({"NEWPAGE", {}, &NewPage, "starts a new page of the printed document (unless the page is empty)"});
}

}  // namespace host::commands
