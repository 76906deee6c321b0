#pragma once
// The plain CSV tables data files are given in: comma-separated values, one
// header row whose names are not case-sensitive, then one record a row.
// Blank lines and lines whose first visible character is '#' are skipped.
// Fields are trimmed of blanks; quoting is not part of the format.
//
// Rows are handed to the caller one at a time and not kept, so reading a
// table needs memory for one row, whatever the file holds, and the caller
// can stop at its limits on the row where they are passed.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace host::data {

struct TableError {
  int line = 0;  // 0 when the fault is not on one line
  std::string reason;
};

struct TableRow {
  int line = 0;
  std::vector<std::string_view> fields;  // views into the text given to ReadCsvTable
};

struct CsvHeader {
  int line = 0;
  std::vector<std::string> columns;  // lower-cased, in file order

  // Position of column `name` (lower case), if the header has it.
  std::optional<std::size_t> Column(std::string_view name) const;
};

// Called once with the header, then once per row (whose field count has
// been checked against the header) in file order; a visitor's error ends
// the reading and is the result.
using HeaderVisitor = std::function<std::optional<TableError>(const CsvHeader&)>;
using RowVisitor = std::function<std::optional<TableError>(const CsvHeader&, const TableRow&)>;

// Reads `text`; rows refer into it only while their visitor runs.
std::optional<TableError> ReadCsvTable(std::string_view text, const HeaderVisitor& onHeader,
                                       const RowVisitor& onRow);

// A field as a finite number: an optional sign, digits with an optional
// decimal point and exponent. A value too small for a double reads as the
// nearest one it holds (0 or a subnormal). Gives the reason when it is not one.
std::variant<double, std::string> ParseNumberField(std::string_view field);

// A field as a message quotes it: shortened so a long line cannot flood the
// message, and escaped as every text from a file is (platform::ShownText).
std::string QuotedField(std::string_view field);
// The same without the quotes.
std::string ShownField(std::string_view field);

}  // namespace host::data
