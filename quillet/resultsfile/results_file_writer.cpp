#include "resultsfile/results_file_writer.hpp"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <type_traits>
#include <cstdio>
#include <cstring>

#include <new>
#include <string_view>

#include "platform/faults.hpp"
#include "server/fault_sites.hpp"

namespace quillet::resultsfile {
namespace {
// Room for any "%.*lf" of a double at precision 15 (up to 309 digits before
// the point) and the charges after it.
constexpr std::size_t kValueRoom = 400;
constexpr int kTimePrecision = 15;
constexpr int kIonPrecision = 2;

// Whole numbers are written digit by digit, which gives the same text as
// "%d" and "%u" without a format to interpret: a results file has hundreds
// of thousands of them in its key names and counts. (std::to_chars would do,
// but its digit table is a unique symbol that would leave the plug-in
// exported and impossible to unload.)
template <typename Int>
char* AppendWhole(char* at, char* end, Int value) {
  char digits[24];
  int n = 0;
  const bool negative = value < 0;
  // Work in the unsigned type so that the lowest value has a magnitude too.
  using Unsigned = std::make_unsigned_t<Int>;
  Unsigned magnitude = negative ? static_cast<Unsigned>(Unsigned{0} - static_cast<Unsigned>(value))
                                : static_cast<Unsigned>(value);
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative && at < end) *at++ = '-';
  while (n > 0 && at < end) *at++ = digits[--n];
  return at;
}

// "%.*lf" of `value`, terminated; gives the end of the text. std::to_chars
// with a precision gives exactly the text printf gives in the C locale (the
// decimal expansion rounded correctly), in a fraction of its time: a results
// file holds hundreds of thousands of these. (Its floating-point forms live
// in the C++ library, so they add no unique symbol to the plug-in.)
char* AppendFixed(char* at, char* end, double value, int precision) {
  const auto [stop, error] = std::to_chars(at, end, value, std::chars_format::fixed, precision);
  if (error == std::errc{}) return stop;
  const int n = std::snprintf(at, static_cast<std::size_t>(end - at), "%.*lf", precision, value);
  return n <= 0 ? at : std::min(at + n, end - 1);
}

// `prefix` followed by the number, terminated.
template <typename Int>
void NumberedName(char* out, std::size_t size, const char* prefix, Int n) {
  const std::size_t length = std::strlen(prefix);
  std::memcpy(out, prefix, length);
  char* end = AppendWhole(out + length, out + size - 1, n);
  *end = '\0';
}

// Room at the beginning of the text for the header section: its name and
// its three keys take less than this.
constexpr std::size_t kHeaderRoom = 128;
constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

ResultsFileWriter::ResultsFileWriter(std::size_t expectedBytes) {
  text_.reserve(kHeaderRoom + expectedBytes);
  text_.assign(kHeaderRoom, ' ');
}

void ResultsFileWriter::BeginPeakSection(std::size_t n) {
  NumberedName(section_, sizeof section_, "Peak ", n);
  inHeader_ = false;
  sectionStarted_ = false;
}

void ResultsFileWriter::BeginSection(const char* name) {
  std::snprintf(section_, sizeof section_, "%s", name);
  inHeader_ = std::string_view(section_) == "Header";
  sectionStarted_ = false;
}

bool ResultsFileWriter::Key(std::string_view key, std::string_view value) {
  if (failed_) return false;
  try {
    if (platform::faults::Enter(FaultSite::QuilletResultsText, key)) {
      failed_ = true;
      return false;
    }
    std::string& into = inHeader_ ? header_ : text_;
    if (!inHeader_ && !sectionStarted_) into.append(1, '[').append(section_).append(1, ']').append(kLineEnd);
    sectionStarted_ = true;
    into.append(key).append(1, '=').append(value).append(kLineEnd);
  } catch (const std::bad_alloc&) {
    failed_ = true;
  }
  return !failed_;
}

bool ResultsFileWriter::Text(const char* key, const char* value) { return Key(key, value); }

std::string_view ResultsFileWriter::FileText() {
  const std::string_view headerLine = "[Header]\r\n";
  if (header_.empty()) return std::string_view(text_).substr(kHeaderRoom);
  const std::size_t headerSize = headerLine.size() + header_.size();
  if (headerSize > kHeaderRoom) return {};  // not a header this writer writes
  const std::size_t start = kHeaderRoom - headerSize;
  text_.replace(start, headerLine.size(), headerLine);
  text_.replace(start + headerLine.size(), header_.size(), header_);
  return std::string_view(text_).substr(start);
}

std::size_t ExpectedFileBytes(std::size_t results, std::size_t mwItems, std::size_t ions, std::size_t lcPeaks) {
  // Times of up to 10,000 minutes and areas of up to 12 digits; the section
  // line with its number.
  constexpr std::size_t kSection = 16;
  constexpr std::size_t kResultKeys = 9 + 22 + 10 + 14 + 9 + 22 + 10 + 14 + 8 + 10 + kSection;
  constexpr std::size_t kLcOnlyKeys = 9 + 9 + 10 + 22 + 10 + 14 + kSection;
  constexpr std::size_t kMwKey = 8 + 24 + 12;
  constexpr std::size_t kIonKey = 8 + 12;
  return results * kResultKeys + mwItems * kMwKey + ions * kIonKey + lcPeaks * kLcOnlyKeys + 64;
}

bool ResultsFileWriter::Number(const char* key, double value, int precision) {
  char text[kValueRoom];
  *AppendFixed(text, text + sizeof text - 1, value, precision) = '\0';
  return Text(key, text);
}

bool ResultsFileWriter::Count(const char* key, long long value) {
  char text[32];
  *AppendWhole(text, text + sizeof text - 1, value) = '\0';
  return Text(key, text);
}

bool ResultsFileWriter::MolecularWeight(std::size_t n, double molecularWeight, int lowCharge, int highCharge) {
  char key[32];
  char text[kValueRoom + 32];
  NumberedName(key, sizeof key, "MW", n);
  // "%s,%d:%d" of the weight at precision 15 and the two charges.
  char* at = AppendFixed(text, text + kValueRoom - 1, molecularWeight, kTimePrecision);
  char* const end = text + sizeof text - 1;
  *at++ = ',';
  at = AppendWhole(at, end, lowCharge);
  *at++ = ':';
  at = AppendWhole(at, end, highCharge);
  *at = '\0';
  return Text(key, text);
}

bool ResultsFileWriter::Ion(std::size_t n, double ionMass) {
  char key[32];
  NumberedName(key, sizeof key, "Ion", n);
  return Number(key, ionMass, kIonPrecision);
}

}  // namespace quillet::resultsfile
