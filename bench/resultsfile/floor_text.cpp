/*
 * Makes plain arrays of results and LC peaks from formulas, merges them by time into numbered
 * "Peak" sections, and puts the finished text on disk by rename. The merge walks both lists once
 * with two cursors, so each must be in ascending time. The section count is known only after the
 * merge, so the header is formatted last into its own string and the writer joins the two pieces
 * with one gathered write.
 */
#include "floor_text.hpp"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace bench::resultsfile {

double Mw(int i, int k) { return 400.0 + 97.3 * k + i * 0.001; }
double Ion(int i, int k) { return 150.0 + 61.7 * k + i * 0.0001; }

double ResultTime(int i) { return i * 0.01; }
double MsArea(int i) { return 500.0 + i * 0.7; }
// Rounding to whole milliseconds drops the floating-point error of the product: k = 3 gives 1440
// ms, then 0.024 minutes.
double LcTime(int k) { return static_cast<double>(std::lround(k * 0.008 * 60000.0)) / 60000.0; }
double LcArea(int k) { return 1000.0 + k * 1.3; }

Values MadeValues(int results, int lcPeaks) {
  Values v;
  for (int i = 1; i <= results; ++i) v.resultTimes.push_back(ResultTime(i));
  // A chromatogram holds at most 65,535 peaks.
  for (int i = 1; i <= results && i <= 65535; ++i) v.msAreas.push_back(MsArea(i));
  for (int k = 1; k <= lcPeaks; ++k) v.lc.push_back({LcTime(k), LcArea(k)});
  return v;
}

namespace {

// Wrapper types pick the Appender overload and let a precision travel with its number.
struct Whole {
  long long n;
};
struct Fixed {  // "%.*lf"
  double x;
  int precision;
};

// Appends text and numbers to the file's text: every number made with
// std::to_chars, or with snprintf when `toChars` is false (the same text).
class Appender {
 public:
  Appender(std::string& out, bool toChars) : out_(out), toChars_(toChars) {}
  Appender& operator<<(std::string_view text) {
    out_.append(text);
    return *this;
  }
  Appender& operator<<(Whole w) {
    char digits[24];
    if (toChars_) return *this << std::string_view(digits, std::to_chars(digits, digits + sizeof digits, w.n).ptr);
    const int length = std::snprintf(digits, sizeof digits, "%lld", w.n);
    return *this << std::string_view(digits, static_cast<std::size_t>(length));
  }
  Appender& operator<<(Fixed f) {
    // Room for the largest double: 309 digits before the point, plus sign, point and the 15
    // decimals used here.
    char digits[400];
    if (toChars_) {
      const auto end = std::to_chars(digits, digits + sizeof digits, f.x, std::chars_format::fixed, f.precision).ptr;
      return *this << std::string_view(digits, end);
    }
    const int length = std::snprintf(digits, sizeof digits, "%.*lf", f.precision, f.x);
    return *this << std::string_view(digits, static_cast<std::size_t>(length));
  }

 private:
  std::string& out_;
  bool toChars_;
};

}  // namespace

FloorText FormatFloor(const Values& v, bool toChars) {
  FloorText file;
  // An estimate that saves regrowth; the string still grows past it if needed.
  file.sections.reserve(v.resultTimes.size() * 600);
  Appender out(file.sections, toChars);
  long long n = 0;
  auto lcValues = [&](const Peak& p) {
    out << "LCTime=" << Fixed{p.minutes, 15} << "\r\nLCArea=" << Fixed{p.area, 0} << "\r\n";
  };
  auto lcOnly = [&](const Peak& p) {
    out << "[Peak " << Whole{++n} << "]\r\nMSTime=\r\nMSArea=\r\n";
    lcValues(p);
  };
  std::size_t j = 0;
  for (std::size_t i = 0; i < v.resultTimes.size(); ++i) {
    const double rt = v.resultTimes[i];
    const Peak* match = nullptr;
    // LC peaks too early for this result get sections of their own, and the first within tolerance
    // is used up by it. At rt 0.02, the peak at 0.016 is written alone, while 0.024 ends the loop
    // and waits for the next result.
    while (j < v.lc.size()) {
      if (std::fabs(v.lc[j].minutes - rt) <= kTolerance) {
        match = &v.lc[j++];
        break;
      }
      if (v.lc[j].minutes >= rt) break;
      lcOnly(v.lc[j++]);
    }
    out << "[Peak " << Whole{++n} << "]\r\nMSTime=" << Fixed{rt, 15} << "\r\nMSArea=";
    // Results beyond the last MS peak keep an empty MSArea.
    if (i < v.msAreas.size()) out << Fixed{v.msAreas[i], 0};
    out << "\r\n";
    if (match != nullptr) {
      lcValues(*match);
    } else {
      out << "LCTime=\r\nLCArea=\r\n";
    }
    out << "NumMW=" << Whole{kItems} << "\r\n";
    for (int k = kItems - 1, m = 1; k >= 0; --k, ++m) {  // the list is in descending weight
      out << "MW" << Whole{m} << "=" << Fixed{Mw(static_cast<int>(i), k), 15} << "," << Whole{k} << ":"
          << Whole{k + 2} << "\r\n";
    }
    out << "NumIons=" << Whole{kItems} << "\r\n";
    for (int k = kItems - 1, m = 1; k >= 0; --k, ++m) {
      out << "Ion" << Whole{m} << "=" << Fixed{Ion(static_cast<int>(i), k), 2} << "\r\n";
    }
  }
  // LC peaks later than the last result still need their sections, before n goes into the header.
  for (; j < v.lc.size(); ++j) lcOnly(v.lc[j]);
  Appender header(file.header, toChars);
  header << "[Header]\r\nVersion=1\r\nReportFormat=2\r\nNumPeaks=" << Whole{n} << "\r\n";
  return file;
}

bool WriteFloorFile(const std::string& path, const FloorText& text, bool lasting) {
  const auto slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string temporary = path + ".floor-tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  // Returns without unlinking, since with O_EXCL the existing file may belong to another writer.
  if (fd < 0) return false;
  iovec pieces[2] = {{const_cast<char*>(text.header.data()), text.header.size()},
                     {const_cast<char*>(text.sections.data()), text.sections.size()}};
  const std::size_t size = text.header.size() + text.sections.size();
  // A short write counts as failure.
  bool ok = ::writev(fd, pieces, 2) == static_cast<ssize_t>(size);
  if (lasting) ok = ::fsync(fd) == 0 && ok;
  // The call stands before `&& ok` so that the descriptor is closed even after an earlier failure;
  // the rename below is the reverse and runs only if all went well.
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename itself lasts only once the folder is flushed; a failure here returns false with the
  // new file already in place.
  if (lasting) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    ok = ::fsync(dir) == 0;
    ::close(dir);
  }
  return ok;
}

}  // namespace bench::resultsfile
