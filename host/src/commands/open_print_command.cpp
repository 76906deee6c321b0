// OPENPRINT "report.pdf" [, orientation [, paper$]]: begins a printed
// document (printing/print_document.hpp), portrait (1) or landscape (2),
// on A4 or, with "LETTER", on US Letter paper.
#include <cmath>
#include <string>

#include "commands/printed_document.hpp"
#include "host/macro/run_macro.hpp"
#include "host/objects.hpp"
#include "platform/gdi_surfaces.hpp"
#include "text/number_format.hpp"

namespace host::commands {

namespace {

// Each argument is checked before the open document is looked at and before a file is made, so a
// refusal here changes nothing in the context.
HostOutcome OpenPrint(CommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args) {
  const std::string name(TextOf(args[0]).value_or(""));
  if (name.empty()) return HostOutcome::Refuse("the file name is empty");
  platform::gdi::SurfaceKind kind{};
  // A recognised ending is not enough, since picture kinds are recognised too: "run.png" passes
  // the first test and is refused by the second.
  if (!platform::gdi::SurfaceKindForPath(name, &kind) || kind != platform::gdi::SurfaceKind::Pdf)
    return HostOutcome::Refuse("\"" + name + "\": the file name must end in .pdf");
  auto orientation = printing::Orientation::Portrait;
  if (args[1] != nullptr) {
    const double v = AsNumber(args[1])->value;
    // The comparison is exact, with no rounding: 1.5 is refused, and so is a NaN, which is unequal
    // to both numbers.
    if (v != 1 && v != 2)
      return HostOutcome::Refuse("the orientation is 1 (portrait) or 2 (landscape), not " + FormatNumber(v));
    orientation = v == 1 ? printing::Orientation::Portrait : printing::Orientation::Landscape;
  }
  auto paper = printing::Paper::A4;
  if (args[2] != nullptr) {
    const std::string word(TextOf(args[2]).value_or(""));
    if (!printing::PaperNamed(word, &paper))
      return HostOutcome::Refuse("the paper is \"A4\" or \"LETTER\", not \"" + word + "\"");
  }
  // The context holds one document at a time; without this test the assignment below would replace
  // the one still being printed.
  if (const auto& open = context.document()) {
    return HostOutcome::Refuse(open->path() + " is open already (OPENPRINT at " + open->openedAt() +
                               "); CLOSEPRINT it first");
  }
  std::string error;
  auto document = printing::PrintDocument::Open(context.ResolveOutputPath(name).string(), paper, orientation,
                                                macro::RunningStatementPlace(), error);
  // On failure the context still holds no document, so OPENPRINT can be given again.
  if (document == nullptr) return HostOutcome::Refuse(error);
  // The context owns the document from here on, which keeps it alive between commands.
  context.document() = std::move(document);
  return HostOutcome::Ok();
}

}  // namespace

void RegisterOpenPrint(HostCallTable& table) {
  table.AddCommand({"OPENPRINT",
                    {TextParam("file name"), NumberParam("orientation", false), TextParam("paper", false)},
                    &OpenPrint,
                    "begins a printed PDF document: orientation 1 portrait (default) or 2 landscape, paper \"A4\" "
                    "(default) or \"LETTER\""});
}

}  // namespace host::commands
