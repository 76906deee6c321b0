#pragma once
// The shipped processing macro (macros/lcms-process.mac) run on a run by
// quillet-host, as a user runs it: the run options and the peak alignment
// set, PROCESSRUN called, and the results file it wrote read back; and the
// run's truth, as scripts/make-example-run wrote it beside the run.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "results_file_rows.hpp"

namespace processing_test {

// The run options and the peak alignment, as LCMSSetRunOptions and
// LCMSSetPkAlign take them. The defaults are the example's
// (examples/lcms-process.mac).
struct Settings {
  int useLcMs = 1;
  double window = 1;
  int relative = 1;
  int align = 1;
  int deconvolve = 1;
  int toScreen = 0;
  int halfHeight = 1;
  double ionPercent = 20;
  int smooth = 1;
  int sorvex = 0;
  int filtered = 1;
  double alignMs = 2.57, alignLc = 2.30, alignWindow = 0.2;
  double stretchMs = 7.22, stretchLc = 6.90, stretchWindow = 0.2;
};

// The rows of a results file, as quillet-host results reads them.
using Row = quillet_host::ResultsRow;
using MolecularWeight = quillet_host::MolecularWeightEntry;

struct Processed {
  int exit = -1;
  std::string out, err;
  bool written = false;  // the results file is there
  std::vector<Row> rows;
  // The rows that are results (an MS time), in file order.
  std::vector<Row> Results() const;
};

// The protein run of the example, as the repository holds it.
std::filesystem::path ProteinRun();
// The same run with its UV as diode-array spectra, written by the script
// into the build folder once per test binary; empty when python3 is not
// there to write it.
std::filesystem::path DiodeArrayRun();

// Runs PROCESSRUN on `run` in `folder` with `settings` (instrument 1, which
// korvane.ini there says offers deconvolution; with `settings.sorvex` the
// application's INI sets Sorvex up), then `after` (macro lines run after
// PROCESSRUN), and reads back folder/out-results.ini.
Processed Process(const std::filesystem::path& folder, const Settings& settings,
                  const std::filesystem::path& run = ProteinRun(), const std::string& after = "");

// A results file's rows; a file that cannot be read fails the test.
std::vector<Row> ReadResultsFile(const std::filesystem::path& file);

// One row of protein-mix-truth.csv.
struct Compound {
  std::string name;
  std::optional<double> uv, ms, mass;
  int low = 0, high = 0;
};
std::vector<Compound> Truth();

// Whether `found` is `mass` within the deconvolution's goals: 1 Da up to
// 30 kDa, 0.005 % above.
bool MassWithinGoal(double found, double mass);

// The result row whose MS time lies within `window` minutes of `ms`.
const Row* ResultAt(const std::vector<Row>& rows, double ms, double window = 0.05);
// Its molecular weight nearest `mass`.
const MolecularWeight* NearestWeight(const Row& row, double mass);

}  // namespace processing_test
