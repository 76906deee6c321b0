#pragma once
// Chromatograms, spectra and plot traces from CSV peak tables.
//
//   chromatogram: rt_min, area, abundance   (one peak a row, ascending time)
//   spectrum:     mz, abundance [, area]    (one peak a row, in file order;
//                                            the exact m/z kept beside the
//                                            record's twentieths)
//   trace:        time_min, intensity       (one point a row, ascending time)
//
// Columns may stand in any order; other columns are ignored. A chromatogram
// table with a header and no rows is a chromatogram without integration
// results. Values that the peak records cannot hold (a position outside the
// 32-bit field, more than 65535 peaks) are refused, not clipped.
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "host/objects.hpp"
#include "runs/csv/csv_table.hpp"
#include "runs/run_model.hpp"

namespace host::runs::csv {

inline constexpr std::uintmax_t kLargestDataFile = 512u * 1024u * 1024u;

std::variant<DataSet, TableError> ChromatogramFrom(const TableSource& table);
std::variant<DataSet, TableError> SpectrumFrom(const TableSource& table);
std::variant<PlotTrace, TableError> TraceFrom(const TableSource& table);

// A table given as a text, or as a file read a piece at a time (at most
// kLargestDataFile bytes; a file that cannot be read is an error of line 0).
TableSource TextTable(std::string_view text);
TableSource FileTable(const std::filesystem::path& path);

// The same from a text.
std::variant<DataSet, TableError> ChromatogramFromCsv(std::string_view text);
std::variant<DataSet, TableError> SpectrumFromCsv(std::string_view text);
std::variant<PlotTrace, TableError> TraceFromCsv(std::string_view text);

// The file's whole text, or the reason it cannot be read.
std::variant<std::string, std::string> ReadDataFile(const std::filesystem::path& path);

// "FILE:LINE: reason" (or "FILE: reason" for a fault of the whole file).
std::string DescribeTableError(const std::filesystem::path& path, const TableError& error);

}  // namespace host::runs::csv
