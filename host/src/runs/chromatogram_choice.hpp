#pragma once
// LOADCGRAM's word for the chromatogram of a run (its third argument):
// "TIC" or "BPC" (any case), "id=THE ID" for a stored chromatogram by its
// id, "#N" for the N-th stored chromatogram.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "runs/run_model.hpp"

namespace host::runs {

// The choice `word` makes (the total-ion chromatogram when it is left
// out), or why it makes none.
std::variant<ChromatogramChoice, std::string> ParseChromatogramChoice(std::optional<std::string_view> word);

}  // namespace host::runs
