#include "batch/run_log.hpp"

#include "platform/last_error.hpp"
#include "platform/write_failure.hpp"

namespace quillet_host::batch {
namespace {
// What a run wrote goes to the file in pieces of about this size.
constexpr std::size_t kPendingBytes = 64 * 1024;
}  // namespace

RunLog::RunLog(std::string path) : path_(std::move(path)) {}

bool RunLog::Open(std::string& error) {
  file_ = std::make_unique<platform::files::WholeFileWriter>(path_);
  // A log is whole or not there, as every file the host writes; a power
  // cut may cost it, as it may cost the output of any program, which is
  // worth a flush to the disk per run less.
  file_->SkipFlushes();
  SetLastError(ERROR_SUCCESS);
  if (file_->Open()) return true;
  error = "cannot create " + path_ + ": " + platform::WhyNotWritten(path_, GetLastError());
  failed_ = true;
  file_.reset();
  return false;
}

void RunLog::Add(std::string_view bytes, bool fromErrorOutput) {
  if (fromErrorOutput) errorLines_.Add(bytes);
  if (failed_ || !file_) return;
  pending_.append(bytes);
  if (pending_.size() >= kPendingBytes) Flush();
}

bool RunLog::Flush() {
  SetLastError(ERROR_SUCCESS);
  if (!file_->Write(pending_)) {
    failure_ = "cannot write " + path_ + ": " + platform::WhyNotWritten(path_, GetLastError());
    failed_ = true;
    file_.reset();  // its temporary file goes
  }
  pending_.clear();
  return !failed_;
}

bool RunLog::Finish(std::string& error) {
  if (!file_) {
    error = failure_;
    return failure_.empty();
  }
  if (!Flush()) {
    error = failure_;
    return false;
  }
  SetLastError(ERROR_SUCCESS);
  if (!file_->Commit()) {
    error = "cannot write " + path_ + ": " + platform::WhyNotWritten(path_, GetLastError());
    file_.reset();
    return false;
  }
  file_.reset();
  return true;
}

}  // namespace quillet_host::batch
