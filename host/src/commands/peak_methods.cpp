// The host's methods that read a chromatogram's peaks and trace and every
// peak of a spectrum: c.PEAKTIME(i), c.PEAKAREA(i), c.PEAKHEIGHT(i),
// c.TRACEPOINTS(), c.TRACETIME(i), c.TRACEVALUE(i), s.PEAKMZ(i),
// s.PEAKABUNDANCE(i), s.PEAKCHARGELOW(i), s.PEAKCHARGEHIGH(i). Numbers count
// from 1; a spectrum's peaks are all reached, also those past the 16-bit
// numbers of the plug-in's calls. A spectrum's position is the exact one
// the host keeps beside the record's twentieths, where it keeps one.
#include <cmath>
#include <string>

#include "commands/command_context.hpp"
#include "commands/command_table.hpp"
#include "host/objects.hpp"
#include "text/number_format.hpp"

namespace host::commands {
namespace {

// Peak positions: milliseconds in a chromatogram, twentieths of m/z in a spectrum.
constexpr double kMillisecondsPerMinute = 60000.0;
constexpr double kPositionsPerMz = 20.0;

// The position argument as an index from 0, or the refusal naming the
// count ("peak 9 is outside 1 to 8") or what is missing (`none`).
bool Position(std::span<hostapi::OBJ_BASECLASS* const> args, std::size_t count, const char* item, const char* none,
              std::size_t& index, HostMethodOutcome& refusal) {
  const double n = AsNumber(args[0])->value;
  std::string wrong;
  if (n != std::floor(n)) {
    wrong = "expected a whole number, found " + FormatNumber(n);
  } else if (count == 0) {
    wrong = "there is no " + std::string(item) + " " + FormatNumber(n) + ": " + none;
  } else if (n < 1 || n > static_cast<double>(count)) {
    wrong = std::string(item) + " " + FormatNumber(n) + " is outside 1 to " + std::to_string(count);
  } else {
    index = static_cast<std::size_t>(n) - 1;
    return true;
  }
  refusal = HostMethodOutcome::Refuse("argument 1: " + wrong);
  return false;
}

template <double (*Read)(const hostapi::PeakRecord&)>
HostMethodOutcome PeakValue(CommandContext& context, hostapi::OBJ_BASECLASS* self,
                            std::span<hostapi::OBJ_BASECLASS* const> args) {
  const auto& peaks = context.processor().DataOf(self)->set().peaks;
  const char* none = self->typeId == kCgramTypeId ? "the chromatogram has no peaks" : "the spectrum has no peaks";
  std::size_t index = 0;
  HostMethodOutcome refusal;
  if (!Position(args, peaks.size(), "peak", none, index, refusal)) return refusal;
  return HostMethodOutcome::Of(Read(peaks[index]));
}

double Minutes(const hostapi::PeakRecord& r) { return hostapi::PeakPosition(r) / kMillisecondsPerMinute; }
double Area(const hostapi::PeakRecord& r) { return hostapi::PeakArea(r); }
double Abundance(const hostapi::PeakRecord& r) { return hostapi::PeakAbundance(r); }

// A spectrum's peak: its exact position (m/z, or a neutral mass) and the
// charge states it was seen in, from the detail the host keeps; a spectrum
// without details (made before they were kept) gives its record's
// twentieths and no charges.
double ExactPosition(const DataSet& set, std::size_t i) {
  return i < set.spectrumPeaks.size() ? set.spectrumPeaks[i].position
                                      : hostapi::PeakPosition(set.peaks[i]) / kPositionsPerMz;
}
double ChargeLow(const DataSet& set, std::size_t i) {
  return i < set.spectrumPeaks.size() ? set.spectrumPeaks[i].chargeLow : 0;
}
double ChargeHigh(const DataSet& set, std::size_t i) {
  return i < set.spectrumPeaks.size() ? set.spectrumPeaks[i].chargeHigh : 0;
}

template <double (*Read)(const DataSet&, std::size_t)>
HostMethodOutcome SpectrumPeakValue(CommandContext& context, hostapi::OBJ_BASECLASS* self,
                                    std::span<hostapi::OBJ_BASECLASS* const> args) {
  const DataSet& set = context.processor().DataOf(self)->set();
  std::size_t index = 0;
  HostMethodOutcome refusal;
  if (!Position(args, set.peaks.size(), "peak", "the spectrum has no peaks", index, refusal)) return refusal;
  return HostMethodOutcome::Of(Read(set, index));
}

HostMethodOutcome TracePoints(CommandContext& context, hostapi::OBJ_BASECLASS* self,
                              std::span<hostapi::OBJ_BASECLASS* const>) {
  const auto& trace = context.processor().DataOf(self)->set().trace;
  return HostMethodOutcome::Of(trace ? static_cast<double>(trace->times.size()) : 0);
}

template <bool kTimes>
HostMethodOutcome TraceValue(CommandContext& context, hostapi::OBJ_BASECLASS* self,
                             std::span<hostapi::OBJ_BASECLASS* const> args) {
  const auto& trace = context.processor().DataOf(self)->set().trace;
  const std::size_t count = trace ? trace->times.size() : 0;
  std::size_t index = 0;
  HostMethodOutcome refusal;
  if (!Position(args, count, "point", "the chromatogram has no trace", index, refusal)) return refusal;
  return HostMethodOutcome::Of(kTimes ? trace->times[index] : trace->intensities[index]);
}

}  // namespace

void RegisterPeakMethods(HostCallTable& table) {
  const ParamDecl peak = NumberParam("peak number");
  const ParamDecl point = NumberParam("point number");
  table.AddMethod({"PEAKTIME", kCgramTypeId, {peak}, &PeakValue<&Minutes>, "retention time of a peak, in minutes"});
  table.AddMethod({"PEAKAREA", kCgramTypeId, {peak}, &PeakValue<&Area>, "area of a peak"});
  table.AddMethod({"PEAKHEIGHT", kCgramTypeId, {peak}, &PeakValue<&Abundance>, "abundance (height) of a peak"});
  table.AddMethod({"TRACEPOINTS", kCgramTypeId, {}, &TracePoints, "number of trace points (0 without a trace)"});
  table.AddMethod({"TRACETIME", kCgramTypeId, {point}, &TraceValue<true>, "time of a trace point, in minutes"});
  table.AddMethod({"TRACEVALUE", kCgramTypeId, {point}, &TraceValue<false>, "intensity of a trace point"});
  table.AddMethod({"PEAKMZ",
                   kMsTypeId,
                   {peak},
                   &SpectrumPeakValue<&ExactPosition>,
                   "exact m/z of a peak (a neutral mass in Da after DECONVOLVE)"});
  table.AddMethod({"PEAKABUNDANCE", kMsTypeId, {peak}, &PeakValue<&Abundance>, "abundance of a peak"});
  table.AddMethod({"PEAKCHARGELOW",
                   kMsTypeId,
                   {peak},
                   &SpectrumPeakValue<&ChargeLow>,
                   "lowest charge state a deconvoluted mass was seen in (0 for an m/z)"});
  table.AddMethod({"PEAKCHARGEHIGH",
                   kMsTypeId,
                   {peak},
                   &SpectrumPeakValue<&ChargeHigh>,
                   "highest charge state a deconvoluted mass was seen in (0 for an m/z)"});
}

}  // namespace host::commands
