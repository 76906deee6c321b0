#include "data/csv_table.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <unordered_set>

#include "numbers/nearest_double.hpp"
#include "platform/shown_text.hpp"

namespace host::data {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

void SplitFields(std::string_view line, std::vector<std::string_view>& fields) {
  fields.clear();
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) {
      fields.push_back(Trim(line.substr(start)));
      return;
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

}  // namespace

std::string ShownField(std::string_view field) {
  constexpr std::size_t kLongest = 40;
  const bool shortened = field.size() > kLongest;
  if (shortened) {
    // Cut before a character, not inside one.
    std::size_t cut = kLongest;
    while (cut > 0 && (static_cast<unsigned char>(field[cut]) & 0xC0) == 0x80) --cut;
    field = field.substr(0, cut);
  }
  const std::string out = platform::ShownText(field);
  return shortened ? out + "..." : out;
}

std::string QuotedField(std::string_view field) { return "'" + ShownField(field) + "'"; }

std::optional<std::size_t> CsvHeader::Column(std::string_view name) const {
  const auto it = std::find(columns.begin(), columns.end(), name);
  if (it == columns.end()) return std::nullopt;
  return static_cast<std::size_t>(it - columns.begin());
}

std::optional<TableError> ReadCsvTable(std::string_view text, const HeaderVisitor& onHeader,
                                       const RowVisitor& onRow) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());

  CsvHeader header;
  bool haveHeader = false;
  TableRow row;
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

    row.line = lineNumber;
    SplitFields(line, row.fields);
    if (!haveHeader) {
      haveHeader = true;
      header.line = lineNumber;
      // A set of the names seen keeps the duplicate check linear in the
      // width of the header.
      std::unordered_set<std::string> seen;
      header.columns.reserve(row.fields.size());
      for (std::string_view f : row.fields) {
        if (f.empty()) return TableError{lineNumber, "the header has an empty column name"};
        std::string name = Lower(f);
        if (!seen.insert(name).second) {
          return TableError{lineNumber, "the header names column " + QuotedField(name) + " twice"};
        }
        header.columns.push_back(std::move(name));
      }
      if (auto error = onHeader(header)) return error;
      continue;
    }
    if (row.fields.size() != header.columns.size()) {
      return TableError{lineNumber, "expected " + std::to_string(header.columns.size()) + " values, found " +
                                        std::to_string(row.fields.size())};
    }
    if (auto error = onRow(header, row)) return error;
  }
  if (!haveHeader) return TableError{0, "the file has no header row"};
  return std::nullopt;
}

std::variant<double, std::string> ParseNumberField(std::string_view field) {
  if (field.empty()) return std::string("an empty value");
  std::string_view digits = field;
  if (digits.front() == '+') {
    digits.remove_prefix(1);
    if (!digits.empty() && digits.front() == '-') return QuotedField(field) + " is not a number";
  }
  double value = 0;
  const char* const last = digits.data() + digits.size();
  const auto [end, ec] = numbers::FromCharsNearest(digits.data(), last, value);
  // from_chars also reads "inf" and "nan", which no data file means.
  const bool spelledAsNumber =
      !digits.empty() && (std::isdigit(static_cast<unsigned char>(digits.front())) != 0 || digits.front() == '.' ||
                          digits.front() == '-');
  if (ec == std::errc::result_out_of_range) return QuotedField(field) + " is out of range";
  if (ec != std::errc() || end != last || !spelledAsNumber || !std::isfinite(value)) {
    return QuotedField(field) + " is not a number";
  }
  return value;
}

}  // namespace host::data
