// LCMS_WRITERESULTS: the results of an MS chromatogram, merged with the
// peaks of an LC chromatogram, written into a results file.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "hostapi/pellimar.hpp"
#include "platform/last_error.hpp"
#include "platform/profile.hpp"
#include "platform/whole_file_writer.hpp"
#include "results/chromatogram_label.hpp"
#include "resultsfile/peak_sections.hpp"
#include "resultsfile/results_file_writer.hpp"
#include "server/command_arguments.hpp"
#include "server/entry_guard.hpp"
#include "server/handlers.hpp"
#include "server/host_objects.hpp"
#include "server/instance_data.hpp"
#include "server/messages.hpp"
#include "server/variant.hpp"

namespace quillet::resultsfile {
namespace {

constexpr double kDefaultTolerance = 0.2;  // minutes

// Room for the file's text: the results with their items, and the LC
// peaks of the comparison chromatogram, each of which may get a section.
std::size_t ExpectedBytes(const RetResultStore* store, const hostapi::CDataObject& comparison) {
  std::size_t results = 0, mwItems = 0, ions = 0;
  if (store != nullptr) {
    for (const auto& [key, result] : *store) {
      ++results;
      mwItems += static_cast<std::size_t>(std::max(0, result.mwCount));
      ions += static_cast<std::size_t>(std::max(0, result.ionCount));
    }
  }
  return ExpectedFileBytes(results, mwItems, ions, store != nullptr ? comparison.GetPeakCount() : 0);
}

// The file's text: the header, the merged sections when there are results,
// and their count.
void FormatResults(ResultsFileWriter& writer, const RetResultStore* store, const hostapi::CDataObject& ms,
                   const hostapi::CDataObject& comparison, const hostapi::CDataObject& reportedLc, double tolerance) {
  writer.BeginSection("Header");
  writer.Text("Version", "1");
  std::size_t sections = 0;
  if (!writer.failed() && store != nullptr) {
    writer.Text("ReportFormat", "2");
    if (!writer.failed()) sections = WritePeakSections(writer, MergeInputs{*store, ms, comparison, reportedLc, tolerance});
  }
  // The count joins [Header], which stands first in the file.
  if (writer.failed()) return;
  writer.BeginSection("Header");
  writer.Count("NumPeaks", static_cast<long long>(sections));
}

hostapi::Status WriteResults(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args) {
  hostapi::CCommandProcessor* cp = ProcessorOf(client);
  const CommandArguments in(client, args);
  const char* fileName = nullptr;
  if (hostapi::Status s = in.CheckText(1, msg::kExpectedFileNameParam1, fileName)) return s;
  constexpr std::optional<int> kNameLimit = variant::Policy::kResultsFileNameLimit;
  char cutFileName[kNameLimit.value_or(0) + 1];
  if constexpr (kNameLimit) fileName = lstrncpyz(cutFileName, fileName, *kNameLimit);
  hostapi::CDataObject* ms = nullptr;
  if (hostapi::Status s = in.CheckData(2, msg::kExpectedChromatogramParam2, ms)) return s;
  hostapi::CDataObject* comparison = nullptr;
  if (hostapi::Status s = in.CheckData(3, msg::kExpectedChromatogramParam3, comparison)) return s;
  hostapi::CDataObject* reportedLc = nullptr;
  if (hostapi::Status s = in.CheckData(4, msg::kExpectedChromatogramParam4, reportedLc)) return s;
  const double tolerance = in.OptNumber(5, kDefaultTolerance);

  // One path for creating and for writing: a name without a folder would
  // otherwise be created in the current directory and written in the
  // profile folder.
  const std::string path = platform::ProfilePath(fileName);
  // As before a file is opened, what any profile write left waiting reaches
  // its file first.
  platform::FlushProfiles();
  // The new file is made whole beside the old one and then takes its
  // place: on any failure the old file stays exactly as it was. Its text is
  // formatted into one buffer and written into it once, at the end.
  platform::files::WholeFileWriter file(path);
  if (!file.Open()) return Report(cp, msg::kCannotCreateFile);

  const ChromatogramLabel* label = FindChromatogramLabel(client, in.At(2));
  const RetResultStore* store = label != nullptr && label->store != nullptr && !label->store->Empty() ? label->store
                                                                                                      : nullptr;
  ResultsFileWriter writer(ExpectedBytes(store, *comparison));
  FormatResults(writer, store, *ms, *comparison, *reportedLc, tolerance);
  if (writer.locator() != 0) return ReportAllocationFailure(cp, writer.locator());
  if (writer.failed()) return Report(cp, msg::kFileIoFailed);
  const std::string_view text = writer.FileText();
  if (text.size() > platform::kLargestProfileFile) {
    // No larger INI file is written, as the profile calls write none.
    platform::SetLastFileError(ERROR_FILE_TOO_LARGE, file.target());
    return Report(cp, msg::kFileIoFailed);
  }
  if (!file.Write(text) || !file.Commit()) return Report(cp, msg::kFileIoFailed);
  return hostapi::kOk;
}

}  // namespace
}  // namespace quillet::resultsfile

hostapi::Status LCMS_WriteResults(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args) {
  quillet::EntryGuard guard(quillet::kEveryVariant);
  try {
    return quillet::resultsfile::WriteResults(client, args);
  } catch (...) {
    // Out of memory (the file's path, say): the temporary file is gone
    // again, and the old file was never touched.
    return quillet::Report(quillet::ProcessorOf(client), quillet::msg::kFileIoFailed);
  }
}
