// PRINTTEXT text$ [, "FIXED"]: a paragraph of the printed document, wrapped
// at the margin; with "FIXED", one line in a fixed-width font, for a table.
#include <string>

#include "commands/printed_document.hpp"
#include "host/names.hpp"
#include "host/objects.hpp"

namespace host::commands {

namespace {

HostOutcome PrintText(CommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args) {
  bool fixedWidth = false;
  if (args[1] != nullptr) {
    const std::string_view form = TextOf(args[1]).value_or("");
    if (!SameName(form, "FIXED"))
      return HostOutcome::Refuse("the form is \"FIXED\" (a fixed-width line), not \"" + std::string(form) + "\"");
    fixedWidth = true;
  }
  HostOutcome refusal;
  printing::PrintDocument* document = OpenDocument(context, &refusal);
  if (document == nullptr) return refusal;
  std::string error;
  if (!document->PrintText(TextOf(args[0]).value_or(""), fixedWidth, error)) return GiveUpDocument(context, error);
  return HostOutcome::Ok();
}

}  // namespace

void RegisterPrintText(HostCallTable& table) {
  table.AddCommand(
      {"PRINTTEXT",
       {TextParam("text"), TextParam("form", false)},
       &PrintText,
       "prints a paragraph, wrapped at the margin; with \"FIXED\", one line in a fixed-width font (a table's row)"});
}

}  // namespace host::commands
