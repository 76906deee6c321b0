#pragma once
// The plain CSV tables data files are given in: comma-separated values, one
// header row whose names are not case-sensitive, then one record a row.
// Blank lines and lines whose first visible character is '#' are skipped.
// Fields are trimmed of blanks; quoting is not part of the format.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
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

struct CsvTable {
  int headerLine = 0;
  std::vector<std::string> columns;  // lower-cased, in file order
  std::vector<TableRow> rows;

  // Position of column `name` (lower case), if the header has it.
  std::optional<std::size_t> Column(std::string_view name) const;
};

// Reads `text` (which must outlive the table: rows refer into it).
std::variant<CsvTable, TableError> ReadCsvTable(std::string_view text);

// A field as a finite number: an optional sign, digits with an optional
// decimal point and exponent. Gives the reason when it is not one.
std::variant<double, std::string> ParseNumberField(std::string_view field);

}  // namespace host::data
