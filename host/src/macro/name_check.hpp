#pragma once
// Before a macro runs, every command it names must be known (one of the
// host's own or one a plug-in registered) and every method it calls must exist for some
// object type: a misspelt name is found at once, not halfway through a run.
#include <optional>

#include "host/processor.hpp"
#include "macro/ast.hpp"
#include "macro/host_calls.hpp"
#include "macro/parser.hpp"

namespace host::macro {

// The first unknown name, as a SyntaxError with its line.
std::optional<SyntaxError> FindUnknownName(const Program& program, const CommandProcessor& processor,
                                           const HostCallTable& hostCalls);

}  // namespace host::macro
