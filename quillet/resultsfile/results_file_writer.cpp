#include "resultsfile/results_file_writer.hpp"

#include <cstdio>

#include "platform/profile.hpp"

namespace quillet::resultsfile {
namespace {
// Room for any "%.*lf" of a double at precision 15 (up to 309 digits before
// the point) and the charges after it.
constexpr std::size_t kValueRoom = 400;
constexpr int kTimePrecision = 15;
constexpr int kIonPrecision = 2;
}  // namespace

void ResultsFileWriter::BeginPeakSection(std::size_t n) { std::snprintf(section_, sizeof section_, "Peak %zu", n); }

void ResultsFileWriter::BeginSection(const char* name) { std::snprintf(section_, sizeof section_, "%s", name); }

bool ResultsFileWriter::Text(const char* key, const char* value) {
  if (failed_) return false;
  failed_ = WritePrivateProfileStringA(section_, key, value, path_.c_str()) == 0;
  return !failed_;
}

bool ResultsFileWriter::Number(const char* key, double value, int precision) {
  char text[kValueRoom];
  std::snprintf(text, sizeof text, "%.*lf", precision, value);
  return Text(key, text);
}

bool ResultsFileWriter::Count(const char* key, long long value) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld", value);
  return Text(key, text);
}

bool ResultsFileWriter::MolecularWeight(std::size_t n, double molecularWeight, int lowCharge, int highCharge) {
  char key[32];
  char weight[kValueRoom];
  char text[kValueRoom + 32];
  std::snprintf(key, sizeof key, "MW%zu", n);
  std::snprintf(weight, sizeof weight, "%.*lf", kTimePrecision, molecularWeight);
  std::snprintf(text, sizeof text, "%s,%d:%d", weight, lowCharge, highCharge);
  return Text(key, text);
}

bool ResultsFileWriter::Ion(std::size_t n, double ionMass) {
  char key[32];
  std::snprintf(key, sizeof key, "Ion%zu", n);
  return Number(key, ionMass, kIonPrecision);
}

bool ResultsFileWriter::Finish() {
  const bool flushed = WritePrivateProfileStringA(nullptr, nullptr, nullptr, path_.c_str()) != 0;
  return flushed && !failed_;
}

}  // namespace quillet::resultsfile
