// LCMS_WRITERESULTS: the results of an MS chromatogram, merged with the
// peaks of an LC chromatogram, written into a results file.
#include <string>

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
  // The new file is made whole beside the old one and then takes its
  // place: on any failure the old file stays exactly as it was. The keys
  // are gathered in memory and written into it once, at the end.
  platform::files::WholeFileWriter file(path);
  if (!file.Open()) return Report(cp, msg::kCannotCreateFile);
  platform::CollectedProfile keys(file);
  if (!keys.ok()) return Report(cp, msg::kFileIoFailed);

  ResultsFileWriter writer(file.temporaryPath());
  writer.BeginSection("Header");
  writer.Text("Version", "1");

  std::size_t sections = 0;
  const ChromatogramLabel* label = FindChromatogramLabel(client, args[kMsChromatogram]);
  if (!writer.failed() && label != nullptr && label->store != nullptr && !label->store->Empty()) {
    writer.Text("ReportFormat", "2");
    if (!writer.failed()) {
      const MergeInputs in{*label->store, *DataOf(args[kMsChromatogram]), *DataOf(args[kComparison]),
                           *DataOf(args[kReportedLc]), tolerance};
      sections = WritePeakSections(writer, in);
    }
  }
  // The count joins [Header] in the document; the file is written once,
  // before it is put in place.
  if (!writer.failed()) {
    writer.BeginSection("Header");
    writer.Count("NumPeaks", static_cast<long long>(sections));
  }
  if (writer.locator() != 0) return ReportAllocationFailure(cp, writer.locator());
  if (writer.failed() || !keys.WriteIntoFile() || !file.Commit()) return Report(cp, msg::kFileIoFailed);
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
