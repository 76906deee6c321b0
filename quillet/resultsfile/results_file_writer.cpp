#include "resultsfile/results_file_writer.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <new>
#include <system_error>
#include <type_traits>

#include "platform/faults.hpp"
#include "server/fault_sites.hpp"

namespace quillet::resultsfile {
namespace {
// Room for any "%.*lf" of a double at precision 15 (up to 309 digits before
// the point) and the charges after it.
constexpr std::size_t kValueRoom = 400;
// Room for a whole number of up to 64 bits with its sign.
constexpr std::size_t kWholeRoom = 24;
constexpr int kTimePrecision = 15;
constexpr int kIonPrecision = 2;
constexpr std::string_view kLineEnd = "\r\n";

// Whole numbers are written digit by digit, which gives the same text as
// "%d" and "%u" without a format to interpret: a results file has hundreds
// of thousands of them in its key names and counts. (std::to_chars would do,
// but its digit table is a unique symbol that would leave the plug-in
// exported and impossible to unload.) `at` has room for kWholeRoom bytes.
template <typename Int>
char* AppendWhole(char* at, Int value) {
  using Unsigned = std::make_unsigned_t<Int>;
  Unsigned magnitude = static_cast<Unsigned>(value);
  if constexpr (std::is_signed_v<Int>) {
    if (value < 0) {
      *at++ = '-';
      // In the unsigned type, so that the lowest value has a magnitude too.
      magnitude = static_cast<Unsigned>(Unsigned{0} - magnitude);
    }
  }
  std::size_t digits = 1;
  for (Unsigned rest = magnitude; rest >= 10; rest /= 10) ++digits;
  char* const end = at + digits;
  char* digit = end;
  do {
    *--digit = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  return end;
}

// "%.*lf" of `value` at `at`, which has room for kValueRoom bytes; gives the
// end of the text. std::to_chars with a precision gives exactly the text
// printf gives in the C locale (the decimal expansion rounded correctly),
// in a fraction of its time: a results file holds hundreds of thousands of
// these. (Its floating-point forms live in the C++ library, so they add no
// unique symbol to the plug-in.)
char* AppendFixed(char* at, double value, int precision) {
  const auto [stop, error] = std::to_chars(at, at + kValueRoom, value, std::chars_format::fixed, precision);
  if (error == std::errc{}) return stop;
  const int n = std::snprintf(at, kValueRoom, "%.*lf", precision, value);
  return n <= 0 ? at : at + std::min<std::size_t>(static_cast<std::size_t>(n), kValueRoom - 1);
}

char* Copy(char* at, std::string_view text) {
  if (!text.empty()) std::memcpy(at, text.data(), text.size());  // an empty value may have no data at all
  return at + text.size();
}

// Room at the beginning of the text for the header section: its name and
// its three keys take less than this.
constexpr std::size_t kHeaderRoom = 128;
// The longest key name (a prefix and a number) and a section's line.
constexpr std::size_t kLongestName = 16 + kWholeRoom;
constexpr std::size_t kSectionLine = sizeof "[Peak ]\r\n" + kWholeRoom;
// The most one key asks for before it is written (its section's line, its
// name, the longest value: a molecular weight with its charges), kept
// beyond the expected text, so that a text within its expected size does
// not grow for its last keys.
constexpr std::size_t kLargestKey =
    kSectionLine + kLongestName + 1 + kValueRoom + 2 * kWholeRoom + 2 + kLineEnd.size();
constexpr std::string_view kHeaderLine = "[Header]\r\n";

}  // namespace

ResultsFileWriter::ResultsFileWriter(std::size_t expectedBytes)
    : header_(kHeaderRoom), text_(kHeaderRoom + expectedBytes + kLargestKey) {
  text_.EndAt(text_.data() + kHeaderRoom);
}

void ResultsFileWriter::BeginPeakSection(std::size_t n) {
  into_ = &text_;
  section_ = n;
  sectionStarted_ = false;
}

void ResultsFileWriter::BeginHeader() {
  into_ = &header_;
  sectionStarted_ = true;
}

char* ResultsFileWriter::BeginKey(std::string_view key, std::size_t valueRoom) {
  if (failed_) return nullptr;
  try {
    if (platform::faults::Enter(FaultSite::QuilletResultsText, key)) {
      failed_ = true;
      return nullptr;
    }
    char* at = into_->Room(kSectionLine + key.size() + 1 + valueRoom + kLineEnd.size());
    if (!sectionStarted_) {
      at = Copy(at, "[Peak ");
      at = AppendWhole(at, section_);
      at = Copy(at, "]\r\n");
      sectionStarted_ = true;
    }
    at = Copy(at, key);
    *at++ = '=';
    return at;
  } catch (const std::bad_alloc&) {
    failed_ = true;
    return nullptr;
  }
}

char* ResultsFileWriter::BeginNumberedKey(std::string_view prefix, std::size_t n, std::size_t valueRoom) {
  char name[kLongestName];
  char* end = AppendWhole(Copy(name, prefix), n);
  return BeginKey(std::string_view(name, static_cast<std::size_t>(end - name)), valueRoom);
}

bool ResultsFileWriter::EndKey(char* end) {
  into_->EndAt(Copy(end, kLineEnd));
  return true;
}

bool ResultsFileWriter::Text(std::string_view key, std::string_view value) {
  char* at = BeginKey(key, value.size());
  return at != nullptr && EndKey(Copy(at, value));
}

bool ResultsFileWriter::Number(std::string_view key, double value, int precision) {
  char* at = BeginKey(key, kValueRoom);
  return at != nullptr && EndKey(AppendFixed(at, value, precision));
}

bool ResultsFileWriter::Count(std::string_view key, long long value) {
  char* at = BeginKey(key, kWholeRoom);
  return at != nullptr && EndKey(AppendWhole(at, value));
}

bool ResultsFileWriter::MolecularWeight(std::size_t n, double molecularWeight, int lowCharge, int highCharge) {
  // "%s,%d:%d" of the weight at precision 15 and the two charges.
  char* at = BeginNumberedKey("MW", n, kValueRoom + 2 * kWholeRoom + 2);
  if (at == nullptr) return false;
  at = AppendFixed(at, molecularWeight, kTimePrecision);
  *at++ = ',';
  at = AppendWhole(at, lowCharge);
  *at++ = ':';
  return EndKey(AppendWhole(at, highCharge));
}

bool ResultsFileWriter::Ion(std::size_t n, double ionMass) {
  char* at = BeginNumberedKey("Ion", n, kValueRoom);
  return at != nullptr && EndKey(AppendFixed(at, ionMass, kIonPrecision));
}

std::string_view ResultsFileWriter::FileText() {
  if (header_.size() == 0) return std::string_view(text_.data() + kHeaderRoom, text_.size() - kHeaderRoom);
  const std::size_t headerSize = kHeaderLine.size() + header_.size();
  if (headerSize > kHeaderRoom) return {};  // not a header this writer writes
  char* const start = text_.data() + kHeaderRoom - headerSize;
  std::memcpy(Copy(start, kHeaderLine), header_.data(), header_.size());
  return std::string_view(start, text_.size() - kHeaderRoom + headerSize);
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

}  // namespace quillet::resultsfile
