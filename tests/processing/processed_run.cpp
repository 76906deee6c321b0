/*
 * Writes a macro and its INI files into a folder, runs the host on them, and loads the results
 * file into rows for tests to compare with a truth table. Process drives that run and hands the
 * file to ReadResultsFile, while Truth parses the expected compounds separately. ResultAt and
 * NearestWeight return pointers into the rows they are given, so those rows must outlive the
 * pointers.
 */
#include "processed_run.hpp"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include <gtest/gtest.h>

#include "host_process.hpp"

namespace processing_test {
namespace {

namespace fs = std::filesystem;

// Keeps an absent value distinct from 0; non-empty text that does not start with a number makes
// std::stod throw.
std::optional<double> NumberOrEmpty(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return std::stod(text);
}

std::vector<std::string> Fields(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, separator)) fields.push_back(field);
  // getline yields no field after a final separator, so "a,b," would give two fields; this adds
  // the empty third and keeps column positions intact.
  if (!line.empty() && line.back() == separator) fields.emplace_back();
  return fields;
}

}  // namespace

std::vector<Row> Processed::Results() const {
  std::vector<Row> results;
  for (const Row& row : rows) {
    // Tests presence, not value, so a time of 0 still counts.
    if (row.msTime) results.push_back(row);
  }
  return results;
}

fs::path ProteinRun() { return fs::path(QUILLET_SOURCE_DIR) / "examples" / "data" / "protein-mix.mzML"; }

fs::path DiodeArrayRun() {
  static std::once_flag once;
  static fs::path written;
  // A failed command is not retried: the lambda still returns normally, and later calls get the
  // same empty path.
  std::call_once(once, [] {
    const fs::path file = fs::path(PROCESSING_BUILD_DIR) / "protein-mix-diode-array.mzML";
    const std::string command = std::string("python3 '") + QUILLET_SOURCE_DIR +
                                "/scripts/make-example-run' --proteins-diode-array '" + file.string() + "' >/dev/null";
    if (std::system(command.c_str()) == 0) written = file;
  });
  return written;
}

Processed Process(const fs::path& folder, const Settings& s, const fs::path& run, const std::string& after) {
  batch_test::WriteFile(folder / "korvane.ini", "[PCS,1]\nMS_ES=1\n");
  // The application's INI is folder/APP.INI; with Sorvex asked for, it
  // names Sorvex's folder, which sets Sorvex up.
  const std::vector<std::string> args = {"run",   "m.mac", "--ini-dir", folder.string(), "--set", "_INSTNUM=1",
                                         "--set", "_EXEPATH$=" + folder.string() + "/",   "--set", "_APPNAME$=APP"};
  if (s.sorvex) batch_test::WriteFile(folder / "APP.INI", "[SORVEX]\nPATH=" + folder.string() + "\n");
  std::ostringstream macro;
  // Arguments are positional. The defaults give LCMSSetRunOptions 1, 1, 1, 1, 1, 0, 1, 20, 0, 1,
  // 0, "", 1.
  macro << "INCLUDE \"lcms-process.mac\"\n"
        << "LCMSSetRunOptions " << s.useLcMs << ", " << s.window << ", " << s.relative << ", " << s.align << ", "
        << s.deconvolve << ", " << s.toScreen << ", " << s.halfHeight << ", " << s.ionPercent << ", 0, " << s.smooth
        << ", " << s.sorvex << ", \"" << (s.sorvex ? "mix.svx" : "") << "\", " << s.filtered << "\n"
        << "LCMSSetPkAlign " << s.alignMs << ", " << s.alignLc << ", " << s.alignWindow << ", " << s.stretchMs << ", "
        << s.stretchLc << ", " << s.stretchWindow << ", 0\n"
        << "CALL PROCESSRUN(\"" << run.string() << "\", \"out\")\n"
        << after;
  batch_test::WriteFile(folder / "m.mac", macro.str());
  const batch_test::Finished finished = batch_test::RunHost(folder, args);
  Processed processed;
  processed.exit = finished.exit;
  processed.out = finished.out;
  processed.err = finished.err;
  // Checked before reading because ReadResultsFile would fail the test; a run without results
  // instead returns with empty rows.
  processed.written = fs::exists(folder / "out-results.ini");
  if (processed.written) processed.rows = ReadResultsFile(folder / "out-results.ini");
  return processed;
}

std::vector<Row> ReadResultsFile(const fs::path& file) {
  auto read = quillet_host::ReadResultsFile(file.string());
  if (const auto* error = std::get_if<quillet_host::ResultsFileError>(&read)) {
    // Non-fatal, so the caller carries on with no rows.
    ADD_FAILURE() << error->message;
    return {};
  }
  return std::get<quillet_host::ResultsTable>(read).rows;
}

std::vector<Compound> Truth() {
  std::vector<Compound> truth;
  std::ifstream in(fs::path(QUILLET_SOURCE_DIR) / "examples" / "data" / "protein-mix-truth.csv");
  for (std::string line; std::getline(in, line);) {
    // rfind from position 0 can match only at the line's start, making it a prefix test.
    if (line.empty() || line[0] == '#' || line.rfind("compound,", 0) == 0) continue;
    const std::vector<std::string> f = Fields(line, ',');
    Compound c;
    c.name = f.at(0);
    c.uv = NumberOrEmpty(f.at(1));
    c.ms = NumberOrEmpty(f.at(2));
    c.mass = NumberOrEmpty(f.at(3));
    // Without a mass, low and high stay 0 and their columns are not parsed.
    if (c.mass) {
      c.low = std::stoi(f.at(4));
      c.high = std::stoi(f.at(5));
    }
    truth.push_back(c);
  }
  return truth;
}

// The limit is inclusive: 1.0 at 30000, but 2.0 at 40000.
bool MassWithinGoal(double found, double mass) {
  return std::abs(found - mass) <= (mass <= 30000 ? 1.0 : 0.00005 * mass);
}

// Returns the first match in row order, not the closest, or null if none matches.
const Row* ResultAt(const std::vector<Row>& rows, double ms, double window) {
  for (const Row& row : rows) {
    if (row.msTime && std::abs(*row.msTime - ms) <= window) return &row;
  }
  return nullptr;
}

const MolecularWeight* NearestWeight(const Row& row, double mass) {
  const MolecularWeight* best = nullptr;
  for (const MolecularWeight& w : row.molecularWeights) {
    // The strict comparison keeps the earlier entry on a tie; a row without weights gives null.
    if (best == nullptr || std::abs(w.weight - mass) < std::abs(best->weight - mass)) best = &w;
  }
  return best;
}

}  // namespace processing_test
