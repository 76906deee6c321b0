#pragma once
// The floor of the results-file benchmarks: the text LCMS_WRITERESULTS
// writes for the benchmarks' results, formatted straight into one buffer
// from plain arrays, and its writing as the command makes a file last.
#include <string>
#include <vector>

namespace bench::resultsfile {

// Each result carries 3 MW items and 3 ions, made from its position and
// the item's number by these formulas (a macro computes the same ones).
constexpr int kItems = 3;
constexpr double kTolerance = 0.002;
double Mw(int i, int k);   // i from 0; k from 0
double Ion(int i, int k);

struct Peak {
  double minutes;
  double area;
};

// The values the command reads, as plain arrays.
struct Values {
  std::vector<double> resultTimes;
  std::vector<double> msAreas;  // of the MS chromatogram's peaks
  std::vector<Peak> lc;         // the LC chromatogram (comparison and reported)
};

// The benchmarks' run: result i (from 1) at i x 0.01 minutes on an MS
// chromatogram whose peak i is at the same time with the area 500 + 0.7 i,
// and LC peaks k at k x 0.008 minutes (whole milliseconds, as a chromatogram
// keeps them) with the area 1000 + 1.3 k.
double ResultTime(int i);
double MsArea(int i);
double LcTime(int k);
double LcArea(int k);
Values MadeValues(int results, int lcPeaks);

// The file's text: the "Header" section, whose section count is known only
// at the end, and the "Peak" sections formatted straight into one buffer
// after it (no copy of the sections to put the header in front).
struct FloorText {
  std::string header;
  std::string sections;
  std::string Whole() const { return header + sections; }
};

// "%.*lf" made with std::to_chars, or with snprintf when `toChars` is false
// (the same text).
FloorText FormatFloor(const Values& v, bool toChars);

// Writes the text with one writev into a temporary file beside `path` made
// with O_EXCL and renames it over `path`; `lasting` flushes the file before
// the rename and the folder after it, as the command does. False on any
// failure.
bool WriteFloorFile(const std::string& path, const FloorText& text, bool lasting);

}  // namespace bench::resultsfile
