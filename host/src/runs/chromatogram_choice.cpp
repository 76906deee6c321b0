/*
 * Turns the arguments that pick a chromatogram into a choice, or into a sentence saying why they
 * make none. UV is dealt with first, since it alone may have a wavelength and a bandwidth; the
 * other words are tried once those are ruled out. A word that fits none of them, an empty one
 * included, is refused at the end.
 */
#include "runs/chromatogram_choice.hpp"

#include <charconv>

#include "host/names.hpp"
#include "text/shown_field.hpp"

namespace host::runs {
namespace {

using Parsed = std::variant<ChromatogramChoice, std::string>;

Parsed Refuse(std::string reason) { return Parsed(std::in_place_index<1>, std::move(reason)); }

// The UV trace: stored, or at a wavelength over a band.
Parsed Ultraviolet(std::optional<double> nanometres, std::optional<double> bandwidth) {
  if (!nanometres) {
    if (bandwidth) return Refuse("a bandwidth is given with a wavelength: \"UV\", nm, bandwidth");
    return ChromatogramChoice::Ultraviolet();
  }
  // The comparison is negated so that NaN is refused along with 0 and negative numbers.
  if (!(*nanometres > 0)) return Refuse("the wavelength must be above 0 nm");
  const double band = bandwidth.value_or(kDefaultUvBandwidth);
  if (!(band > 0)) return Refuse("the bandwidth must be above 0 nm");
  return ChromatogramChoice::Ultraviolet(nanometres, band);
}

}  // namespace

std::variant<ChromatogramChoice, std::string> ParseChromatogramChoice(std::optional<std::string_view> word,
                                                                      std::optional<double> nanometres,
                                                                      std::optional<double> bandwidth) {
  if (word && SameName(*word, "UV")) return Ultraviolet(nanometres, bandwidth);
  if (nanometres || bandwidth) return Refuse("a wavelength is given only with \"UV\": \"UV\", nm [, bandwidth]");
  if (!word || SameName(*word, "TIC")) return ChromatogramChoice::TotalIon();
  if (SameName(*word, "BPC")) return ChromatogramChoice::BasePeak();
  constexpr std::string_view kIdPrefix = "id=";
  // The prefix matches in any case, but the id after it is kept as written: "ID=Tic" asks for the
  // id "Tic".
  if (word->size() >= kIdPrefix.size() && SameName(word->substr(0, kIdPrefix.size()), kIdPrefix)) {
    ChromatogramChoice choice = ChromatogramChoice::Id({});
    choice.id = word->substr(kIdPrefix.size());
    if (choice.id.empty()) return Refuse("\"id=\" names no chromatogram: give its id after it, as \"id=TIC\"");
    return choice;
  }
  if (!word->empty() && word->front() == '#') {
    ChromatogramChoice choice = ChromatogramChoice::Position(0);
    const char* first = word->data() + 1;
    const char* last = word->data() + word->size();
    const auto [stop, ec] = std::from_chars(first, last, choice.position);
    // All that follows the "#" must be a number from 1 up: "#2" gives position 2, while "#", "#0",
    // "#2x" (reading stops at the x) and a number too large for the position are refused.
    if (ec != std::errc() || stop != last || first == last || choice.position == 0) {
      return Refuse(QuotedField(*word) + " is not a stored chromatogram's place: they are numbered from \"#1\"");
    }
    return choice;
  }
  return Refuse(
      "the chromatogram of a run is \"TIC\" (total ion), \"BPC\" (base peak), \"UV\", \"id=ID\" (a stored one "
      "by its id) or \"#N\" (the N-th stored one), not " +
      QuotedField(*word));
}

}  // namespace host::runs
