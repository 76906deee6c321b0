/*
 * Gives the printing commands their common access to the context's single document and draws plots
 * into it. A plot passes through three steps: its range arguments are checked, the open document
 * is fetched, and a drawing callback is handed to that document. PlotKind supplies the range and
 * render functions, so one course serves chromatograms and spectra alike. A failed print drops the
 * document for the commands that follow as well.
 */
#include "commands/printed_document.hpp"

#include <optional>

#include "text/number_format.hpp"

namespace host::commands {

printing::PrintDocument* OpenDocument(CommandContext& context, HostOutcome* refusal) {
  // The refusal is written only when the result is null; otherwise the caller's value is left
  // untouched.
  if (context.document() == nullptr) *refusal = HostOutcome::Refuse("no document is open (OPENPRINT starts one)");
  return context.document().get();
}

HostOutcome GiveUpDocument(CommandContext& context, const std::string& error) {
  // With the pointer empty, a later print command is refused by OpenDocument until a new
  // OPENPRINT.
  context.document().reset();
  return HostOutcome::Refuse(error + "; the document is given up, and nothing is written");
}

namespace {

// The range `from`, `to` given at args[1] and args[2]: none when both are
// left out; a refusal when one is left out or `to` is not past `from`.
struct GivenRange {
  double from = 0;
  double to = 0;
};
bool RangeArguments(std::span<hostapi::OBJ_BASECLASS* const> args, const PlotKind& kind,
                    std::optional<GivenRange>* range, HostOutcome* refusal) {
  const bool hasFrom = args.size() > 1 && args[1] != nullptr;
  const bool hasTo = args.size() > 2 && args[2] != nullptr;
  if (!hasFrom && !hasTo) return true;
  if (hasFrom != hasTo) {
    *refusal = HostOutcome::Refuse(std::string("a range needs both ") + kind.from + " and " + kind.to);
    return false;
  }
  const GivenRange r{AsNumber(args[1])->value, AsNumber(args[2])->value};
  // Written as a negation so that a NaN at either end is refused too; equal ends, such as 5 and 5,
  // also fail.
  if (!(r.to > r.from)) {
    *refusal = HostOutcome::Refuse(std::string(kind.to) + " (" + FormatNumber(r.to) + ") must be greater than " +
                                   kind.from + " (" + FormatNumber(r.from) + ")");
    return false;
  }
  *range = r;
  return true;
}

}  // namespace

HostOutcome PrintPlotOf(CommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args, const PlotKind& kind) {
  std::optional<GivenRange> given;
  HostOutcome refusal;
  if (!RangeArguments(args, kind, &given, &refusal)) return refusal;
  printing::PrintDocument* document = OpenDocument(context, &refusal);
  if (document == nullptr) return refusal;
  CommandProcessor& processor = context.processor();
  const DataContent* data = processor.DataOf(args[0]);
  if (data == nullptr) return HostOutcome::Ok();
  const DataSet& set = data->set();
  // The range is worked out inside the callback because it depends on the page and device context,
  // which only the document supplies. Locals are captured by reference, so the callback must not
  // outlive this call.
  const auto draw = [&](HDC dc, const plot::PlotPage& page) {
    const plot::PlotRange range =
        given ? kind.window(set, given->from, given->to, page, dc) : kind.whole(set, page, dc);
    return kind.render(processor, args[0], dc, page, &range);
  };
  hostapi::Status status = hostapi::kOk;
  std::string error;
  // Two failures are kept apart: a false result gives the document up, while a bad status alone
  // fails the command and leaves the document open.
  if (!document->PrintPlot(draw, set.description, &status, error)) return GiveUpDocument(context, error);
  return status == hostapi::kOk ? HostOutcome::Ok() : HostOutcome::Failed(status);
}

}  // namespace host::commands
