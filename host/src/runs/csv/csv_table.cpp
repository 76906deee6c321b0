#include "runs/csv/csv_table.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <system_error>
#include <unordered_set>

#include "files/whole_file.hpp"
#include "host/names.hpp"
#include "text/byte_order_mark.hpp"
#include "text/nearest_double.hpp"

namespace host::runs::csv {
namespace {

inline std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

TableRow TableRow::One(const CsvHeader& header, std::size_t r) const {
  const std::size_t width = header.columns.size();
  const std::size_t wanted = header.numberColumns.size();
  TableRow one;
  one.line = line + static_cast<int>(r);
  one.fields.assign(fields.begin() + static_cast<std::ptrdiff_t>(r * width),
                    fields.begin() + static_cast<std::ptrdiff_t>((r + 1) * width));
  one.numbersRead = numbersRead;
  for (std::size_t k = 0; k < wanted; ++k) one.numbers.push_back(Numbers(k)[r]);
  return one;
}

std::optional<std::size_t> CsvHeader::Column(std::string_view name) const {
  const auto it = std::find(columns.begin(), columns.end(), name);
  if (it == columns.end()) return std::nullopt;
  return static_cast<std::size_t>(it - columns.begin());
}

namespace {

// About how many lines the `rest` bytes of a text hold, judged from the
// lines in `sample`, its beginning.
std::size_t LinesIn(std::string_view sample, std::uintmax_t rest) {
  if (sample.empty()) return 0;
  const auto lines = static_cast<std::size_t>(std::count(sample.begin(), sample.end(), '\n')) + 1;
  const double perByte = static_cast<double>(lines) / static_cast<double>(sample.size());
  return static_cast<std::size_t>(std::min(1e9, perByte * static_cast<double>(rest) * 1.02 + 16));
}

constexpr std::size_t kSampleBytes = 64 * 1024;

// Takes a table line by line: skips blank and comment lines, checks the
// header and the width of every row, and hands them to the visitors.
class TableLines {
 public:
  TableLines(const HeaderVisitor& onHeader, const RowVisitor& onRow) : onHeader_(onHeader), onRow_(onRow) {
    run_.count = 0;
  }

  // One line, without its '\n'; `linesAhead` estimates the lines after it,
  // which only the header's line needs (see WantsHeader); `mayHoldZero` is
  // false when the text around the line is known to hold no zero byte.
  std::optional<TableError> Line(std::string_view line, std::size_t linesAhead, bool mayHoldZero = true) {
    ++lineNumber_;
    return OtherLine(line, linesAhead, mayHoldZero);
  }
  // Every line of `text` that a '\n' ends, the same way; `unfinished` is
  // set to where the rest begins. `bytesAfter` counts the bytes of the
  // table after `text`, for the header's estimate.
  std::optional<TableError> Lines(std::string_view text, bool mayHoldZero, std::uintmax_t bytesAfter,
                                  std::size_t& unfinished);
  bool WantsHeader() const { return !haveHeader_; }
  std::optional<TableError> Finish() const {
    if (!haveHeader_) return TableError{0, "the file has no header row"};
    return std::nullopt;
  }

 private:
  std::optional<TableError> OtherLine(std::string_view line, std::size_t linesAhead, bool mayHoldZero);
  bool QuickRow(std::string_view line);
  std::optional<TableError> HandOverRun();
  void SplitRow(std::string_view line);
  void ReadNumbers();
  std::optional<TableError> Header(std::size_t linesAhead);

  const HeaderVisitor& onHeader_;
  const RowVisitor& onRow_;
  CsvHeader header_;
  bool haveHeader_ = false;
  // For each column, its place among the header's numberColumns, or -1.
  std::vector<int> numberPlace_;
  std::size_t width_ = 0;  // the header's
  TableRow row_;
  // Rows the quick way took, not yet handed over: at most kRunRows, and
  // always handed over before any other line and at the end of a text, whose
  // fields they view.
  static constexpr std::size_t kRunRows = 512;
  TableRow run_;
  int lineNumber_ = 0;
};

std::optional<TableError> TableLines::Lines(std::string_view text, bool mayHoldZero, std::uintmax_t bytesAfter,
                                            std::size_t& unfinished) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* from = begin;
  std::optional<TableError> error;
  while (!error && from != end) {
    const auto* lineEnd = static_cast<const char*>(std::memchr(from, '\n', static_cast<std::size_t>(end - from)));
    if (lineEnd == nullptr) break;
    const std::string_view line(from, static_cast<std::size_t>(lineEnd - from));
    from = lineEnd + 1;
    ++lineNumber_;
    if (!run_.numbers.empty() && !mayHoldZero && QuickRow(line)) {
      if (run_.count++ == 0) run_.line = lineNumber_;
      if (run_.count == kRunRows) error = HandOverRun();
      continue;
    }
    if (run_.count > 0 && (error = HandOverRun())) break;
    std::size_t ahead = 0;
    if (!haveHeader_) {
      const std::string_view rest(from, static_cast<std::size_t>(end - from));
      ahead = LinesIn(rest.substr(0, kSampleBytes), rest.size() + bytesAfter);
    }
    error = OtherLine(line, ahead, mayHoldZero);
  }
  if (!error && run_.count > 0) error = HandOverRun();
  unfinished = static_cast<std::size_t>(from - begin);
  return error;
}

std::optional<TableError> TableLines::HandOverRun() {
  auto error = onRow_(header_, run_);
  run_.count = 0;
  return error;
}

// Any line the quick way does not take (see QuickRow), the header's first.
std::optional<TableError> TableLines::OtherLine(std::string_view line, std::size_t linesAhead, bool mayHoldZero) {
  if (lineNumber_ == 1) line = WithoutByteOrderMark(line);
  SplitRow(line);
  // A zero byte is looked for only where the piece read holds one. Whether
  // anything but blanks stands in the line, and what comes first, is told
  // by its beginning, almost always its first byte.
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
  ReadNumbers();
  return onRow_(header_, row_);
}

// The common row in one pass, its numbers read as it is split, kept as the
// next row of the run: a line that begins with neither a blank nor a
// comment, holds as many fields as the header and has each number column's
// value with nothing around it (but the CR of a CR LF end). Other lines are
// left to the general way (false, nothing kept), which would make the same
// row of these. Each number is read within its field, found first: from_chars
// is quicker so.
bool TableLines::QuickRow(std::string_view line) {
  if (line.empty()) return false;
  const char lead = line.front();
  if (lead == ' ' || lead == '\t' || lead == '\r' || lead == '#') return false;
  const std::size_t width = width_;
  std::string_view* const fields = run_.fields.data() + run_.count * width;
  double* const numbers = run_.numbers.data() + run_.count;  // a number column's kRunRows apart
  const int* const places = numberPlace_.data();
  const char* from = line.data();
  const char* const end = from + line.size();
  for (std::size_t i = 0; i + 1 < width; ++i) {
    const auto* comma = static_cast<const char*>(std::memchr(from, ',', static_cast<std::size_t>(end - from)));
    if (comma == nullptr) return false;
    const std::string_view field(from, static_cast<std::size_t>(comma - from));
    if (places[i] < 0) {
      fields[i] = Trim(field);
    } else if (ReadNumberAt(from, comma, numbers[places[i] * kRunRows]) == comma) {
      fields[i] = field;
    } else {
      return false;
    }
    from = comma + 1;
  }
  // The last field: no comma after it, and a CR of the line's end left out.
  if (places[width - 1] < 0) {
    if (std::memchr(from, ',', static_cast<std::size_t>(end - from)) != nullptr) return false;
    fields[width - 1] = Trim(std::string_view(from, static_cast<std::size_t>(end - from)));
  } else {
    const char* const until = end[-1] == '\r' ? end - 1 : end;
    if (ReadNumberAt(from, until, numbers[places[width - 1] * kRunRows]) != until) return false;
    fields[width - 1] = std::string_view(from, static_cast<std::size_t>(until - from));
  }
  return true;
}

// The line's fields, split at every comma (found by memchr) and trimmed.
void TableLines::SplitRow(std::string_view line) {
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
}

void TableLines::ReadNumbers() {
  row_.numbersRead = true;
  for (std::size_t k = 0; k < header_.numberColumns.size() && row_.numbersRead; ++k) {
    row_.numbersRead = ReadNumberField(row_.fields[header_.numberColumns[k]], row_.numbers[k]);
  }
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
    std::string name = LowerCaseName(f);
    if (!seen.insert(name).second) {
      return TableError{lineNumber_, "the header names column " + QuotedField(name) + " twice"};
    }
    header_.columns.push_back(std::move(name));
  }
  if (auto error = onHeader_(header_)) return error;
  const std::size_t wanted = header_.numberColumns.size();
  width_ = header_.columns.size();
  numberPlace_.assign(width_, -1);
  for (std::size_t k = 0; k < wanted; ++k) numberPlace_.at(header_.numberColumns[k]) = static_cast<int>(k);
  row_.numbers.assign(wanted, 0.0);
  // Only a visitor that asks for numbers is handed runs.
  if (wanted > 0) {
    run_.fields.assign(kRunRows * width_, {});
    run_.numbers.assign(kRunRows * wanted, 0.0);
    run_.stride = kRunRows;
    run_.numbersRead = true;
    run_.count = 0;
  }
  return std::nullopt;
}


}  // namespace

std::optional<TableError> ReadCsvTable(std::string_view text, const HeaderVisitor& onHeader,
                                       const RowVisitor& onRow) {
  TableLines lines(onHeader, onRow);
  const bool mayHoldZero = text.find('\0') != std::string_view::npos;
  std::size_t unfinished = 0;
  if (auto error = lines.Lines(text, mayHoldZero, 0, unfinished)) return error;
  if (unfinished < text.size()) {
    if (auto error = lines.Line(text.substr(unfinished), 0, mayHoldZero)) return error;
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
    consumed += piece.size();
    const std::uintmax_t after = size - std::min(size, consumed);
    std::size_t start = 0;
    if (!carried.empty()) {
      // A line cut between pieces is checked whole.
      const std::size_t end = piece.find('\n');
      if (end == std::string_view::npos) {
        carried.append(piece);
        return true;
      }
      carried.append(piece.substr(0, end));
      const std::size_t ahead =
          lines.WantsHeader() ? LinesIn(piece.substr(end + 1, kSampleBytes), piece.size() - end - 1 + after) : 0;
      error = lines.Line(carried, ahead);
      carried.clear();
      if (error) return false;
      start = end + 1;
    }
    const std::string_view rest = piece.substr(start);
    std::size_t unfinished = 0;
    error = lines.Lines(rest, rest.find('\0') != std::string_view::npos, after, unfinished);
    if (error) return false;
    carried.assign(rest.substr(unfinished));
    return true;
  };
  std::optional<files::ReadFailure> failure;
  try {
    failure = files::ReadFileInPieces(path, limit, kPiece, onPiece);
  } catch (const std::bad_alloc&) {
    failure = files::ReadFailure{files::ReadFault::OutOfMemory, {}};
  }
  if (error) return error;
  if (failure) return TableError{0, files::DescribeReadFailure(*failure, limit), *failure};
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
  const auto [end, ec] = FromCharsNearest(digits.data(), last, value);
  if (ec == std::errc::result_out_of_range) return QuotedField(field) + " is out of range";
  return QuotedField(field) + " is not a number";
}

}  // namespace host::runs::csv
