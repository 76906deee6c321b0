#pragma once
// Shows the rows of a results file: as a table for reading, or as CSV for a
// spreadsheet. Both give the same rows and columns.
#include <ostream>
#include <string>

#include "results_file_rows.hpp"

namespace quillet_host {

// `lcName` titles the LC columns with what the LC chromatogram was ("LC",
// or "BPC" where a base-peak chromatogram stood in for an LC trace).
void PrintResultsTable(const ResultsTable& table, std::ostream& out, const std::string& lcName);
void PrintResultsCsv(const ResultsTable& table, std::ostream& out);

}  // namespace quillet_host
