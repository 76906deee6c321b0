#pragma once
// The report files a macro writes (OPENOUT, WRITELINE, WRITECSV, CLOSEOUT).
// Each is written whole, by the platform's whole-file writer: its lines go
// to a temporary file beside its name, and only CLOSEOUT puts the file in
// place. A report not closed, or one whose writing failed, leaves the file
// of that name exactly as it was.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/whole_file_writer.hpp"

namespace host::macro {

inline constexpr std::size_t kMostOpenReports = 16;
// A report holds at most this many bytes: a loop that never ends gives its
// report up here instead of filling the disk.
inline constexpr std::uintmax_t kLargestReport = std::uintmax_t{1} << 30;

class ReportFiles {
 public:
  // Opens a report at `path` with the line end `lineEnd` as report `handle`,
  // for the OPENOUT on macro line `line`: true, or false with the reason in
  // `error`.
  bool Open(int handle, const std::string& path, std::string lineEnd, int line, std::string& error);
  // Adds `line` and the report's line end. A failure gives the report up,
  // and so does a line that would make it larger than kLargestReport.
  bool WriteLine(int handle, std::string_view line, std::string& error);
  // Finishes the report and puts it in place; the handle is closed either way.
  bool Close(int handle, std::string& error);
  struct OpenReport {
    int line;  // of its OPENOUT
    std::string file;
  };
  // The reports still open, in the order they were opened.
  std::vector<OpenReport> StillOpen() const;
  // Gives up every open report: their temporary files go.
  void AbandonAll() { open_.clear(); }

 private:
  struct Report {
    int handle;
    int line;
    std::string lineEnd;
    std::string pending;  // lines not yet handed to the file
    std::uintmax_t bytes = 0;  // the report's bytes so far, the pending ones too
    std::unique_ptr<platform::files::WholeFileWriter> file;
  };

  Report* Find(int handle, std::string& error);
  bool Flush(Report& report, std::string& error);
  void Forget(int handle);

  std::vector<Report> open_;
};

// The text of a report handle that is not open: "report 3 is not open".
std::string NotOpen(int handle);

}  // namespace host::macro
