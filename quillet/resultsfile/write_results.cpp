// LCMS_WRITERESULTS: the results of an MS chromatogram, merged with the
// peaks of an LC chromatogram, written into a results file.
#include <algorithm>
#include <string>
#include <string_view>

#include "platform/last_error.hpp"
#include "platform/profile.hpp"
#include "platform/whole_file_writer.hpp"
#include "results/chromatogram_label.hpp"
#include "resultsfile/peak_sections.hpp"
#include "resultsfile/results_file_writer.hpp"
#include "server/entry_guard.hpp"
#include "server/handlers.hpp"
#include "server/host_objects.hpp"
#include "server/instance_data.hpp"
#include "server/messages.hpp"
#include "server/variant.hpp"
#include "hostapi/pellimar.hpp"

namespace quillet::resultsfile {
namespace {

constexpr double kDefaultTolerance = 0.2;  // minutes
// The older-host variant takes the file name into a buffer of this size, so
// a longer name is cut to one character less.
constexpr int kOlderFileNameBufferSize = 260;

enum Param { kFileName, kMsChromatogram, kComparison, kReportedLc, kTolerance };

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

hostapi::Status WriteResults(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args) {
  hostapi::CCommandProcessor* cp = ProcessorOf(client);
  if (args[kFileName] == nullptr) return Report(cp, msg::kExpectedFileNameParam1);
  const char* fileName = TextOf(args[kFileName]);
  char olderFileName[kOlderFileNameBufferSize];
  if constexpr (variant::kOlderHost) {
    fileName = lstrncpyz(olderFileName, fileName, kOlderFileNameBufferSize - 1);
  }
  if (args[kMsChromatogram] == nullptr || DataOf(args[kMsChromatogram]) == nullptr) {
    return Report(cp, msg::kExpectedChromatogramParam2);
  }
  if (args[kComparison] == nullptr || DataOf(args[kComparison]) == nullptr) {
    return Report(cp, msg::kExpectedChromatogramParam3);
  }
  if (args[kReportedLc] == nullptr || DataOf(args[kReportedLc]) == nullptr) {
    return Report(cp, msg::kExpectedChromatogramParam4);
  }
  const double tolerance = args[kTolerance] != nullptr ? NumberValue(args[kTolerance]) : kDefaultTolerance;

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

  const ChromatogramLabel* label = FindChromatogramLabel(client, args[kMsChromatogram]);
  const RetResultStore* store = label != nullptr && label->store != nullptr && !label->store->Empty() ? label->store
                                                                                                      : nullptr;
  ResultsFileWriter writer(ExpectedBytes(store, *DataOf(args[kComparison])));
  writer.BeginSection("Header");
  writer.Text("Version", "1");

  std::size_t sections = 0;
  if (!writer.failed() && store != nullptr) {
    writer.Text("ReportFormat", "2");
    if (!writer.failed()) {
      const MergeInputs in{*store, *DataOf(args[kMsChromatogram]), *DataOf(args[kComparison]),
                           *DataOf(args[kReportedLc]), tolerance};
      sections = WritePeakSections(writer, in);
    }
  }
  // The count joins [Header], which stands first in the file.
  if (!writer.failed()) {
    writer.BeginSection("Header");
    writer.Count("NumPeaks", static_cast<long long>(sections));
  }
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
