#pragma once
// What the printing commands share: the document open, a print that failed
// (it gives the document up), and the range a printed plot shows.
#include <optional>
#include <span>
#include <string>

#include "commands/command_context.hpp"
#include "commands/command_table.hpp"

namespace host::commands {

// The document open, or null with `refusal` saying that none is.
printing::PrintDocument* OpenDocument(CommandContext& context, HostOutcome* refusal);
// A print that could not be drawn or written: the document is given up,
// and the refusal says why.
HostOutcome GiveUpDocument(CommandContext& context, const std::string& error);

// The range `from`, `to` given at args[index] and args[index + 1]: none
// when both are left out; a refusal (naming them by `names`, "t0 and t1")
// when one is left out or `to` is not past `from`.
struct GivenRange {
  double from = 0;
  double to = 0;
};
bool RangeArguments(std::span<hostapi::OBJ_BASECLASS* const> args, std::size_t index, const char* from,
                    const char* to, std::optional<GivenRange>* range, HostOutcome* refusal);

}  // namespace host::commands
