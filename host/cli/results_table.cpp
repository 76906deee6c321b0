/*
 * Turns the rows of a results table into text, either as padded columns for reading or as CSV
 * fields. The small formatters give one number, charge or list as a string, and both printers
 * build their lines from them. The padded form renders all its cells before it prints, because a
 * column's width is known only once its widest cell is. CSV goes out row by row, with numbers
 * unrounded and absent values left empty where the padded form shows a dash.
 */
#include "results_table.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

namespace quillet_host {
namespace {

// The shortest text that reads back as the same number.
std::string Shortest(double value) {
  // The longest shortest-form double takes 24 characters, such as -2.2250738585072014e-308, so 32
  // are enough.
  std::array<char, 32> text{};
  const auto [end, ec] = std::to_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() ? std::string(text.data(), end) : std::string();
}

std::string Fixed(double value, int decimals) {
  // snprintf returns the length it needed, not what it wrote. 1e300 with 3 decimals needs over 300
  // characters, fails the size test and comes out as "1e+300" instead of cut short.
  std::array<char, 64> text{};
  const int n = std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
  return n > 0 && static_cast<std::size_t>(n) < text.size() ? std::string(text.data(), static_cast<std::size_t>(n))
                                                            : Shortest(value);
}

// "2+", "1-", "0": a charge as a chemist writes it.
std::string Charge(int z) {
  if (z > 0) return std::to_string(z) + "+";
  // Widened before the minus sign, because the negative of the lowest int does not fit in an int.
  if (z < 0) return std::to_string(-static_cast<long long>(z)) + "-";
  return "0";
}

// "1569.67 (2+..3+)", "1046.54 (1+)".
std::string MolecularWeightText(const MolecularWeightEntry& mw) {
  std::string text = Shortest(mw.weight) + " (" + Charge(mw.lowCharge);
  if (mw.highCharge != mw.lowCharge) text += ".." + Charge(mw.highCharge);
  return text + ")";
}

template <typename Item, typename Format>
std::string Joined(const std::vector<Item>& items, const char* separator, Format format) {
  std::string text;
  for (const Item& item : items) {
    // An empty text stands for "no item yet", so the format must give some text for the first
    // item.
    if (!text.empty()) text += separator;
    text += format(item);
  }
  return text;
}

struct Column {
  const char* title;  // after the LC chromatogram's name when lcColumn
  bool rightAligned;
  bool lcColumn;
};

// The order here is the order of the array TableCells returns; a column added to one must be added
// to the other, and to the array sizes of 7.
constexpr std::array<Column, 7> kColumns = {{
    {"Peak", true, false},
    {"MS time", true, false},
    {"MS area", true, false},
    {"time", true, true},
    {"area", true, true},
    {"MW (charges)", false, false},
    {"Ions (m/z)", false, false},
}};

constexpr const char* kNone = "-";

// Times to the thousandth of a minute, areas whole, as the file has them.
std::array<std::string, 7> TableCells(const ResultsRow& row) {
  auto cell = [](const std::optional<double>& value, int decimals) {
    return value ? Fixed(*value, decimals) : std::string(kNone);
  };
  std::string mws = Joined(row.molecularWeights, ", ", MolecularWeightText);
  std::string ions = Joined(row.ions, ", ", [](double mz) { return Fixed(mz, 2); });
  return {std::to_string(row.number), cell(row.msTime, 3),       cell(row.msArea, 0),
          cell(row.lcTime, 3),        cell(row.lcArea, 0),       mws.empty() ? kNone : mws,
          ions.empty() ? kNone : ions};
}

// Quotes a field only when it holds a comma, quote or line break, and doubles the quotes inside:
// a"b becomes "a""b". Lists joined with "; " therefore usually stay unquoted.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

void PrintResultsTable(const ResultsTable& table, std::ostream& out, const std::string& lcName) {
  if (table.rows.empty()) {
    out << (table.complete ? "no rows: the MS chromatogram carried no results\n" : "no rows\n");
    return;
  }
  // Two results among five rows read "5 rows: 2 results, 3 LC peaks without a result" when lcName
  // is "LC".
  std::size_t results = 0;
  for (const ResultsRow& row : table.rows) results += row.isResult ? 1 : 0;
  out << table.rows.size() << (table.rows.size() == 1 ? " row: " : " rows: ") << results
      << (results == 1 ? " result, " : " results, ") << table.rows.size() - results << ' ' << lcName
      << (table.rows.size() - results == 1 ? " peak" : " peaks") << " without a result; times in minutes\n";

  std::array<std::string, 7> titles;
  for (std::size_t c = 0; c < kColumns.size(); ++c) {
    titles[c] = kColumns[c].lcColumn ? lcName + " " + kColumns[c].title : kColumns[c].title;
  }

  std::vector<std::array<std::string, 7>> cells;
  cells.reserve(table.rows.size());
  for (const ResultsRow& row : table.rows) cells.push_back(TableCells(row));
  std::array<std::size_t, 7> width{};
  for (std::size_t c = 0; c < kColumns.size(); ++c) {
    width[c] = titles[c].size();
    for (const auto& line : cells) width[c] = std::max(width[c], line[c].size());
  }
  auto printLine = [&](const std::array<std::string, 7>& line) {
    std::string text;
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
      if (c > 0) text += "  ";
      // The subtraction is unsigned; it cannot wrap because titles and cells were both measured
      // for width.
      const std::string pad(width[c] - line[c].size(), ' ');
      // The last column gets no padding when left-aligned, so lines do not end in blanks.
      text += kColumns[c].rightAligned ? pad + line[c] : line[c] + (c + 1 < kColumns.size() ? pad : "");
    }
    out << text << '\n';
  };
  printLine(titles);
  for (const auto& line : cells) printLine(line);
}

void PrintResultsCsv(const ResultsTable& table, std::ostream& out) {
  out << "peak,ms_time_min,ms_area,lc_time_min,lc_area,mw,ions\n";
  // An absent value keeps its comma: row 4 with only an LC time of 1.5 and an area of 200 is
  // written "4,,,1.5,200,,".
  auto number = [](const std::optional<double>& value) { return value ? Shortest(*value) : std::string(); };
  for (const ResultsRow& row : table.rows) {
    out << row.number << ',' << number(row.msTime) << ',' << number(row.msArea) << ',' << number(row.lcTime) << ','
        << number(row.lcArea) << ',' << CsvField(Joined(row.molecularWeights, "; ", MolecularWeightText)) << ','
        << CsvField(Joined(row.ions, "; ", Shortest)) << '\n';
  }
}

}  // namespace quillet_host
