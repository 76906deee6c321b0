#pragma once
// Shows the rows of a results file: as a table for reading, or as CSV for a
// spreadsheet. Both give the same rows and columns.
#include <ostream>

#include "results_file_rows.hpp"

namespace quillet_host {

void PrintResultsTable(const ResultsTable& table, std::ostream& out);
void PrintResultsCsv(const ResultsTable& table, std::ostream& out);

}  // namespace quillet_host
