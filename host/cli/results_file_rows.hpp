#pragma once
// Reads a results file (the INI file LCMS_WRITERESULTS writes) back into the
// rows of its merged table: one row per "Peak" section, in file order.
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quillet_host {

struct MolecularWeightEntry {
  double weight = 0;
  int lowCharge = 0;
  int highCharge = 0;
};

struct ResultsRow {
  int number = 0;                     // n of "Peak n"
  std::optional<double> msTime;       // empty in an LC-only section
  std::optional<double> msArea;       // empty also when the MS chromatogram had too few peaks
  std::optional<double> lcTime;       // empty when no LC peak matched
  std::optional<double> lcArea;
  bool isResult = false;              // a result section (it has NumMW and NumIons)
  std::vector<MolecularWeightEntry> molecularWeights;
  std::vector<double> ions;
};

struct ResultsTable {
  std::vector<ResultsRow> rows;
  // False when "NumPeaks" is missing: the writer stopped before its end, and
  // the rows are the "Peak" sections found one after another from Peak 1.
  bool complete = true;
};

// Why the file cannot be shown, in words that name the file and the place.
struct ResultsFileError {
  std::string message;
};

std::variant<ResultsTable, ResultsFileError> ReadResultsFile(const std::string& path);

}  // namespace quillet_host
