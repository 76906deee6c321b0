#include "processed_run.hpp"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "host_process.hpp"

namespace processing_test {
namespace {

namespace fs = std::filesystem;

std::string Trim(std::string text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

std::optional<double> NumberOrEmpty(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return std::stod(text);
}

std::vector<std::string> Fields(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, separator)) fields.push_back(field);
  if (!line.empty() && line.back() == separator) fields.emplace_back();
  return fields;
}

// "18363.290000000000873,12:20"
MolecularWeight Weight(const std::string& value) {
  MolecularWeight weight;
  const auto comma = value.find(','), colon = value.find(':');
  weight.mass = std::stod(value.substr(0, comma));
  weight.low = std::stoi(value.substr(comma + 1, colon - comma - 1));
  weight.high = std::stoi(value.substr(colon + 1));
  return weight;
}

}  // namespace

std::vector<Row> Processed::Results() const {
  std::vector<Row> results;
  for (const Row& row : rows) {
    if (row.msTime) results.push_back(row);
  }
  return results;
}

fs::path ProteinRun() { return fs::path(QUILLET_SOURCE_DIR) / "examples" / "data" / "protein-mix.mzML"; }

fs::path DiodeArrayRun() {
  static std::once_flag once;
  static fs::path written;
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
  processed.written = fs::exists(folder / "out-results.ini");
  if (processed.written) processed.rows = ReadResultsFile(folder / "out-results.ini");
  return processed;
}

std::vector<Row> ReadResultsFile(const fs::path& file) {
  std::vector<Row> rows;
  std::ifstream in(file);
  std::map<std::string, std::string> keys;
  bool inPeak = false;
  auto finish = [&] {
    if (!inPeak) return;
    Row row;
    row.msTime = NumberOrEmpty(keys["MSTime"]);
    row.msArea = NumberOrEmpty(keys["MSArea"]);
    row.lcTime = NumberOrEmpty(keys["LCTime"]);
    row.lcArea = NumberOrEmpty(keys["LCArea"]);
    const int weights = keys.count("NumMW") ? std::stoi(keys["NumMW"]) : 0;
    for (int i = 1; i <= weights; ++i) row.weights.push_back(Weight(keys["MW" + std::to_string(i)]));
    const int ions = keys.count("NumIons") ? std::stoi(keys["NumIons"]) : 0;
    for (int i = 1; i <= ions; ++i) row.ions.push_back(std::stod(keys["Ion" + std::to_string(i)]));
    rows.push_back(row);
  };
  for (std::string line; std::getline(in, line);) {
    line = Trim(line);
    if (!line.empty() && line.front() == '[') {
      finish();
      inPeak = line.rfind("[Peak ", 0) == 0;
      keys.clear();
      continue;
    }
    const auto equals = line.find('=');
    if (equals != std::string::npos) keys[line.substr(0, equals)] = line.substr(equals + 1);
  }
  finish();
  return rows;
}

std::vector<Compound> Truth() {
  std::vector<Compound> truth;
  std::ifstream in(fs::path(QUILLET_SOURCE_DIR) / "examples" / "data" / "protein-mix-truth.csv");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#' || line.rfind("compound,", 0) == 0) continue;
    const std::vector<std::string> f = Fields(line, ',');
    Compound c;
    c.name = f.at(0);
    c.uv = NumberOrEmpty(f.at(1));
    c.ms = NumberOrEmpty(f.at(2));
    c.mass = NumberOrEmpty(f.at(3));
    if (c.mass) {
      c.low = std::stoi(f.at(4));
      c.high = std::stoi(f.at(5));
    }
    truth.push_back(c);
  }
  return truth;
}

bool MassWithinGoal(double found, double mass) {
  return std::abs(found - mass) <= (mass <= 30000 ? 1.0 : 0.00005 * mass);
}

const Row* ResultAt(const std::vector<Row>& rows, double ms, double window) {
  for (const Row& row : rows) {
    if (row.msTime && std::abs(*row.msTime - ms) <= window) return &row;
  }
  return nullptr;
}

const MolecularWeight* NearestWeight(const Row& row, double mass) {
  const MolecularWeight* best = nullptr;
  for (const MolecularWeight& w : row.weights) {
    if (best == nullptr || std::abs(w.mass - mass) < std::abs(best->mass - mass)) best = &w;
  }
  return best;
}

}  // namespace processing_test
