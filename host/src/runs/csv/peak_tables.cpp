/*
 * Turns rows of a CSV table into peak records or plot points, refusing the whole table at the
 * first row that does not fit. Each loader hands its source two visitors sharing local state by
 * reference: the header visitor makes room and finds the columns, and the row visitor then checks
 * each row before adding it. A visitor's error becomes the loader's result, and whatever was
 * gathered is dropped with it. Peak loaders ask for no number columns, so their rows come singly
 * and are parsed here. The trace loader does ask, and takes whole runs of rows at once.
 */
#include "runs/csv/peak_tables.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "files/whole_file.hpp"

namespace host::runs::csv {
namespace {

// The columns a table kind reads, in the order the loader wants them.
struct ColumnRule {
  // Must be lower case, as the header's names are lower-cased before they are compared.
  const char* name;
  bool required;
};

using ColumnPositions = std::vector<std::optional<std::size_t>>;

// Finds every named column, or says which required one is missing.
std::optional<TableError> FindColumns(const CsvHeader& header, std::initializer_list<ColumnRule> rules,
                                      ColumnPositions& positions) {
  // Positions run parallel to the rules: entry i belongs to rule i, and an optional column the
  // header lacks leaves an empty entry, so later places do not shift.
  positions.clear();
  for (const ColumnRule& rule : rules) {
    positions.push_back(header.Column(rule.name));
    if (rule.required && !positions.back()) {
      // The message names just the required columns: a spectrum table without mz is told "needed:
      // mz,abundance", with area left out.
      std::string wanted;
      for (const ColumnRule& s : rules) {
        if (!s.required) continue;
        wanted += wanted.empty() ? "" : ",";
        wanted += s.name;
      }
      return TableError{header.line, std::string("the header has no column '") + rule.name + "' (needed: " +
                                         wanted + ")"};
    }
  }
  return std::nullopt;
}

// The number in `row` at `column`, or the reason it is not one.
std::variant<double, TableError> NumberAt(const CsvHeader& header, const TableRow& row, std::size_t column) {
  // The quick reader gives no reason, so the field is parsed a second time only when it fails, to
  // get the words for the message.
  if (double value = 0; ReadNumberField(row.fields[column], value)) return value;
  auto parsed = ParseNumberField(row.fields[column]);
  if (auto* reason = std::get_if<std::string>(&parsed)) {
    return TableError{row.line, *reason + " in column '" + ShownField(header.columns[column]) + "'"};
  }
  return std::get<double>(parsed);
}

// Values are named in messages as the file writes them.
std::string Written(const TableRow& row, std::size_t column) { return ShownField(row.fields[column]); }

// A position the record's 32-bit field holds once scaled and rounded.
std::optional<TableError> CheckPosition(const TableRow& row, const char* name, std::size_t column, double value,
                                        double scale) {
  // Minus zero is not below 0 and passes.
  if (value < 0) return TableError{row.line, std::string("negative ") + name + " " + Written(row, column)};
  // Compared as a double, before any conversion to an integer, because a value out of range could
  // not be converted. With scale 20, m/z 107374182.35 gives 2147483647 and passes, while
  // 107374182.4 gives 2147483648 and is refused.
  if (std::round(value * scale) > 2147483647.0) {
    return TableError{row.line, std::string(name) + " " + Written(row, column) + " is too large"};
  }
  return std::nullopt;
}

// The limit on rows is checked on the row that passes it, before anything
// of that row is kept.
std::optional<TableError> CheckRowLimit(const TableRow& row, std::size_t rowsSoFar, std::size_t most,
                                        const char* what) {
  // rowsSoFar leaves out the row at hand, so a table of exactly `most` rows passes and the next
  // row is the one refused.
  if (rowsSoFar < most) return std::nullopt;
  return TableError{row.line, "more than " + std::to_string(most) + " " + what};
}

// Why a trace's row (its numbers read, in the order time, intensity) cannot
// be the next point of `trace`, if it cannot.
std::optional<TableError> TracePointFault(const CsvHeader& header, const TableRow& row, std::size_t timeColumn,
                                          std::size_t intensityColumn, const PlotTrace& trace) {
  // Expects a row held singly, as TableRow::One gives it, so that numbers[0] below is this row's
  // time.
  if (auto limit = CheckRowLimit(row, trace.times.size(), kMostTracePoints, "trace points")) return limit;
  if (!row.numbersRead) {
    // Time is looked at before intensity, so a row with both fields bad is reported for its time.
    for (std::size_t column : {timeColumn, intensityColumn}) {
      auto number = NumberAt(header, row, column);
      if (auto* e = std::get_if<TableError>(&number)) return *e;
    }
  }
  const double t = row.numbers[0];
  if (t < 0) return TableError{row.line, "negative time_min " + Written(row, timeColumn)};
  // Equal times pass; only a step back is a fault.
  if (!trace.times.empty() && t < trace.times.back()) {
    return TableError{row.line, "time_min " + Written(row, timeColumn) +
                                    " comes before the previous point's; points must be in ascending time"};
  }
  return std::nullopt;
}

// Whether every row held passes the checks of TracePointFault: numbers,
// room, times not negative and not going back.
bool AllNextPoints(const TableRow& rows, const PlotTrace& trace) {
  // The subtraction cannot wrap below zero, since points are added only after a check against the
  // same limit.
  if (!rows.numbersRead || rows.count > kMostTracePoints - trace.times.size()) return false;
  const double* times = rows.Numbers(0);
  // Starting an empty trace from 0 makes the one comparison below refuse negative times too: the
  // first time must be at least 0, and each later one at least its predecessor.
  double previous = trace.times.empty() ? 0.0 : trace.times.back();
  bool ascending = true;
  for (std::size_t r = 0; r < rows.count; ++r) {
    // Goes through the whole run without stopping early, as the answer is only yes or no. After a
    // trace ending at 1.5, the times 1.5, 1.6, 1.55 give false at the third; the caller then goes
    // row by row to find its line.
    ascending &= !(times[r] < previous);
    previous = times[r];
  }
  return ascending;
}

}  // namespace

// A table without rows gives an empty set here and no error, unlike a trace.
std::variant<DataSet, TableError> ChromatogramFrom(const TableSource& table) {
  DataSet set;
  ColumnPositions columns;
  std::int32_t previousMs = 0;
  auto error = table(
      [&](const CsvHeader& header) {
        // linesExpected is only an estimate, so the limit caps it; a long file cannot reserve more
        // than could be kept.
        set.peaks.reserve(std::min(header.linesExpected, kMostPeaks));
        // The order matches the arguments of ChromatogramPeak below. All three are required, so
        // the row visitor may dereference each position: a missing one has already ended the
        // reading.
        return FindColumns(header, {{"rt_min", true}, {"area", true}, {"abundance", true}}, columns);
      },
      [&](const CsvHeader& header, const TableRow& row) -> std::optional<TableError> {
        if (auto limit = CheckRowLimit(row, set.peaks.size(), kMostPeaks, "peaks")) return limit;
        double values[3];
        for (std::size_t i = 0; i < 3; ++i) {
          auto v = NumberAt(header, row, *columns[i]);
          if (auto* e = std::get_if<TableError>(&v)) return *e;
          values[i] = std::get<double>(v);
        }
        // Has to come before the record is made, whose position field is 32 bits wide.
        if (auto e = CheckPosition(row, "rt_min", *columns[0], values[0], 60000.0)) return e;
        hostapi::PeakRecord record = ChromatogramPeak(values[0], values[1], values[2]);
        // Order is judged on the position the record holds, not on the minutes written. With whole
        // milliseconds, 1.0 followed by 0.999999 minutes is 60000 both times and passes.
        const std::int32_t ms = hostapi::PeakPosition(record);
        if (!set.peaks.empty() && ms < previousMs) {
          return TableError{row.line, "rt_min " + Written(row, *columns[0]) +
                                          " comes before the previous peak's; peaks must be in ascending retention "
                                          "time"};
        }
        previousMs = ms;
        set.peaks.push_back(record);
        return std::nullopt;
      });
  if (error) return *error;
  return set;
}

std::variant<DataSet, TableError> SpectrumFrom(const TableSource& table) {
  DataSet set;
  ColumnPositions columns;
  auto error = table(
      [&](const CsvHeader& header) {
        set.peaks.reserve(std::min(header.linesExpected, kMostPeaks));
        set.spectrumPeaks.reserve(std::min(header.linesExpected, kMostPeaks));
        return FindColumns(header, {{"mz", true}, {"abundance", true}, {"area", false}}, columns);
      },
      [&](const CsvHeader& header, const TableRow& row) -> std::optional<TableError> {
        if (auto limit = CheckRowLimit(row, set.peaks.size(), kMostPeaks, "peaks")) return limit;
        // A table without an area column leaves the third value at 0.
        double values[3] = {0, 0, 0};
        for (std::size_t i = 0; i < 3; ++i) {
          if (!columns[i]) continue;
          auto v = NumberAt(header, row, *columns[i]);
          if (auto* e = std::get_if<TableError>(&v)) return *e;
          values[i] = std::get<double>(v);
        }
        if (auto e = CheckPosition(row, "mz", *columns[0], values[0], 20.0)) return e;
        set.peaks.push_back(SpectrumPeak(values[0], values[1], values[2]));
        // Added together with the record, so that index i means the same peak in both lists. The
        // record's twentieths would turn 100.02 into 100.0; the exact value stays here.
        set.spectrumPeaks.push_back({values[0], 0, 0});
        return std::nullopt;
      });
  if (error) return *error;
  return set;
}

std::variant<PlotTrace, TableError> TraceFrom(const TableSource& table) {
  PlotTrace trace;
  ColumnPositions columns;
  // Kept outside the visitors because a trace without points is noticed only after reading, when
  // the header is gone.
  int headerLine = 0;
  auto error = table(
      [&](CsvHeader& header) {
        headerLine = header.line;
        // Room for the points once: growing by doubling would hold the old
        // and the new values at the same time.
        const std::size_t expected = std::min(header.linesExpected, kMostTracePoints);
        trace.times.reserve(expected);
        trace.intensities.reserve(expected);
        auto missing = FindColumns(header, {{"time_min", true}, {"intensity", true}}, columns);
        // Set only once both columns are found. The order decides what the row visitor gets:
        // Numbers(0) is time and Numbers(1) is intensity.
        if (!missing) header.numberColumns = {*columns[0], *columns[1]};
        return missing;
      },
      [&](const CsvHeader& header, const TableRow& rows) -> std::optional<TableError> {
        // The numbers come read with the rows, and rows that make good
        // points are added together; the checks of a point are made one by
        // one, with their reasons, only where one fails.
        const double* times = rows.Numbers(0);
        const double* intensities = rows.Numbers(1);
        if (AllNextPoints(rows, trace)) {
          trace.times.insert(trace.times.end(), times, times + rows.count);
          trace.intensities.insert(trace.intensities.end(), intensities, intensities + rows.count);
          return std::nullopt;
        }
        for (std::size_t r = 0; r < rows.count; ++r) {
          // The trace grows inside this loop, so each row is checked against the one just added,
          // and the row limit counts it as well.
          if (auto fault = TracePointFault(header, rows.One(header, r), *columns[0], *columns[1], trace)) {
            return fault;
          }
          trace.times.push_back(times[r]);
          trace.intensities.push_back(intensities[r]);
        }
        return std::nullopt;
      });
  if (error) return *error;
  if (trace.times.empty()) return TableError{headerLine, "the trace has no points"};
  return trace;
}

// The source holds a view, not a copy, so the text must outlive every use of the source.
TableSource TextTable(std::string_view text) {
  return [text](const HeaderVisitor& onHeader, const RowVisitor& onRow) { return ReadCsvTable(text, onHeader, onRow); };
}

TableSource FileTable(const std::filesystem::path& path) {
  // The path is captured by value, so the source may outlive the argument. The file is read only
  // when the source is called, and any failure shows up then.
  return [path](const HeaderVisitor& onHeader, const RowVisitor& onRow) {
    return ReadCsvFile(path, kLargestDataFile, onHeader, onRow);
  };
}

std::variant<DataSet, TableError> ChromatogramFromCsv(std::string_view text) { return ChromatogramFrom(TextTable(text)); }
std::variant<DataSet, TableError> SpectrumFromCsv(std::string_view text) { return SpectrumFrom(TextTable(text)); }
std::variant<PlotTrace, TableError> TraceFromCsv(std::string_view text) { return TraceFrom(TextTable(text)); }

std::variant<std::string, std::string> ReadDataFile(const std::filesystem::path& path) {
  using Result = std::variant<std::string, std::string>;
  // Both alternatives of the result are strings, so they are told apart by index alone: 0 is the
  // text, 1 the reason. Callers have to test index(), as std::get by type does not compile here.
  auto read = files::ReadWholeFile(path, kLargestDataFile);
  if (auto* failure = std::get_if<files::ReadFailure>(&read)) {
    return Result(std::in_place_index<1>, files::DescribeReadFailure(*failure, kLargestDataFile));
  }
  // Moved, since the text can be as large as kLargestDataFile.
  return Result(std::in_place_index<0>, std::move(std::get<std::string>(read)));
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

}  // namespace host::runs::csv
