#pragma once
// The log of one run of a batch, DIR/logs/NAME.log: what the run wrote on
// standard output and standard error, in the order it came, written whole
// through the platform's whole-file writer (a killed batch leaves the old
// log, never half a new one); and the run's error line, read from its
// standard error as it comes.
#include <memory>
#include <string>
#include <string_view>

#include "batch/error_lines.hpp"
#include "platform/whole_file_writer.hpp"

namespace quillet_host::batch {

class RunLog {
 public:
  explicit RunLog(std::string path);
  // Makes the log's temporary file; false, with the reason in `error`, when
  // it cannot be made (the run's output is then only read, not kept).
  bool Open(std::string& error);
  void Add(std::string_view bytes, bool fromErrorOutput);
  // Puts the log in place; false, with the reason in `error`.
  bool Finish(std::string& error);
  const ErrorLines& errorLines() const { return errorLines_; }
  const std::string& path() const { return path_; }

 private:
  bool Flush();

  std::string path_;
  std::unique_ptr<platform::files::WholeFileWriter> file_;
  std::string pending_;
  bool failed_ = false;
  std::string failure_;
  ErrorLines errorLines_;
};

}  // namespace quillet_host::batch
