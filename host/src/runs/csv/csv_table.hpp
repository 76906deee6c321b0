#pragma once
// The plain CSV tables data files are given in: comma-separated values, one
// header row whose names are not case-sensitive, then one record a row.
// Blank lines and lines whose first visible character is '#' are skipped.
// Fields are trimmed of blanks; quoting is not part of the format.
//
// Rows are handed to the caller one at a time and not kept, so reading a
// table needs memory for one row, whatever the file holds, and the caller
// can stop at its limits on the row where they are passed. A file is read a
// piece at a time, never held whole, and each line is scanned once.
#include <cmath>
#include <cstddef>
#include <system_error>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "files/opened_file.hpp"
#include "text/nearest_double.hpp"
#include "text/shown_field.hpp"

namespace host::runs::csv {

struct TableError {
  TableError(int at, std::string why, std::optional<files::ReadFailure> notRead = std::nullopt)
      : line(at), reason(std::move(why)), unread(std::move(notRead)) {}

  int line = 0;  // 0 when the fault is not on one line
  std::string reason;
  // Why the file itself could not be read, when that is the fault
  // (ReadCsvFile), so that a message can say where it was looked for.
  std::optional<files::ReadFailure> unread;
};

struct CsvHeader;

// The rows a visitor is handed: one at a time, or, to a visitor whose
// header asked for numbers (CsvHeader::numberColumns), also runs of rows
// on consecutive lines whose numbers all read, so that a long table costs
// one call per run and not per row.
struct TableRow {
  int line = 0;           // of the first row
  std::size_t count = 1;  // rows held
  // The header's width of fields a row, views into the text read.
  std::vector<std::string_view> fields;
  // The values of the header's numberColumns, when every one of those
  // fields is a number as ReadNumberField reads it; when one is not,
  // numbersRead is false and the visitor says which and why. Column by
  // column: those of number column k (its place in numberColumns) start at
  // k * stride, one a row.
  bool numbersRead = false;
  std::vector<double> numbers;
  std::size_t stride = 1;

  // Number column k's values, one for each row held.
  const double* Numbers(std::size_t k) const { return numbers.data() + k * stride; }
  // Row `r` of those held, on its own (for its messages).
  TableRow One(const CsvHeader& header, std::size_t r) const;
};

struct CsvHeader {
  int line = 0;
  std::vector<std::string> columns;  // lower-cased, in file order
  // About how many lines follow the header, judged from the text read so
  // far (0 when it cannot be told), so that a caller can make room once.
  std::size_t linesExpected = 0;
  // Distinct columns the header's visitor wants as numbers (set by it; none
  // at first): rows then come with their values, read as they are split.
  std::vector<std::size_t> numberColumns;

  // Position of column `name` (lower case), if the header has it.
  std::optional<std::size_t> Column(std::string_view name) const;
};

// Called once with the header (whose visitor may ask for number columns),
// then with the rows (whose field counts have been checked against the
// header) in file order; a visitor's error ends the reading and is the
// result.
using HeaderVisitor = std::function<std::optional<TableError>(CsvHeader&)>;
using RowVisitor = std::function<std::optional<TableError>(const CsvHeader&, const TableRow&)>;

// Reads `text`; rows refer into it only while their visitor runs.
std::optional<TableError> ReadCsvTable(std::string_view text, const HeaderVisitor& onHeader,
                                       const RowVisitor& onRow);

// Reads the file at `path`, of at most `limit` bytes, a piece at a time. A
// file that cannot be read whole (missing, a folder, too large, changing
// while it is read, ...) is an error of line 0 with the words of
// files::DescribeReadFailure; rows already handed over are then to be
// thrown away, as after any error.
std::optional<TableError> ReadCsvFile(const std::filesystem::path& path, std::uintmax_t limit,
                                      const HeaderVisitor& onHeader, const RowVisitor& onRow);

// A table read from a text or from a file: reads it with the two visitors.
using TableSource = std::function<std::optional<TableError>(const HeaderVisitor&, const RowVisitor&)>;

// A field as a finite number: an optional sign, digits with an optional
// decimal point and exponent. A value too small for a double reads as the
// nearest one it holds (0 or a subnormal). Gives the reason when it is not one.
std::variant<double, std::string> ParseNumberField(std::string_view field);
// The number that begins at `first`, as ReadNumberField reads a field that
// holds just it: where it ends (before `last`, or at it), or nullptr when no
// number begins there. Inline: a trace has millions of them.
inline const char* ReadNumberAt(const char* first, const char* last, double& value) {
  if (first == last) return nullptr;
  // from_chars also reads "inf" and "nan", which no data file means; a
  // number here begins with a digit, a point or a minus (a plus is taken
  // off first, never before a minus).
  const char c = *first;
  const char* digits = first;
  if (c == '+') ++digits;
  if (digits == last || (c == '+' && *digits == '-')) return nullptr;
  const char d = *digits;
  if ((d < '0' || d > '9') && d != '.' && d != '-') return nullptr;
  const auto [end, ec] = FromCharsNearest(digits, last, value);
  return ec == std::errc() && std::isfinite(value) ? end : nullptr;
}

// The same without the reason: true, with `value` set, when it is a number.
inline bool ReadNumberField(std::string_view field, double& value) {
  if (field.empty()) return false;
  const char* const last = field.data() + field.size();
  return ReadNumberAt(field.data(), last, value) == last;
}

}  // namespace host::runs::csv
