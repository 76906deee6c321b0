/*
 * Renders a batch's outcomes as an aligned table and as CSV, and reduces them to an exit status.
 * Runs and outcomes are parallel lists matched by index, so they must have the same length; an
 * empty outcome marks a run that was not started, which gets no row and does not count as failed.
 * The table passes names and error lines through ShownText, while the CSV keeps them as they are
 * apart from quoting.
 */
#include "batch/batch_summary.hpp"

#include <algorithm>
#include <cstdio>

#include "platform/last_error.hpp"
#include "platform/shown_text.hpp"
#include "platform/whole_file_writer.hpp"
#include "platform/write_failure.hpp"
#include "signal_names.hpp"

namespace quillet_host::batch {
namespace {

// A field as CSV writes it: quoted where it holds a comma, a quote or a
// line end.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  // Inner quotes are doubled: `5" disc, new` becomes `"5"" disc, new"`.
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::size_t Started(const BatchSummary& summary) {
  return static_cast<std::size_t>(
      std::count_if(summary.outcomes.begin(), summary.outcomes.end(), [](const auto& o) { return o.has_value(); }));
}

std::size_t Failed(const BatchSummary& summary) {
  // Runs ended by a signal or without a status count here too, since succeeded() wants an exit
  // with 0. Started counts them as well, so the subtraction in the table cannot go below zero.
  return static_cast<std::size_t>(std::count_if(summary.outcomes.begin(), summary.outcomes.end(),
                                                [](const auto& o) { return o && !o->succeeded(); }));
}

// Columns are padded by what a terminal shows, one place per character.
std::size_t ShownWidth(const std::string& text) {
  std::size_t width = 0;
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted: `é` is two bytes
  // but one place.
  for (const char c : text) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return width;
}

std::string Padded(const std::string& text, std::size_t width, bool right) {
  const std::size_t shown = ShownWidth(text);
  // Text wider than the column stays whole; the test keeps the unsigned difference from wrapping.
  const std::string room(width > shown ? width - shown : 0, ' ');
  return right ? room + text : text + room;
}

}  // namespace

void PrintSummaryTable(const BatchSummary& summary, std::ostream& out) {
  // The starting widths are those of the headings `run` and `status`.
  std::size_t runWidth = 3, statusWidth = 6;
  for (std::size_t i = 0; i < summary.runs.size(); ++i) {
    if (!summary.outcomes[i]) continue;
    runWidth = std::max(runWidth, ShownWidth(platform::ShownText(summary.runs[i].given)));
    statusWidth = std::max(statusWidth, summary.outcomes[i]->StatusText().size());
  }
  out << Padded("run", runWidth, false) << "  " << Padded("status", statusWidth, false) << "  "
      << Padded("seconds", 9, true) << "  first error\n";
  for (std::size_t i = 0; i < summary.runs.size(); ++i) {
    const std::optional<RunOutcome>& outcome = summary.outcomes[i];
    if (!outcome) continue;
    std::string line = Padded(platform::ShownText(summary.runs[i].given), runWidth, false) + "  " +
                       Padded(outcome->StatusText(), statusWidth, false) + "  " +
                       Padded(SecondsText(outcome->seconds), 9, true);
    if (!outcome->firstError.empty()) line += "  " + platform::ShownText(outcome->firstError);
    out << line << '\n';
  }
  const std::size_t started = Started(summary), failed = Failed(summary);
  out << started << (started == 1 ? " run: " : " runs: ") << started - failed << " succeeded, " << failed
      << " failed, in " << SecondsText(summary.seconds) << " s\n";
  if (summary.interrupt != 0) {
    const std::size_t left = summary.runs.size() - started;
    out << "interrupted (" << SignalName(summary.interrupt) << "): " << left << (left == 1 ? " run" : " runs")
        << " not started\n";
  }
}

std::string SummaryCsv(const BatchSummary& summary) {
  std::string text = "run,status,seconds,first_error\n";
  for (std::size_t i = 0; i < summary.runs.size(); ++i) {
    const std::optional<RunOutcome>& outcome = summary.outcomes[i];
    if (!outcome) continue;
    text += CsvField(summary.runs[i].given) + ',' + CsvField(outcome->StatusText()) + ',' +
            SecondsText(outcome->seconds) + ',' + CsvField(outcome->firstError) + '\n';
  }
  return text;
}

bool WriteSummaryCsv(const BatchSummary& summary, const std::string& path, std::string& error) {
  platform::files::WholeFileWriter file(path);
  // Cleared first, so that the reason reported below is not one left by an earlier call.
  SetLastError(ERROR_SUCCESS);
  if (file.Open() && file.Write(SummaryCsv(summary)) && file.Commit()) return true;
  error = "cannot write the summary " + path + ": " + platform::WhyNotWritten(path, GetLastError());
  return false;
}

int BatchExitStatus(const BatchSummary& summary) {
  // An interrupt decides the status even when the runs that finished all succeeded: SIGINT, signal
  // 2, gives 130.
  if (summary.interrupt != 0) return 128 + summary.interrupt;
  return Failed(summary) == 0 ? 0 : 1;
}

}  // namespace quillet_host::batch
