// OPENOUT h, name$ [, "CRLF"], WRITELINE h, item, ..., WRITECSV h, item, ...,
// CLOSEOUT h: report files, written whole (macro/report_files.hpp). A file
// a macro writes by name goes to the current directory, as its pictures do.
#include <cmath>

#include "files/macro_file_paths.hpp"
#include "host/names.hpp"
#include "macro/interpreter.hpp"
#include "text/number_format.hpp"

namespace host::macro {
namespace {

// A CSV field: a text holding a comma, a quote or a line end is quoted,
// its quotes doubled.
std::string CsvField(const std::string& shown) {
  // A field without these characters goes out as it is; a"b,c becomes "a""b,c".
  if (shown.find_first_of(",\"\r\n") == std::string::npos) return shown;
  std::string field = "\"";
  for (char c : shown) field += c == '"' ? std::string("\"\"") : std::string(1, c);
  return field + "\"";
}

}  // namespace

// The statement's `value` is the file name and its `limit` the optional line end, LF when left
// out. The steps after a Fail or FailArgument rely on those calls not returning.
void Interpreter::RunOpenOut(const Stmt& statement) {
  const Value name = Evaluate(*statement.value);
  if (name.kind != Value::Kind::Text) FailArgument("OPENOUT", 2, "a text (file name)", Describe(name));
  std::string lineEnd = "\n";
  if (statement.limit) {
    const Value form = Evaluate(*statement.limit);
    if (form.kind != Value::Kind::Text) FailArgument("OPENOUT", 3, "a text (line end)", Describe(form));
    if (SameName(form.text, "CRLF")) {
      lineEnd = "\r\n";
    } else if (!SameName(form.text, "LF")) {
      FailArgument("OPENOUT", 3, "\"LF\" or \"CRLF\"", "\"" + form.text + "\"");
    }
  }
  // Evaluating the arguments may have moved line_, so it is set back before the failures below are
  // told.
  line_ = statement.line;
  if (name.text.empty()) Fail("OPENOUT: the file name is empty");
  std::string error;
  const int handle = NewHandle();
  if (!reports_.Open(handle, files::WrittenFilePath(name.text).string(), std::move(lineEnd), statement.line, error)) {
    Fail("OPENOUT: " + error);
  }
  // The variable gets the handle only once the report is open, so a failed open leaves its old
  // value.
  const hostapi::Status status =
      processor_.SetNumberVariable(PlaceOf(statement.variable), statement.name, static_cast<double>(handle));
  if (status != hostapi::kOk) FailToSet(statement.name, status);
}

// Checks only that the handle is a usable number; whether a report is open under it is found out
// later, by ReportFiles. `input` changes nothing but the wording of the messages.
int Interpreter::HandleOf(const Stmt& statement, const char* who, bool input) {
  const Value handle = Evaluate(*statement.value);
  line_ = statement.line;
  if (handle.kind != Value::Kind::Number) {
    FailArgument(who, 1,
                 input ? "an input's handle (the number OPENIN gave)" : "a report's handle (the number OPENOUT gave)",
                 Describe(handle));
  }
  return HandleNumber(handle.number, who, input);
}

int Interpreter::HandleNumber(double n, const char* who, bool input) {
  // 2.5 is refused, not cut to 2. NaN fails the first test, as it is unequal to itself, and
  // infinity the last; what passes fits an int, so the cast is exact.
  if (n != std::floor(n) || n < 1 || n > 1e9) {
    Fail(std::string(who) + (input ? ": there is no input " : ": there is no report ") + FormatNumber(n));
  }
  return static_cast<int>(n);
}

// The handle is evaluated before the items, and the line is complete before WriteLine sees it, so
// an item that fails leaves no partial line in the report.
void Interpreter::RunWrite(const Stmt& statement) {
  const bool csv = statement.kind == StmtKind::WriteCsv;
  const char* who = csv ? "WRITECSV" : "WRITELINE";
  const int handle = HandleOf(statement, who, false);
  std::string line;
  if (csv) {
    bool first = true;
    ForEachShown(statement.items, [&](const std::string& shown) {
      // A flag, not a test for an empty line, because the first field may be empty: the items ""
      // and "b" give ,b.
      if (!first) line += ',';
      line += CsvField(shown);
      first = false;
    });
  } else {
    line = ShowItems(statement.items);
  }
  line_ = statement.line;
  std::string error;
  if (!reports_.WriteLine(handle, line, error)) Fail(std::string(who) + ": " + error);
}

// The macro's variable keeps the number after this, so a second CLOSEOUT with it fails with
// "report 3 is not open".
void Interpreter::RunCloseOut(const Stmt& statement) {
  const int handle = HandleOf(statement, "CLOSEOUT", false);
  std::string error;
  if (!reports_.Close(handle, error)) Fail("CLOSEOUT: " + error);
}

// Only a normal end warns about reports left open; any other end drops them silently.
void Interpreter::EndReports(bool normalEnd) {
  if (normalEnd) {
    for (const ReportFiles::OpenReport& report : reports_.StillOpen()) {
      // Each warning is placed at the OPENOUT that opened the report, not where the macro ended.
      line_ = report.line;
      WriteDiagnostic("warning", "OPENOUT: the report " + report.file +
                                     " was not closed with CLOSEOUT; it is not written");
    }
  }
  // Must follow the warnings, since it empties the list they are made from.
  reports_.AbandonAll();
}

}  // namespace host::macro
