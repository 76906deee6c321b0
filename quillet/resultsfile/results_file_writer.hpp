#pragma once
// Writes the keys of a results file, one private-profile call per key, in
// the number forms of the format. The first key that cannot be written
// stops the writer: every later call is refused, so the command can stop
// and report it. The keys go into the profile layer's document of the
// file, which reaches the disk when the file is flushed.
#include <cstddef>
#include <cstdint>
#include <string>

namespace quillet::resultsfile {

class ResultsFileWriter {
 public:
  explicit ResultsFileWriter(std::string path) : path_(std::move(path)) {}

  // The name of the n-th "Peak" section ("Peak %d"), made current for the
  // keys that follow.
  void BeginPeakSection(std::size_t n);
  void BeginSection(const char* name);

  bool Text(const char* key, const char* value);
  bool Empty(const char* key) { return Text(key, ""); }
  // "%.*lf" at `precision` digits after the point.
  bool Number(const char* key, double value, int precision);
  bool Count(const char* key, long long value);  // "%d" / "%u"
  // "MW%d" = "%s,%d:%d" of the molecular weight at precision 15 and the charges.
  bool MolecularWeight(std::size_t n, double molecularWeight, int lowCharge, int highCharge);
  // "Ion%d" = the ion mass at precision 2.
  bool Ion(std::size_t n, double ionMass);

  // Stops the writer for a failure that is not the file's: an item list
  // that could not be locked (`locator` names which one).
  void FailWithLocator(std::int32_t locator) {
    failed_ = true;
    if (locator_ == 0) locator_ = locator;
  }
  bool failed() const { return failed_; }
  // The locator of FailWithLocator; 0 when the writer did not stop so.
  std::int32_t locator() const { return locator_; }

 private:
  std::string path_;
  char section_[32] = {};
  bool failed_ = false;
  std::int32_t locator_ = 0;
};

}  // namespace quillet::resultsfile
