// PRINTHEADER text$: names the run in every page's header of the printed
// document, in place of the description of the first plot it prints; a
// document of text alone so names its run too.
#include <string>

#include "commands/printed_document.hpp"
#include "host/objects.hpp"

namespace host::commands {

namespace {

HostOutcome PrintHeader(CommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args) {
  const std::string text(TextOf(args[0]).value_or(""));
  // The header is one line beside the date.
  if (text.find_first_of("\r\n") != std::string::npos)
    return HostOutcome::Refuse("the header's description is one line; this one holds a line end");
  HostOutcome refusal;
  printing::PrintDocument* document = OpenDocument(context, &refusal);
  if (document == nullptr) return refusal;
  document->NameRun(text);
  return HostOutcome::Ok();
}

}  // namespace

void RegisterPrintHeader(HostCallTable& table) {
  table.AddCommand({"PRINTHEADER",
                    {TextParam("description")},
                    &PrintHeader,
                    "names the run in every page's header of the printed document (beside the date)"});
}

}  // namespace host::commands
