#pragma once
// A small mzML writer for the tests' fixtures: runs of spectra and
// chromatograms written in each encoding the reader takes (32- and 64-bit
// floats; no compression, zlib, MS-Numpress linear, pic or slof, alone or
// followed by zlib), indexed or not, gzip-compressed or not, with scan times
// and time arrays in seconds or minutes. The tests spoil what they write
// (with plain text edits) to make the faulty files they need.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace mzml_test {

enum class Compression { None, Zlib, Linear, Pic, Slof, LinearZlib, PicZlib, SlofZlib };
// A parameterised test's name shows the compression by its number.
inline void PrintTo(Compression c, std::ostream* os) { *os << "compression " << static_cast<int>(c); }
enum class Precision { Float32, Float64 };
enum class TimeUnit { Seconds, Minutes };

struct ArrayStyle {
  Precision precision = Precision::Float64;
  Compression compression = Compression::None;
};

struct Spectrum {
  std::string id;  // "scan=N" (N from 1) when empty
  int msLevel = 1;
  double scanMinutes = 0;
  bool profile = false;
  std::vector<double> mz;
  std::vector<double> intensities;
  // A diode array's UV spectrum (an electromagnetic radiation spectrum, of
  // no MS level): `mz` holds its wavelengths in nm, written as a
  // wavelength array.
  bool radiation = false;
};

// The kinds of stored chromatogram the fixtures write: a pressure
// chromatogram holds a pressure array where the others hold intensities.
enum class ChromatogramKind { TotalIon, BasePeak, SelectedReaction, Absorption, Radiation, Emission, Pressure };

struct Chromatogram {
  std::string id;
  ChromatogramKind kind = ChromatogramKind::TotalIon;
  std::vector<double> minutes;
  std::vector<double> intensities;
};

struct Run {
  std::string id = "run-1";
  std::vector<Spectrum> spectra;
  std::vector<Chromatogram> chromatograms;
};

struct Style {
  bool indexed = true;
  bool gzip = false;
  ArrayStyle mz;
  ArrayStyle intensity{Precision::Float32, Compression::None};
  ArrayStyle time;
  TimeUnit scanTimeUnit = TimeUnit::Minutes;
  TimeUnit timeArrayUnit = TimeUnit::Seconds;
  // Spectra name their MS level and kind through a referenceable
  // parameter group, as some converters write them.
  bool paramGroups = false;
  std::string version = "1.1.0";
  // Base64 text broken into lines of this many characters (0: one line).
  int base64Line = 0;
};

// The document as the file holds it (gzip-compressed when asked).
std::string WriteMzml(const Run& run, const Style& style = {});
void WriteMzmlFile(const std::string& path, const Run& run, const Style& style = {});

// `count` spectra made one at a time by `make` (spectrum i from 0), each
// written to `out` as it is made, so a large file takes little memory; not
// gzip-compressed.
void StreamMzml(std::ostream& out, std::size_t count, const std::function<Spectrum(std::size_t)>& make,
                const Style& style = {}, const std::string& runId = "run-1");

// The values a reader gives back for `values` stored with `style`: the
// same, except where the encoding is lossy (32-bit floats, MS-Numpress).
std::vector<double> AsStored(const std::vector<double>& values, const ArrayStyle& style);

// Base64 of `bytes`, as the writer stores arrays.
std::string Base64(const std::string& bytes);

// `text` gzip-compressed, for a document the test spoilt after writing it.
std::string Gzipped(const std::string& text);

// --- Synthetic LC/MS runs ---------------------------------------------

struct Compound {
  double mz;
  double apexMinutes;
  double sigmaSeconds;  // of its Gaussian elution profile
  double height;        // intensity of its ion at the apex
};

struct RunShape {
  double startMinutes = 0;
  double endMinutes = 10;
  double scanSeconds = 1;
  double mzLow = 100;
  double mzHigh = 1000;
  bool profile = false;
  double profileStep = 0.01;   // m/z between profile points
  double profileWidth = 0.02;  // standard deviation of a profile peak in m/z
  double noise = 0;            // standard deviation of white intensity noise
  double baseline = 0;         // level the noise lies on
  std::uint32_t seed = 1;
};

// MS1 spectra every `scanSeconds`: a centroid spectrum holds one peak per
// compound (its intensity the elution profile at that time, plus noise) and
// `noisePeaks` small peaks of noise; a profile spectrum samples Gaussian
// m/z peaks on a grid over the compounds' neighbourhoods.
Run MakeLcmsRun(const std::vector<Compound>& compounds, const RunShape& shape, int noisePeaks = 0);

// The exact TIC of a run: the sum of each MS1 spectrum's intensities.
std::vector<double> SummedTic(const Run& run);

}  // namespace mzml_test
