/*
 * Keeps a list of open reports and moves each line from a per-report buffer into that report's
 * file writer. WriteLine adds to the buffer and flushes it once it is large enough; Close flushes
 * the rest and commits. A failed write, flush or commit drops the report from the list, which
 * destroys its writer uncommitted.
 */
#include "macro/report_files.hpp"

#include <algorithm>

#include "files/macro_file_paths.hpp"
#include "platform/last_error.hpp"

namespace host::macro {
namespace {
// Lines are collected and handed to the file in pieces of about this size.
constexpr std::size_t kPendingBytes = 64 * 1024;

// "cannot write r.csv: disk full (No space left on device)"
std::string Failure(const char* what, const std::string& path) {
  return std::string(what) + " " + path + ": " + files::WhyNamedFileNotWritten(path, GetLastError());
}
}  // namespace

std::string NotOpen(int handle) { return "report " + std::to_string(handle) + " is not open"; }

bool ReportFiles::Open(int handle, const std::string& path, std::string lineEnd, int line, std::string& error) {
  if (open_.size() >= kMostOpenReports) {
    error = "more than " + std::to_string(kMostOpenReports) + " reports would be open at once; close one first";
    return false;
  }
  auto file = std::make_unique<platform::files::WholeFileWriter>(path);
  // Cleared first, so that Failure does not report a code left by an earlier call.
  SetLastError(ERROR_SUCCESS);
  if (!file->Open()) {
    error = Failure("cannot create", path);
    return false;
  }
  // One file, however it is named, is one report: a second would put its
  // file in the first one's place, and one of them would be lost.
  for (const Report& r : open_) {
    if (r.file->SameTarget(*file)) {
      error = path + " is open already as report " + std::to_string(r.handle) +
              (r.file->target() == path ? std::string() : " (named " + r.file->target() + ")");
      return false;  // the new writer's temporary file goes with it
    }
  }
  open_.push_back(Report{handle, line, std::move(lineEnd), {}, 0, std::move(file)});
  return true;
}

// The pointer points into open_ and holds only until a report is added or removed.
ReportFiles::Report* ReportFiles::Find(int handle, std::string& error) {
  const auto it = std::find_if(open_.begin(), open_.end(), [&](const Report& r) { return r.handle == handle; });
  if (it != open_.end()) return &*it;
  error = NotOpen(handle);
  return nullptr;
}

// The buffer is emptied only on success; after a failure both callers forget the report, so
// nothing is written twice.
bool ReportFiles::Flush(Report& report, std::string& error) {
  SetLastError(ERROR_SUCCESS);
  if (report.file->Write(report.pending)) {
    report.pending.clear();
    return true;
  }
  error = Failure("cannot write", report.file->target());
  return false;
}

void ReportFiles::Forget(int handle) {
  std::erase_if(open_, [&](const Report& r) { return r.handle == handle; });
}

bool ReportFiles::WriteLine(int handle, std::string_view line, std::string& error) {
  Report* report = Find(handle, error);
  if (report == nullptr) return false;
  const std::uintmax_t adding = line.size() + report->lineEnd.size();
  // Subtracting cannot wrap, since this check keeps bytes at or below the limit. With 1073741820
  // bytes so far, 4 more still fit and 5 are refused.
  if (adding > kLargestReport - report->bytes) {
    error = "the report " + report->file->target() + " would be larger than " + std::to_string(kLargestReport) +
            " bytes; it is given up";
    // Comes after the message is built, because `report` dangles from here on.
    Forget(handle);
    return false;
  }
  report->bytes += adding;
  report->pending.append(line).append(report->lineEnd);
  // Below 64 KiB the file is not touched, so a full disk may show only at a later line or in
  // Close.
  if (report->pending.size() < kPendingBytes || Flush(*report, error)) return true;
  Forget(handle);
  return false;
}

bool ReportFiles::Close(int handle, std::string& error) {
  Report* report = Find(handle, error);
  if (report == nullptr) return false;
  bool ok = Flush(*report, error);
  SetLastError(ERROR_SUCCESS);
  // Commit is reached only when the last lines were flushed, so a file with lines missing is not
  // put in place.
  if (ok && !report->file->Commit()) {
    error = Failure("cannot write", report->file->target());
    ok = false;
  }
  Forget(handle);
  return ok;
}

std::vector<ReportFiles::OpenReport> ReportFiles::StillOpen() const {
  std::vector<OpenReport> reports;
  for (const Report& r : open_) reports.push_back({r.line, r.file->target()});
  return reports;
}

}  // namespace host::macro
