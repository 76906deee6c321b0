/*
 * Turns CSV text into checked peak sets and plot traces, and holds the file reading and error
 * wording that go with it. Each loader parses the text, finds its columns by name, checks the
 * number of rows, then converts row by row and stops at the first fault. Faults travel as a line
 * number and a reason, and the file's name is added only when the error is described. Column
 * positions are found once per table and used for every row, so the order of columns in the file
 * does not matter.
 */
#include "data/peak_tables.hpp"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

namespace host::data {
namespace {

// The columns a table kind reads, in the order the loader wants them.
struct ColumnRule {
  const char* name;
  bool required;
};

// Finds every named column, or says which required one is missing.
std::variant<std::vector<std::optional<std::size_t>>, TableError> FindColumns(const CsvTable& table,
                                                                             std::initializer_list<ColumnRule> rules) {
  // Positions stay parallel to the rules: entry i belongs to rule i, and an absent optional column
  // leaves an empty entry rather than shifting the later ones.
  std::vector<std::optional<std::size_t>> positions;
  for (const ColumnRule& rule : rules) {
    positions.push_back(table.Column(rule.name));
    if (rule.required && !positions.back()) {
      // The message lists all required columns, not just the missing one. For a chromatogram
      // headed "rt_min,area" it says there is no column 'abundance' (needed:
      // rt_min,area,abundance).
      std::string wanted;
      for (const ColumnRule& s : rules) {
        if (!s.required) continue;
        wanted += wanted.empty() ? "" : ",";
        wanted += s.name;
      }
      return TableError{table.headerLine, std::string("the header has no column '") + rule.name + "' (needed: " +
                                              wanted + ")"};
    }
  }
  return positions;
}

// The number in `row` at `column`, or the reason it is not one.
std::variant<double, TableError> NumberAt(const CsvTable& table, const TableRow& row, std::size_t column) {
  // The index is not checked here: it must come from FindColumns, and the row must be as wide as
  // the header.
  auto parsed = ParseNumberField(row.fields[column]);
  if (auto* reason = std::get_if<std::string>(&parsed)) {
    return TableError{row.line, *reason + " in column '" + table.columns[column] + "'"};
  }
  return std::get<double>(parsed);
}

// A position the record's 32-bit field holds once scaled and rounded.
// Values are named in messages as the file writes them.
std::string Written(const CsvTable& table, const TableRow& row, const char* column) {
  constexpr std::size_t kLongest = 40;
  // The column is looked up by name and used unchecked, so it must be one the header is known to
  // have; the callers pass required columns that FindColumns has already found.
  const std::string_view field = row.fields[*table.Column(column)];
  return field.size() > kLongest ? std::string(field.substr(0, kLongest)) + "..." : std::string(field);
}

// Must pass before a value is put into a record, as a larger one would not fit a signed 32-bit
// integer. The limit applies after scaling and rounding: at scale 60000, 35791.39 gives 2147483400
// and passes, while 35791.4 gives 2147484000 and is refused.
std::optional<TableError> CheckPosition(const CsvTable& table, const TableRow& row, const char* column, double value,
                                        double scale) {
  if (value < 0) return TableError{row.line, std::string("negative ") + column + " " + Written(table, row, column)};
  if (std::round(value * scale) > 2147483647.0) {
    return TableError{row.line, std::string(column) + " " + Written(table, row, column) + " is too large"};
  }
  return std::nullopt;
}

std::optional<TableError> CheckPeakCount(const CsvTable& table) {
  if (table.rows.size() <= kMostPeaks) return std::nullopt;
  // Index kMostPeaks is the first row over the limit, and it exists because the size is larger
  // than that; the error thus points to the row where the limit is passed.
  return TableError{table.rows[kMostPeaks].line, "more than " + std::to_string(kMostPeaks) + " peaks"};
}

}  // namespace

std::variant<DataSet, TableError> ChromatogramFromCsv(std::string_view text) {
  auto read = ReadCsvTable(text);
  if (auto* error = std::get_if<TableError>(&read)) return *error;
  const CsvTable& table = std::get<CsvTable>(read);
  // The order of these rules is the order of values[] below: time, area, abundance. All three are
  // required, which is why the loop dereferences each position without a test.
  auto found = FindColumns(table, {{"rt_min", true}, {"area", true}, {"abundance", true}});
  if (auto* error = std::get_if<TableError>(&found)) return *error;
  const auto& columns = std::get<std::vector<std::optional<std::size_t>>>(found);
  if (auto error = CheckPeakCount(table)) return *error;

  DataSet set;
  set.peaks.reserve(table.rows.size());
  std::int32_t previousMs = 0;
  for (const TableRow& row : table.rows) {
    double values[3];
    for (std::size_t i = 0; i < 3; ++i) {
      auto v = NumberAt(table, row, *columns[i]);
      if (auto* error = std::get_if<TableError>(&v)) return *error;
      values[i] = std::get<double>(v);
    }
    if (auto error = CheckPosition(table, row, "rt_min", values[0], 60000.0)) return *error;
    hostapi::PeakRecord record = ChromatogramPeak(values[0], values[1], values[2]);
    const std::int32_t ms = hostapi::PeakPosition(record);
    // The order is checked on the positions read back from the records, not on the minutes in the
    // file, so peaks with equal positions are accepted. The first peak has nothing before it and
    // skips the test.
    if (!set.peaks.empty() && ms < previousMs) {
      return TableError{row.line, "rt_min " + Written(table, row, "rt_min") +
                                      " comes before the previous peak's; peaks must be in ascending retention time"};
    }
    previousMs = ms;
    set.peaks.push_back(record);
  }
  return set;
}

std::variant<DataSet, TableError> SpectrumFromCsv(std::string_view text) {
  auto read = ReadCsvTable(text);
  if (auto* error = std::get_if<TableError>(&read)) return *error;
  const CsvTable& table = std::get<CsvTable>(read);
  // Abundance comes before area here, unlike in the chromatogram's rules, and SpectrumPeak is
  // given the values in this order.
  auto found = FindColumns(table, {{"mz", true}, {"abundance", true}, {"area", false}});
  if (auto* error = std::get_if<TableError>(&found)) return *error;
  const auto& columns = std::get<std::vector<std::optional<std::size_t>>>(found);
  if (auto error = CheckPeakCount(table)) return *error;

  DataSet set;
  set.peaks.reserve(table.rows.size());
  for (const TableRow& row : table.rows) {
    // The zeros stand for a column the header lacks: without an area column, values[2] stays 0 for
    // every peak.
    double values[3] = {0, 0, 0};
    for (std::size_t i = 0; i < 3; ++i) {
      if (!columns[i]) continue;
      auto v = NumberAt(table, row, *columns[i]);
      if (auto* error = std::get_if<TableError>(&v)) return *error;
      values[i] = std::get<double>(v);
    }
    // Only the range of mz is checked; rows are not compared with each other, so the peaks keep
    // the file's order.
    if (auto error = CheckPosition(table, row, "mz", values[0], 20.0)) return *error;
    set.peaks.push_back(SpectrumPeak(values[0], values[1], values[2]));
  }
  return set;
}

std::variant<PlotTrace, TableError> TraceFromCsv(std::string_view text) {
  auto read = ReadCsvTable(text);
  if (auto* error = std::get_if<TableError>(&read)) return *error;
  const CsvTable& table = std::get<CsvTable>(read);
  auto found = FindColumns(table, {{"time_min", true}, {"intensity", true}});
  if (auto* error = std::get_if<TableError>(&found)) return *error;
  const auto& columns = std::get<std::vector<std::optional<std::size_t>>>(found);
  // A header without rows is refused for a trace, whereas the peak loaders accept it and give an
  // empty set.
  if (table.rows.empty()) return TableError{table.headerLine, "the trace has no points"};
  if (table.rows.size() > kMostTracePoints) {
    return TableError{table.rows[kMostTracePoints].line,
                      "more than " + std::to_string(kMostTracePoints) + " trace points"};
  }

  PlotTrace trace;
  trace.times.reserve(table.rows.size());
  trace.intensities.reserve(table.rows.size());
  for (const TableRow& row : table.rows) {
    auto time = NumberAt(table, row, *columns[0]);
    if (auto* error = std::get_if<TableError>(&time)) return *error;
    auto intensity = NumberAt(table, row, *columns[1]);
    if (auto* error = std::get_if<TableError>(&intensity)) return *error;
    const double t = std::get<double>(time);
    if (t < 0) return TableError{row.line, "negative time_min " + Written(table, row, "time_min")};
    // Times are compared as the full numbers read, without scaling or rounding. Equal times pass,
    // so a trace may hold several points at one time.
    if (!trace.times.empty() && t < trace.times.back()) {
      return TableError{row.line, "time_min " + Written(table, row, "time_min") + " comes before the previous point's; points must be "
                                                              "in ascending time"};
    }
    trace.times.push_back(t);
    trace.intensities.push_back(std::get<double>(intensity));
  }
  return trace;
}

// Both alternatives are strings, so the index alone tells them apart: 0 is the file's content, 1
// the reason it could not be read. Hence each return names its index, and callers must test the
// index, not the type.
std::variant<std::string, std::string> ReadDataFile(const std::filesystem::path& path) {
  using Result = std::variant<std::string, std::string>;
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) return Result(std::in_place_index<1>, "no such file");
  if (std::filesystem::is_directory(status)) return Result(std::in_place_index<1>, "is a folder, not a file");
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  // The size is compared before the file is opened, so an oversized file is refused without being
  // read into memory. The shift by 20 turns bytes into MiB for the message.
  if (!ec && size > kLargestDataFile) {
    return Result(std::in_place_index<1>, "larger than " + std::to_string(kLargestDataFile >> 20) + " MiB");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return Result(std::in_place_index<1>, std::string("cannot be opened: ") + std::strerror(errno));
  std::ostringstream text;
  // For an empty file this inserts nothing and sets the fail bit on text, which is not tested, so
  // the result is an empty string and not a refusal.
  text << in.rdbuf();
  if (in.bad()) return Result(std::in_place_index<1>, "cannot be read");
  return Result(std::in_place_index<0>, std::move(text).str());
}

std::string DescribeTableError(const std::filesystem::path& path, const TableError& error) {
  std::string out = path.string();
  if (error.line > 0) {
    out += ':';
    out += std::to_string(error.line);
  }
  out += ": ";
  out += error.reason;
  return out;
}

}  // namespace host::data
