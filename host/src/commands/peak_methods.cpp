// The host's methods that read a chromatogram's peaks and trace and every
// peak of a spectrum: c.PEAKTIME(i), c.PEAKAREA(i), c.PEAKHEIGHT(i),
// the figures of an integrated peak (c.PEAKSTART(i) ... c.PEAKTYPE$(i),
// docs/integration.md), c.TRACEPOINTS(), c.TRACETIME(i), c.TRACEVALUE(i),
// s.PEAKMZ(i), s.PEAKABUNDANCE(i), s.PEAKCHARGELOW(i), s.PEAKCHARGEHIGH(i).
// Numbers count from 1; a spectrum's peaks are all reached, also those
// past the 16-bit numbers of the plug-in's calls. A spectrum's position is
// the exact one the host keeps beside the record's twentieths, where it
// keeps one.
#include <cmath>
#include <string>

#include "commands/command_context.hpp"
#include "commands/command_table.hpp"
#include "commands/item_number.hpp"
#include "host/objects.hpp"
#include "integration/chromatogram_integration.hpp"
#include "text/number_format.hpp"

namespace host::commands {
namespace {

// Peak positions: milliseconds in a chromatogram, twentieths of m/z in a spectrum.
constexpr double kMillisecondsPerMinute = 60000.0;
constexpr double kPositionsPerMz = 20.0;

// The position argument as an index from 0, or the refusal.
bool Position(std::span<hostapi::OBJ_BASECLASS* const> args, std::size_t count, const char* item, const char* none,
              std::size_t& index, HostMethodOutcome& refusal) {
  std::string wrong;
  if (ItemIndex(AsNumber(args[0])->value, count, item, none, index, wrong)) return true;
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

// A figure of an integrated peak, from what the chromatogram keeps of it
// (its extent) and, for the resolution, of the peak before it.
using FigureOf = double (*)(const std::vector<PeakExtent>& extents, std::size_t index);

bool Extent(CommandContext& context, hostapi::OBJ_BASECLASS* self, std::span<hostapi::OBJ_BASECLASS* const> args,
            std::size_t& index, HostMethodOutcome& refusal) {
  const DataSet& set = context.processor().DataOf(self)->set();
  if (!Position(args, set.peaks.size(), "peak", "the chromatogram has no peaks", index, refusal)) return false;
  if (set.extents.size() != set.peaks.size()) {
    refusal = HostMethodOutcome::Refuse(
        "the chromatogram's peaks were not integrated from a trace, so they have no "
        "boundaries or figures");
    return false;
  }
  return true;
}

template <FigureOf Read>
HostMethodOutcome PeakFigure(CommandContext& context, hostapi::OBJ_BASECLASS* self,
                             std::span<hostapi::OBJ_BASECLASS* const> args) {
  std::size_t index = 0;
  HostMethodOutcome refusal;
  if (!Extent(context, self, args, index, refusal)) return refusal;
  return HostMethodOutcome::Of(Read(context.processor().DataOf(self)->set().extents, index));
}

HostMethodOutcome PeakType(CommandContext& context, hostapi::OBJ_BASECLASS* self,
                           std::span<hostapi::OBJ_BASECLASS* const> args) {
  std::size_t index = 0;
  HostMethodOutcome refusal;
  if (!Extent(context, self, args, index, refusal)) return refusal;
  return HostMethodOutcome::OfText(context.processor().DataOf(self)->set().extents[index].figures.type);
}

double Start(const std::vector<PeakExtent>& e, std::size_t i) { return e[i].startMinutes; }
double End(const std::vector<PeakExtent>& e, std::size_t i) { return e[i].endMinutes; }
double Top(const std::vector<PeakExtent>& e, std::size_t i) { return e[i].figures.top; }
double Width(const std::vector<PeakExtent>& e, std::size_t i) { return e[i].figures.widthMinutes; }
double Tailing(const std::vector<PeakExtent>& e, std::size_t i) { return e[i].figures.tailing; }
double Asymmetry(const std::vector<PeakExtent>& e, std::size_t i) { return e[i].figures.asymmetry; }
double SignalToNoise(const std::vector<PeakExtent>& e, std::size_t i) { return e[i].figures.signalToNoise; }
double Plates(const std::vector<PeakExtent>& e, std::size_t i) {
  return integration::PlateCount(e[i].figures.apexMinutes, e[i].figures.widthMinutes);
}
double ResolutionToPrevious(const std::vector<PeakExtent>& e, std::size_t i) {
  if (i == 0) return 0;
  const PeakFigures& a = e[i - 1].figures;
  const PeakFigures& b = e[i].figures;
  return integration::Resolution(a.apexMinutes, a.widthMinutes, b.apexMinutes, b.widthMinutes);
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
  table.AddMethod({"PEAKSTART", kCgramTypeId, {peak}, &PeakFigure<&Start>, "start of a peak, in minutes"});
  table.AddMethod({"PEAKEND", kCgramTypeId, {peak}, &PeakFigure<&End>, "end of a peak, in minutes"});
  table.AddMethod({"PEAKTOP",
                   kCgramTypeId,
                   {peak},
                   &PeakFigure<&Top>,
                   "the trace's value at a peak's apex (its baseline there and its height)"});
  table.AddMethod(
      {"PEAKWIDTH", kCgramTypeId, {peak}, &PeakFigure<&Width>, "full width of a peak at half height, in minutes"});
  table.AddMethod(
      {"PEAKTAILING", kCgramTypeId, {peak}, &PeakFigure<&Tailing>, "USP tailing factor of a peak, W0.05 / 2f"});
  table.AddMethod({"PEAKASYMMETRY",
                   kCgramTypeId,
                   {peak},
                   &PeakFigure<&Asymmetry>,
                   "asymmetry factor of a peak, b/a at 10 % height"});
  table.AddMethod(
      {"PEAKPLATES", kCgramTypeId, {peak}, &PeakFigure<&Plates>, "plate count of a peak, 5.54 (tR / W0.5)^2"});
  table.AddMethod(
      {"PEAKRESOLUTION",
       kCgramTypeId,
       {peak},
       &PeakFigure<&ResolutionToPrevious>,
       "USP resolution of a peak from the one before, 1.18 (t2 - t1) / (W0.5,1 + W0.5,2); 0 for the first"});
  table.AddMethod({"PEAKSN", kCgramTypeId, {peak}, &PeakFigure<&SignalToNoise>, "signal-to-noise of a peak, 2H/h"});
  table.AddMethod({"PEAKTYPE$",
                   kCgramTypeId,
                   {peak},
                   &PeakType,
                   "baseline code of a peak: BB, BV, VB, VV, or T for a skimmed rider"});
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
