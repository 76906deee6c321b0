// LCMS_WRITERESULTS: the results of an MS chromatogram, merged with the
// peaks of an LC chromatogram, written into a results file.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The results in walk order, copied out of the store in one walk that also
// counts their items for the file's room: the merge then reads them in
// order from one array, where a second walk of the tree would meet each of
// its nodes again from memory.
struct ResultWalk {
  std::vector<RetResult> results;
  std::size_t mwItems = 0;
  std::size_t ions = 0;
};

ResultWalk WalkResults(const RetResultStore& store) {
  ResultWalk walk;
  walk.results.reserve(store.Count());
  for (const auto& [key, result] : store) {
    walk.results.push_back(result);
    walk.mwItems += static_cast<std::size_t>(std::max(0, result.mwCount));
    walk.ions += static_cast<std::size_t>(std::max(0, result.ionCount));
  }
  return walk;
}

// The file's text: the header, the merged sections when there are results,
// and their count.
void FormatResults(ResultsFileWriter& writer, const MergeInputs* merge) {
  writer.BeginHeader();
  writer.Text("Version", "1");
  std::size_t sections = 0;
  if (!writer.failed() && merge != nullptr) {
    writer.Text("ReportFormat", "2");
    if (!writer.failed()) sections = WritePeakSections(writer, *merge);
  }
  // The count joins [Header], which stands first in the file.
  if (writer.failed()) return;
  writer.BeginHeader();
  writer.Count("NumPeaks", static_cast<long long>(sections));
}

// What the writer made of the file: its failure reported, or its text put
// in the file's place.
hostapi::Status Finish(hostapi::CCommandProcessor* cp, platform::files::WholeFileWriter& file,
                       ResultsFileWriter& writer) {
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
  if (store == nullptr) {
    ResultsFileWriter writer(ExpectedFileBytes(0, 0, 0, 0));
    FormatResults(writer, nullptr);
    return Finish(cp, file, writer);
  }
  const ResultWalk walk = WalkResults(*store);
  const PeakList msPeaks(*ms), comparisonPeaks(*comparison), reportedPeaks(*reportedLc);
  ResultsFileWriter writer(ExpectedFileBytes(walk.results.size(), walk.mwItems, walk.ions, comparisonPeaks.count()));
  const MergeInputs merge{walk.results, *store, msPeaks, comparisonPeaks, reportedPeaks, tolerance};
  FormatResults(writer, &merge);
  return Finish(cp, file, writer);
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
