// DECONVOLVE s, m [, massLow [, massHigh [, chargeHigh]]]: the neutral
// masses of spectrum s's peaks, as a spectrum of masses in m. Its optional
// arguments, their checks and its help are the deconvolution's parameters
// (spectra/deconvolution_parameters.hpp), in their order.
#include <string>
#include <vector>

#include "commands/command_context.hpp"
#include "commands/command_table.hpp"
#include "commands/object_variable.hpp"
#include "host/objects.hpp"
#include "spectra/charge_deconvolution.hpp"
#include "text/number_format.hpp"

namespace host::commands {
namespace {

using spectra::DeconvolutionParameter;

// "the highest charge must be a whole number from 1 to 500"
std::string Expected(const DeconvolutionParameter& p) {
  const std::string unit = *p.unit != '\0' ? std::string(" ") + p.unit : "";
  // For limits 1 and 500 and an empty unit this gives "1 to 500"; a unit follows the upper limit
  // only.
  const std::string range = ShownNumber(p.least) + " to " + ShownNumber(p.most) + unit;
  return "the " + std::string(p.name) + " must be " + (p.whole ? "a whole number from " : "from ") + range;
}

// The settings the call's arguments give, or the refusal of one.
std::string ReadSettings(std::span<hostapi::OBJ_BASECLASS* const> args, spectra::DeconvolutionSettings& settings) {
  const auto parameters = spectra::DeconvolutionParameters();
  // The spectrum and the variable are args[0] and args[1], so parameter i sits at args[2 + i], the
  // order in which Params declares them.
  for (std::size_t i = 0; i < spectra::kDeconvolveArguments; ++i) {
    // An argument left out arrives as null and leaves the value `settings` started with.
    if (args[2 + i] == nullptr) continue;
    const double value = AsNumber(args[2 + i])->value;
    if (!spectra::Takes(parameters[i], value)) return Expected(parameters[i]);
    parameters[i].set(settings, value);
  }
  // Compared only after the loop, since either limit may still be at its default. Equal limits are
  // refused too, and so is a NaN, for which the comparison is false.
  if (!(settings.massHigh > settings.massLow)) {
    return "the highest mass (" + FormatNumber(settings.massHigh) + " Da) must lie above the lowest (" +
           FormatNumber(settings.massLow) + " Da)";
  }
  return {};
}

// Every refusal comes before the result is stored, so a refused call leaves the macro's variable
// as it was.
HostOutcome Deconvolve(CommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args) {
  const std::string_view variable = *TextOf(args[1]);
  if (auto refusal = CheckObjectVariable(variable, "a spectrum"); !refusal.empty()) return HostOutcome::Refuse(refusal);
  spectra::DeconvolutionSettings settings;
  if (auto refusal = ReadSettings(args, settings); !refusal.empty()) return HostOutcome::Refuse(refusal);
  const DataSet& spectrum = context.processor().DataOf(args[0])->set();
  if (spectrum.axis == SpectrumAxis::NeutralMass) {
    return HostOutcome::Refuse("the spectrum holds neutral masses already: it is a deconvoluted spectrum");
  }
  std::vector<double> mz, abundance;
  mz.reserve(spectrum.peaks.size());
  abundance.reserve(spectrum.peaks.size());
  for (std::size_t i = 0; i < spectrum.peaks.size(); ++i) {
    // The separately kept position is preferred; a peak beyond the end of that list falls back to
    // its packed position, held in twentieths, so 10010 becomes 500.5.
    mz.push_back(i < spectrum.spectrumPeaks.size() ? spectrum.spectrumPeaks[i].position
                                                   : hostapi::PeakPosition(spectrum.peaks[i]) / 20.0);
    abundance.push_back(hostapi::PeakAbundance(spectrum.peaks[i]));
  }
  DataSet masses;
  for (const spectra::NeutralMass& m : spectra::DeconvolveCharges(mz, abundance, settings)) {
    // Both lists grow together, so entry i of each describes the same mass; spectrumPeaks also
    // carries the range of charges it was found with.
    masses.peaks.push_back(SpectrumPeak(m.mass, m.abundance));
    masses.spectrumPeaks.push_back({m.mass, m.chargeLow, m.chargeHigh});
  }
  // This mark is what makes a second DECONVOLVE of the result refuse above, instead of reading
  // masses as m/z.
  masses.axis = SpectrumAxis::NeutralMass;
  masses.description = spectrum.description;
  return StoreInVariable(context, variable, context.processor().MakeSpectrum(std::move(masses)));
}

// The declared order is what Deconvolve and ReadSettings index by: spectrum, variable, then the
// optional numbers, where false marks an argument that may be left out.
std::vector<ParamDecl> Params() {
  std::vector<ParamDecl> params = {ObjectParam(kMsTypeId, "spectrum"), VariableParam("variable")};
  const auto parameters = spectra::DeconvolutionParameters();
  for (std::size_t i = 0; i < spectra::kDeconvolveArguments; ++i)
    params.push_back(NumberParam(parameters[i].argument, false));
  return params;
}

// "...: massLow in Da (0), massHigh in Da (200000), chargeHigh (100)"
std::string Summary() {
  std::string summary =
      "the neutral masses of a spectrum's peaks (charge-state deconvolution) as a spectrum of masses: ";
  const auto parameters = spectra::DeconvolutionParameters();
  // Walks the same parameters in the same order as Params, so the help names exactly the optional
  // arguments the command accepts.
  for (std::size_t i = 0; i < spectra::kDeconvolveArguments; ++i) {
    const DeconvolutionParameter& p = parameters[i];
    summary += i == 0 ? "" : ", ";
    summary += std::string(p.argument) + (*p.unit != '\0' ? " in " + std::string(p.unit) : "");
    summary += " (" + ShownNumber(p.byDefault) + ")";
  }
  return summary;
}

}  // namespace

void RegisterDeconvolve(HostCallTable& table) { table.AddCommand({"DECONVOLVE", Params(), &Deconvolve, Summary()}); }

}  // namespace host::commands
