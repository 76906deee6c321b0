#include "data/csv_table.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <system_error>
#include <unordered_set>

#include "files/whole_file.hpp"
#include "numbers/nearest_double.hpp"
#include "platform/shown_text.hpp"

namespace host::data {
namespace {

inline std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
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

namespace {

// Takes a table line by line: skips blank and comment lines, checks the
// header and the width of every row, and hands them to the visitors.
class TableLines {
 public:
  TableLines(const HeaderVisitor& onHeader, const RowVisitor& onRow) : onHeader_(onHeader), onRow_(onRow) {}

  // One line, without its '\n'; `linesAhead` estimates the lines after it,
  // which only the header's line needs (see WantsHeader); `mayHoldZero` is
  // false when the text around the line is known to hold no zero byte.
  std::optional<TableError> Line(std::string_view line, std::size_t linesAhead, bool mayHoldZero = true);
  bool WantsHeader() const { return !haveHeader_; }
  std::optional<TableError> Finish() const {
    if (!haveHeader_) return TableError{0, "the file has no header row"};
    return std::nullopt;
  }

 private:
  std::optional<TableError> Header(std::size_t linesAhead);

  const HeaderVisitor& onHeader_;
  const RowVisitor& onRow_;
  CsvHeader header_;
  bool haveHeader_ = false;
  TableRow row_;
  int lineNumber_ = 0;
};

std::optional<TableError> TableLines::Line(std::string_view line, std::size_t linesAhead, bool mayHoldZero) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (++lineNumber_ == 1 && line.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    line.remove_prefix(kByteOrderMark.size());
  }
  // One pass over the line for its fields (the commas found by memchr);
  // a zero byte is looked for only where the piece read holds one.
  // Whether anything but blanks stands in the line, and what comes first,
  // is told by its beginning, almost always its first byte.
  row_.fields.clear();
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  const char* from = begin;
  while (const void* comma = std::memchr(from, ',', static_cast<std::size_t>(end - from))) {
    const char* at = static_cast<const char*>(comma);
    row_.fields.push_back(Trim(std::string_view(from, static_cast<std::size_t>(at - from))));
    from = at + 1;
  }
  row_.fields.push_back(Trim(std::string_view(from, static_cast<std::size_t>(end - from))));
  const bool zero = mayHoldZero && line.find('\0') != std::string_view::npos;
  std::size_t firstAt = 0;
  while (firstAt < line.size() && (line[firstAt] == ' ' || line[firstAt] == '\t')) ++firstAt;
  const char first = firstAt < line.size() ? line[firstAt] : '\0';
  const bool visible =
      firstAt < line.size() && (first != '\r' || line.find_first_not_of(" \t\r", firstAt) != std::string_view::npos);
  if (!visible || first == '#') return std::nullopt;
  if (zero) return TableError{lineNumber_, "the line holds a zero byte"};

  row_.line = lineNumber_;
  if (!haveHeader_) return Header(linesAhead);
  if (row_.fields.size() != header_.columns.size()) {
    return TableError{lineNumber_, "expected " + std::to_string(header_.columns.size()) + " values, found " +
                                       std::to_string(row_.fields.size())};
  }
  return onRow_(header_, row_);
}

std::optional<TableError> TableLines::Header(std::size_t linesAhead) {
  haveHeader_ = true;
  header_.line = lineNumber_;
  header_.linesExpected = linesAhead;
  // A set of the names seen keeps the duplicate check linear in the
  // width of the header.
  std::unordered_set<std::string> seen;
  header_.columns.reserve(row_.fields.size());
  for (std::string_view f : row_.fields) {
    if (f.empty()) return TableError{lineNumber_, "the header has an empty column name"};
    std::string name = Lower(f);
    if (!seen.insert(name).second) {
      return TableError{lineNumber_, "the header names column " + QuotedField(name) + " twice"};
    }
    header_.columns.push_back(std::move(name));
  }
  return onHeader_(header_);
}

// About how many lines the `rest` bytes of a text hold, judged from the
// lines in `sample`, its beginning.
std::size_t LinesIn(std::string_view sample, std::uintmax_t rest) {
  if (sample.empty()) return 0;
  const auto lines = static_cast<std::size_t>(std::count(sample.begin(), sample.end(), '\n')) + 1;
  const double perByte = static_cast<double>(lines) / static_cast<double>(sample.size());
  return static_cast<std::size_t>(std::min(1e9, perByte * static_cast<double>(rest) * 1.02 + 16));
}

constexpr std::size_t kSampleBytes = 64 * 1024;

}  // namespace

std::optional<TableError> ReadCsvTable(std::string_view text, const HeaderVisitor& onHeader,
                                       const RowVisitor& onRow) {
  TableLines lines(onHeader, onRow);
  const bool mayHoldZero = text.find('\0') != std::string_view::npos;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view rest = text.substr(std::min(text.size(), end + 1));
    const std::size_t ahead = lines.WantsHeader() ? LinesIn(rest.substr(0, kSampleBytes), rest.size()) : 0;
    if (auto error = lines.Line(text.substr(start, end - start), ahead, mayHoldZero)) return error;
    start = end + 1;
  }
  return lines.Finish();
}

std::optional<TableError> ReadCsvFile(const std::filesystem::path& path, std::uintmax_t limit,
                                      const HeaderVisitor& onHeader, const RowVisitor& onRow) {
  constexpr std::size_t kPiece = 1u << 20;
  TableLines lines(onHeader, onRow);
  std::string carried;  // the beginning of a line that the last piece cut
  std::uintmax_t consumed = 0;
  std::optional<TableError> error;
  auto onPiece = [&](std::string_view piece, std::uintmax_t size) {
    // A line cut between pieces is checked whole.
    const bool mayHoldZero = piece.find('\0') != std::string_view::npos;
    std::size_t start = 0;
    while (!error) {
      const std::size_t end = piece.find('\n', start);
      if (end == std::string_view::npos) break;
      std::string_view line = piece.substr(start, end - start);
      if (!carried.empty()) {
        carried.append(line);
        line = carried;
      }
      std::size_t ahead = 0;
      if (lines.WantsHeader()) {
        const std::uintmax_t rest = size - std::min(size, consumed + end + 1);
        ahead = LinesIn(piece.substr(end + 1, kSampleBytes), rest);
      }
      if (auto e = lines.Line(line, ahead, mayHoldZero || line.data() == carried.data())) error = std::move(e);
      carried.clear();
      start = end + 1;
    }
    if (!error) carried.append(piece.substr(std::min(start, piece.size())));
    consumed += piece.size();
    return !error;
  };
  std::optional<files::ReadFailure> failure;
  try {
    failure = files::ReadFileInPieces(path, limit, kPiece, onPiece);
  } catch (const std::bad_alloc&) {
    failure = files::ReadFailure{files::ReadFault::OutOfMemory, {}};
  }
  if (error) return error;
  if (failure) return TableError{0, files::DescribeReadFailure(*failure, limit)};
  if (!carried.empty()) {
    if (auto last = lines.Line(carried, 0)) return last;
  }
  return lines.Finish();
}

std::variant<double, std::string> ParseNumberField(std::string_view field) {
  double value = 0;
  if (ReadNumberField(field, value)) return value;
  // Not a number: which reason to give.
  if (field.empty()) return std::string("an empty value");
  std::string_view digits = field;
  if (digits.front() == '+') {
    digits.remove_prefix(1);
    if (!digits.empty() && digits.front() == '-') return QuotedField(field) + " is not a number";
  }
  const char* const last = digits.data() + digits.size();
  const auto [end, ec] = numbers::FromCharsNearest(digits.data(), last, value);
  if (ec == std::errc::result_out_of_range) return QuotedField(field) + " is out of range";
  return QuotedField(field) + " is not a number";
}

}  // namespace host::data
