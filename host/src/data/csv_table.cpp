#include "data/csv_table.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <system_error>

namespace host::data {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) {
      fields.push_back(Trim(line.substr(start)));
      return fields;
    }
    fields.push_back(Trim(line.substr(start, comma - start)));
    start = comma + 1;
  }
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Quotes a field for a message, shortened so a long line cannot flood it.
std::string Shown(std::string_view field) {
  constexpr std::size_t kLongest = 40;
  std::string out = "'";
  out += field.size() > kLongest ? std::string(field.substr(0, kLongest)) + "..." : std::string(field);
  return out + "'";
}

}  // namespace

std::optional<std::size_t> CsvTable::Column(std::string_view name) const {
  const auto it = std::find(columns.begin(), columns.end(), name);
  if (it == columns.end()) return std::nullopt;
  return static_cast<std::size_t>(it - columns.begin());
}

std::variant<CsvTable, TableError> ReadCsvTable(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());

  CsvTable table;
  bool haveHeader = false;
  int lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;

    const std::string_view visible = Trim(line);
    if (visible.empty() || visible.front() == '#') continue;
    if (visible.find('\0') != std::string_view::npos) return TableError{lineNumber, "the line holds a zero byte"};

    std::vector<std::string_view> fields = SplitFields(line);
    if (!haveHeader) {
      haveHeader = true;
      table.headerLine = lineNumber;
      for (std::string_view f : fields) {
        if (f.empty()) return TableError{lineNumber, "the header has an empty column name"};
        std::string name = Lower(f);
        if (table.Column(name)) return TableError{lineNumber, "the header names column " + Shown(name) + " twice"};
        table.columns.push_back(std::move(name));
      }
      continue;
    }
    if (fields.size() != table.columns.size()) {
      return TableError{lineNumber, "expected " + std::to_string(table.columns.size()) + " values, found " +
                                        std::to_string(fields.size())};
    }
    table.rows.push_back(TableRow{lineNumber, std::move(fields)});
  }
  if (!haveHeader) return TableError{0, "the file has no header row"};
  return table;
}

std::variant<double, std::string> ParseNumberField(std::string_view field) {
  if (field.empty()) return std::string("an empty value");
  std::string_view digits = field;
  if (digits.front() == '+') {
    digits.remove_prefix(1);
    if (!digits.empty() && digits.front() == '-') return Shown(field) + " is not a number";
  }
  double value = 0;
  const char* const last = digits.data() + digits.size();
  const auto [end, ec] = std::from_chars(digits.data(), last, value, std::chars_format::general);
  // from_chars also reads "inf" and "nan", which no data file means.
  const bool spelledAsNumber =
      !digits.empty() && (std::isdigit(static_cast<unsigned char>(digits.front())) != 0 || digits.front() == '.' ||
                          digits.front() == '-');
  if (ec == std::errc::result_out_of_range) return Shown(field) + " is out of range";
  if (ec != std::errc() || end != last || !spelledAsNumber || !std::isfinite(value)) {
    return Shown(field) + " is not a number";
  }
  return value;
}

}  // namespace host::data
