// LCMS_WRITERESULTS: the results of an MS chromatogram, merged with the
// peaks of an LC chromatogram, written into a results file.
#include <string>

#include "hostapi/pellimar.hpp"
#include "platform/files.hpp"
#include "platform/profile.hpp"
#include "results/chromatogram_label.hpp"
#include "resultsfile/peak_sections.hpp"
#include "resultsfile/replacement_file.hpp"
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
// The older-host variant takes the file name into a buffer of this size, so
// a longer name is cut to one character less.
constexpr int kOlderFileNameBufferSize = 260;

hostapi::Status WriteResults(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args) {
  hostapi::CCommandProcessor* cp = ProcessorOf(client);
  const CommandArguments in(client, args);
  const char* fileName = nullptr;
  if (hostapi::Status s = in.CheckText(1, msg::kExpectedFileNameParam1, fileName)) return s;
  char olderFileName[kOlderFileNameBufferSize];
  if constexpr (variant::kOlderHost) {
    fileName = lstrncpyz(olderFileName, fileName, kOlderFileNameBufferSize - 1);
  }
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
  // The new file is made whole beside the old one and then takes its
  // place: on any failure the old file stays exactly as it was.
  ReplacementFile file(path);
  if (!file.Create()) return Report(cp, msg::kCannotCreateFile);

  ResultsFileWriter writer(file.path());
  writer.BeginSection("Header");
  writer.Text("Version", "1");

  std::size_t sections = 0;
  const ChromatogramLabel* label = FindChromatogramLabel(client, in.At(2));
  if (!writer.failed() && label != nullptr && label->store != nullptr && !label->store->Empty()) {
    writer.Text("ReportFormat", "2");
    if (!writer.failed()) {
      const MergeInputs inputs{*label->store, *ms, *comparison, *reportedLc, tolerance};
      sections = WritePeakSections(writer, inputs);
    }
  }
  // The count joins [Header] in the document; the file is written once,
  // when it is put in place.
  if (!writer.failed()) {
    writer.BeginSection("Header");
    writer.Count("NumPeaks", static_cast<long long>(sections));
  }
  if (writer.locator() != 0) return ReportAllocationFailure(cp, writer.locator());
  if (writer.failed() || !file.PutInPlace()) return Report(cp, msg::kFileIoFailed);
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
