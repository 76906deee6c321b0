// LOADXIC var, "run.mzML", mz [, tolerance]: a run's extracted-ion
// chromatogram, integrated into peaks.
// LOADXIC names$, "run.mzML", mzs [, tolerance]: one for each m/z of the
// ARRAY mzs, into the variable of the same place in the text array names$,
// all made in one read of the run.
#include <string>
#include <unordered_set>
#include <vector>

#include "commands/load_into_variable.hpp"
#include "commands/object_variable.hpp"
#include "host/names.hpp"
#include "host/objects.hpp"
#include "host/text_names.hpp"
#include "text/shown_field.hpp"

namespace host::commands {
namespace {

constexpr double kDefaultTolerance = 0.01;
// The most targets one list may hold.
constexpr std::size_t kMostTargets = 10000;

std::string CheckWindow(double mz, double tolerance) {
  if (!(mz > 0)) return "the m/z must be above 0";
  if (!(tolerance > 0)) return "the tolerance must be above 0";
  return {};
}

runs::Loaded FirstOf(std::variant<std::vector<runs::LoadedSet>, std::string> read) {
  if (auto* refusal = std::get_if<std::string>(&read)) return std::move(*refusal);
  return std::move(std::get<std::vector<runs::LoadedSet>>(read).front());
}

// Whether `name` is a name a macro gives a variable: letters, digits and _,
// beginning with a letter or _.
bool IsVariableName(std::string_view name) {
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
  for (const char c : name) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    if (!letter && !(c >= '0' && c <= '9')) return false;
  }
  return true;
}

// The list form's targets, or why they are none: `names` the variables'
// names, `mzs` their m/z, one for one.
std::string CheckList(const std::vector<std::string>& names, const hostapi::ArrayObject& mzs, double tolerance,
                      std::string_view list) {
  const std::string shownList(list);
  if (names.empty()) return shownList + " holds no names";
  if (names.size() > kMostTargets) {
    return shownList + " holds more than the " + std::to_string(kMostTargets) + " names one LOADXIC takes";
  }
  if (mzs.elementKind != 8 || mzs.count != names.size()) {
    return "the m/z are an ARRAY of as many numbers as " + shownList + " holds names (" + std::to_string(names.size()) +
           "), not of " + std::to_string(mzs.count);
  }
  const auto* values = static_cast<const double*>(mzs.elements);
  // Each name's one spelling, so a name given twice is found in one pass
  // however long the list.
  std::unordered_set<std::string> seen;
  seen.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    const std::string which = shownList + "[" + std::to_string(i + 1) + "]";
    if (IsTextName(name)) return which + ": the text variable " + QuotedField(name) + " cannot hold a chromatogram";
    if (!IsVariableName(name)) {
      return which + ": " + QuotedField(name) +
             " is no variable's name (letters, digits and _, beginning with a letter or _)";
    }
    if (!seen.insert(FoldedName(name)).second) return which + ": " + QuotedField(name) + " stands in the list twice";
    if (auto refusal = CheckWindow(values[i], tolerance); !refusal.empty()) {
      return which + " (" + name + "): " + refusal;
    }
  }
  return {};
}

HostOutcome LoadXicList(CommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args, double tolerance) {
  const std::string_view list = *TextOf(args[0]);
  const std::vector<std::string>* names = TextsOf(context.processor().ObjectVariable(list));
  if (names == nullptr) {
    return HostOutcome::Refuse(
        std::string(list) + " holds no text array: the list form is LOADXIC names$, " +
        "\"run.mzML\", mzs, names$ a text array of variable names and mzs an ARRAY of their m/z");
  }
  const hostapi::ArrayObject* mzs = AsArray(args[2]);
  if (mzs == nullptr) {
    return HostOutcome::Refuse("with a text array of names, the m/z are an ARRAY of as many: LOADXIC " +
                               std::string(list) + ", \"run.mzML\", mzs");
  }
  if (auto refusal = CheckList(*names, *mzs, tolerance, list); !refusal.empty()) return HostOutcome::Refuse(refusal);
  // Copied: the stores into the variables change the macro's variables,
  // among them the one that holds the list.
  const std::vector<std::string> variables = *names;
  std::vector<runs::IonWindow> windows;
  const auto* values = static_cast<const double*>(mzs->elements);
  for (std::size_t i = 0; i < variables.size(); ++i) windows.push_back({values[i], tolerance});
  return LoadManyFromNamedFile(context, args, "LOADXIC", runs::RunQuery::IonChromatogram, variables,
                               [&](const runs::RunSource& source, const runs::RunRequest& request) {
                                 return source.IonChromatograms(request, windows);
                               });
}

HostOutcome LoadXic(CommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args) {
  const double tolerance = args[3] != nullptr ? AsNumber(args[3])->value : kDefaultTolerance;
  const std::string_view variable = *TextOf(args[0]);
  if (IsTextName(variable)) return LoadXicList(context, args, tolerance);
  const hostapi::NumberObject* number = AsNumber(args[2]);
  if (number == nullptr) {
    return HostOutcome::Refuse(
        "with one variable, the m/z is one number; an ARRAY of m/z goes with a text array "
        "of names: LOADXIC names$, \"run.mzML\", mzs");
  }
  const double mz = number->value;
  return LoadFromNamedFile(
      context, args, "LOADXIC", runs::RunQuery::IonChromatogram, LoadedKind::Chromatogram,
      [&](const runs::RunSource& source, const runs::RunRequest& request) {
        const runs::IonWindow ion{mz, tolerance};
        return FirstOf(source.IonChromatograms(request, std::span(&ion, 1)));
      },
      [&] { return CheckWindow(mz, tolerance); });
}

}  // namespace

void RegisterLoadXic(HostCallTable& table) {
  table.AddCommand({"LOADXIC",
                    {VariableParam("variable or names$"), TextParam("mzML run"), NumberOrArrayParam("m/z or mzs"),
                     NumberParam("tolerance", false)},
                    &LoadXic,
                    "extracted-ion chromatogram of an mzML run: its MS1 intensities within m/z +- tolerance (0.01), "
                    "integrated; a text array of names and an ARRAY of m/z make one each, in one read"});
}

}  // namespace host::commands
