/*
 * Describes a run file in a few lines of text: a heading, the spectra group by group, the stored
 * chromatograms and any notes. ShowRun gets the description and picks the output stream and exit
 * status, and PrintRunSummary lays it out with the help of the small formatters. The name, run id,
 * chromatogram ids and notes pass through ShownText before they are printed.
 */
#include "run_info.hpp"

#include <charconv>
#include <string_view>
#include <variant>

#include "host/macro/run_macro.hpp"
#include "platform/shown_text.hpp"
#include "runs/run_sources.hpp"

namespace quillet_host {
namespace {

namespace runs = host::runs;

// A measured value as a person reads it: at most six significant digits.
std::string Shown(double value) {
  // 1234.5678 gives "1234.57", and 1234567 gives "1.23457e+06", since the general format turns to
  // an exponent when six digits cannot hold the whole part.
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
  return ec == std::errc() ? std::string(text, end) : std::string("?");
}

// Zero takes the plural, as in "0 spectra".
std::string Count(std::size_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// "profile", "centroid", or how many of each.
std::string Forms(const runs::SpectraSummary& s) {
  if (s.profile == s.count) return "profile";
  if (s.centroid == s.count) return "centroid";
  if (s.unstated == s.count) return "neither profile nor centroid said (read as centroid)";
  std::string forms;
  // Kinds with no spectra are left out: 10 profile and 2 unstated give "10 profile, 2 neither
  // said".
  const auto add = [&](std::size_t n, const char* what) {
    if (n > 0) forms += (forms.empty() ? "" : ", ") + std::to_string(n) + " " + what;
  };
  add(s.profile, "profile");
  add(s.centroid, "centroid");
  add(s.unstated, "neither said");
  return forms;
}

std::string SpectraLine(const runs::SpectraSummary& s) {
  std::string line = "  " + s.what + ": " + Count(s.count, "spectrum", "spectra");
  // Equal first and last times are told as one moment, not as a range; an untimed group says
  // nothing of time.
  if (s.timed && s.firstMinutes == s.lastMinutes) line += ", at " + Shown(s.firstMinutes) + " min";
  if (s.timed && s.firstMinutes != s.lastMinutes) {
    line += ", " + Shown(s.firstMinutes) + " to " + Shown(s.lastMinutes) + " min";
  }
  if (!s.anyPoints) return line + ", no points";
  // Wavelength spectra use the same lowest and highest fields, but in nm and without the profile
  // or centroid form.
  if (s.wavelengths) return line + ", " + Shown(s.lowestMz) + " to " + Shown(s.highestMz) + " nm";
  return line + ", m/z " + Shown(s.lowestMz) + " to " + Shown(s.highestMz) + ", " + Forms(s);
}

}  // namespace

void PrintRunSummary(const std::string& name, const runs::RunSummary& summary, std::ostream& out) {
  out << platform::ShownText(name) << ": " << summary.format;
  if (!summary.runId.empty()) out << ", run '" << platform::ShownText(summary.runId) << "'";
  out << '\n';
  // The total is the sum of the groups' counts; untimedSpectra is told beside it and not added.
  std::size_t spectra = 0;
  for (const runs::SpectraSummary& s : summary.spectra) spectra += s.count;
  out << "spectra: " << spectra;
  if (summary.untimedSpectra > 0) {
    out << " (" << Count(summary.untimedSpectra, "has", "have") << " no scan start time and "
        << (summary.untimedSpectra == 1 ? "is" : "are") << " passed over)";
  }
  out << '\n';
  for (const runs::SpectraSummary& s : summary.spectra) out << SpectraLine(s) << '\n';
  out << "stored chromatograms: " << summary.chromatograms.size() << '\n';
  for (std::size_t i = 0; i < summary.chromatograms.size(); ++i) {
    const runs::StoredChromatogramSummary& c = summary.chromatograms[i];
    // The id whole, as LOADCGRAM's "id=..." takes it.
    out << "  #" << i + 1 << " '" << platform::ShownText(c.id) << "': " << c.kind << ", "
        << Count(c.points, "point", "points") << '\n';
  }
  for (const std::string& note : summary.notes) out << "note: " << platform::ShownText(note) << '\n';
}

int ShowRun(const std::string& file, std::ostream& out, std::ostream& err) {
  auto described = runs::DescribeRunFile(file, file);
  // The string alternative is the failure reason; in that case nothing is written to `out`.
  if (auto* reason = std::get_if<std::string>(&described)) {
    err << "quillet-host: " << platform::ShownText(*reason) << '\n';
    return host::macro::kExitUnusable;
  }
  PrintRunSummary(file, std::get<runs::RunSummary>(described), out);
  return host::macro::kExitOk;
}

}  // namespace quillet_host
