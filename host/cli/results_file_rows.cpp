/*
 * Reads a results file in INI form into a ResultsTable, or returns a ResultsFileError that says
 * why it cannot. ReadResultsFile first has the path checked, then tests the Header section, then
 * turns Peak 1, Peak 2 and so on into rows in number order. The text comes through ProfileFile,
 * and a SectionReader for each peak parses it and remembers the first fault it meets. NumPeaks
 * decides how faults count: with it, a missing or malformed peak refuses the whole file; without
 * it, the rows before the fault are returned and the table is marked incomplete.
 */
#include "results_file_rows.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>

#include "platform/profile.hpp"

namespace quillet_host {
namespace {

// Folds ASCII letters only, whatever the locale; other bytes pass unchanged. Names put into a set
// and names looked up there must both be in this form.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// One file read through the host's profile reader, which finds sections and
// keys as the writer wrote them (without regard to case).
class ProfileFile {
 public:
  explicit ProfileFile(std::string path) : path_(std::move(path)) {}

  // A null section name asks the profile call for the section names instead of keys.
  std::vector<std::string> SectionNames() const { return List(nullptr); }

  // The key names of `section`, folded to lower case.
  std::set<std::string> KeyNames(const std::string& section) const {
    std::set<std::string> keys;
    for (const std::string& key : List(section.c_str())) keys.insert(Lower(key));
    return keys;
  }

  // A missing key reads as an empty string, just like a key with no value, so callers that must
  // tell them apart look in the key names first.
  std::string Value(const std::string& section, const char* key) const {
    std::vector<char> buffer(256);
    for (;;) {
      const DWORD size = static_cast<DWORD>(buffer.size());
      const DWORD got = GetPrivateProfileStringA(section.c_str(), key, "", buffer.data(), size, path_.c_str());
      // A cut-off value is reported as size - 1 characters, so only a smaller count proves that it
      // fitted. A value of exactly 255 characters in the first 256-byte buffer is therefore read
      // again with 1024.
      if (got + 1 < size || buffer.size() >= kLongest) return std::string(buffer.data(), got);
      buffer.resize(std::min(buffer.size() * 4, kLongest));
    }
  }

 private:
  // No list or value is longer than the file that holds it, and no file
  // longer than this is read.
  static constexpr std::size_t kLongest = platform::kLargestProfileFile + 2;

  std::vector<std::string> List(const char* section) const {
    std::vector<char> buffer(4096);
    DWORD got = 0;
    for (;;) {
      const DWORD size = static_cast<DWORD>(buffer.size());
      got = GetPrivateProfileStringA(section, nullptr, "", buffer.data(), size, path_.c_str());
      // With a null key or section the call returns a list closed by two NULs, and a cut-off list
      // is reported as size - 2; hence the 2 here where Value has 1.
      if (got + 2 < size || buffer.size() >= kLongest) break;
      buffer.resize(std::min(buffer.size() * 4, kLongest));
    }
    std::vector<std::string> names;
    // Each name ends in a NUL that the count includes: for "A", "BC" the count is 5, and the names
    // start at 0 and 2.
    for (std::size_t at = 0; at < got;) {
      const std::size_t length = std::strlen(buffer.data() + at);
      if (length == 0) break;
      names.emplace_back(buffer.data() + at, length);
      at += length + 1;
    }
    return names;
  }

  std::string path_;
};

std::optional<double> ParseNumber(std::string_view text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up, so "1.5x" and " 1.5" are refused. from_chars accepts "inf" and
  // "nan", which the finite test turns away.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<long long> ParseCount(std::string_view text) {
  long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "3.0" fails because parsing stops at the point, and a number too large for long long fails
  // through ec.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

std::optional<int> ParseCharge(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Unlike a count, a charge may be negative.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "weight,low:high", as the writer makes it.
std::optional<MolecularWeightEntry> ParseMolecularWeight(std::string_view text) {
  const std::size_t comma = text.find(',');
  // Searching from the comma on keeps the length taken for the low charge from going below zero.
  // In "16951.5,10:20" the comma is at 7 and the colon at 10, so low is the 2 characters from 8
  // and high starts at 11.
  const std::size_t colon = text.find(':', comma == std::string_view::npos ? 0 : comma);
  if (comma == std::string_view::npos || colon == std::string_view::npos) return std::nullopt;
  const auto weight = ParseNumber(text.substr(0, comma));
  const auto low = ParseCharge(text.substr(comma + 1, colon - comma - 1));
  const auto high = ParseCharge(text.substr(colon + 1));
  if (!weight || !low || !high) return std::nullopt;
  return MolecularWeightEntry{*weight, *low, *high};
}

class SectionReader {
 public:
  SectionReader(const ProfileFile& file, const std::string& fileName, int number)
      : file_(file), section_("Peak " + std::to_string(number)), where_(fileName + ": [" + section_ + "] ") {
    keys_ = file_.KeyNames(section_);
  }

  bool Has(const char* key) const { return keys_.count(Lower(key)) != 0; }

  // An empty value is an empty cell; a missing key or a value that is not a
  // number is a fault of the file.
  std::optional<double> Cell(const char* key) {
    // Fail hands back nullopt, so a fault and an empty cell look alike to the caller; failed()
    // tells them apart.
    if (!Has(key)) return Fail(std::string(key) + " is missing");
    const std::string text = file_.Value(section_, key);
    if (text.empty()) return std::nullopt;
    auto number = ParseNumber(text);
    if (!number) return Fail(std::string(key) + " '" + text + "' is not a number");
    return number;
  }

  std::optional<long long> Count(const char* key) {
    if (!Has(key)) {
      Fail(std::string(key) + " is missing");
      return std::nullopt;
    }
    const std::string text = file_.Value(section_, key);
    auto count = ParseCount(text);
    // An empty value is a fault here, not an empty cell, since ParseCount refuses empty text.
    if (!count) Fail(std::string(key) + " '" + text + "' is not a count");
    return count;
  }

  // Items key1 ... keyN; stops at the first missing or malformed one.
  template <typename Item, typename Parse>
  void Items(const char* countKey, const char* itemKey, const char* form, Parse parse, std::vector<Item>& items) {
    const auto count = Count(countKey);
    // NumMW=2 asks for MW1 and MW2. A huge count costs little, as the loop ends at the first
    // absent key.
    for (long long k = 1; count && k <= *count && !failed(); ++k) {
      const std::string key = itemKey + std::to_string(k);
      if (!Has(key.c_str())) {
        Fail(std::string(countKey) + " is " + std::to_string(*count) + ", but " + key + " is missing");
        break;
      }
      const std::string text = file_.Value(section_, key.c_str());
      auto item = parse(text);
      if (!item) {
        Fail(key + " '" + text + "' is not " + form);
        break;
      }
      items.push_back(*item);
    }
  }

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  std::nullopt_t Fail(const std::string& what) {
    // Later faults are often consequences of the first, so only the first is kept.
    if (error_.empty()) error_ = where_ + what;
    return std::nullopt;
  }

  // Held by reference: the ProfileFile must outlive this reader.
  const ProfileFile& file_;
  // Must stay declared before where_, whose initializer uses it.
  std::string section_;
  std::string where_;
  std::set<std::string> keys_;
  std::string error_;
};

// Why the file is not one to read, seen without waiting (a FIFO is not
// opened for real) and before anything of it is read; nothing when it is.
std::optional<ResultsFileError> NotReadable(const std::string& path) {
  // O_NONBLOCK lets a FIFO without a writer open at once, and O_NOCTTY keeps a terminal from
  // becoming the controlling one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return ResultsFileError{path + ": cannot be read: " + std::strerror(errno)};
  struct stat st {};
  const bool known = ::fstat(fd, &st) == 0;
  // Saved first because close may change errno.
  const int error = errno;
  ::close(fd);
  if (!known) return ResultsFileError{path + ": cannot be read: " + std::strerror(error)};
  if (S_ISDIR(st.st_mode)) return ResultsFileError{path + ": is a folder, not a results file"};
  if (!S_ISREG(st.st_mode)) {
    return ResultsFileError{path + ": is not a regular file (a FIFO, a device or a socket is not read)"};
  }
  if (static_cast<std::uint64_t>(st.st_size) > platform::kLargestProfileFile) {
    return ResultsFileError{path + ": larger than 64 MiB, the largest INI file this host reads"};
  }
  return std::nullopt;
}

}  // namespace

std::variant<ResultsTable, ResultsFileError> ReadResultsFile(const std::string& path) {
  namespace fs = std::filesystem;
  if (std::optional<ResultsFileError> refused = NotReadable(path)) return *refused;
  std::error_code ec;
  // Absolute, so that the profile folder never redirects a bare file name.
  const fs::path absolute = fs::absolute(path, ec);
  const ProfileFile file(ec ? path : absolute.string());

  std::set<std::string> sections;
  for (const std::string& name : file.SectionNames()) sections.insert(Lower(name));
  if (sections.count("header") == 0 || file.KeyNames("Header").count("version") == 0) {
    return ResultsFileError{path + ": not a results file (it has no [Header] section with a Version key)"};
  }
  // Compared as text, so "1.0" is refused too.
  if (const std::string version = file.Value("Header", "Version"); version != "1") {
    return ResultsFileError{path + ": results file version '" + version + "'; this host reads version 1"};
  }

  ResultsTable table;
  std::optional<long long> numPeaks;
  // Absence means an incomplete file, while a NumPeaks that is there but malformed, even empty, is
  // an error.
  if (file.KeyNames("Header").count("numpeaks") != 0) {
    const std::string text = file.Value("Header", "NumPeaks");
    numPeaks = ParseCount(text);
    if (!numPeaks) return ResultsFileError{path + ": [Header] NumPeaks '" + text + "' is not a count"};
  } else {
    table.complete = false;
  }

  for (long long n = 1;; ++n) {
    // The loop reaches n only after finding the header and peaks 1 to n - 1, so n stays within the
    // number of sections however large NumPeaks is, and the casts to int below hold.
    const bool present = n <= static_cast<long long>(sections.size()) && sections.count("peak " + std::to_string(n)) != 0;
    // With NumPeaks=2 and only Peak 1 and Peak 3, n = 2 is reported missing; without NumPeaks the
    // same file gives one row. Peaks numbered above NumPeaks are not read.
    if (numPeaks ? n > *numPeaks : !present) break;
    if (!present) {
      return ResultsFileError{path + ": [Peak " + std::to_string(n) + "] is missing (NumPeaks is " +
                              std::to_string(*numPeaks) + ")"};
    }
    SectionReader section(file, path, static_cast<int>(n));
    ResultsRow row;
    row.number = static_cast<int>(n);
    row.msTime = section.Cell("MSTime");
    row.msArea = section.Cell("MSArea");
    row.lcTime = section.Cell("LCTime");
    row.lcArea = section.Cell("LCArea");
    // A result section has its counts; an LC-only section has neither.
    row.isResult = section.Has("NumMW") || section.Has("NumIons");
    // Either count key is enough to enter, but then both are required, as Items faults a missing
    // one.
    if (row.isResult) {
      section.Items("NumMW", "MW", "weight,low:high", ParseMolecularWeight, row.molecularWeights);
      section.Items("NumIons", "Ion", "a number", ParseNumber, row.ions);
    }
    // The writer of an incomplete file stopped inside its last section.
    if (section.failed() && !numPeaks) break;
    if (section.failed()) return ResultsFileError{section.error()};
    // Reached only by a section without faults, so no partly filled row enters the table.
    table.rows.push_back(std::move(row));
  }
  return table;
}

}  // namespace quillet_host
