#pragma once
// The variable a command puts an object into (LOADCGRAM's, COPYOBJ's, ...).
#include <string>
#include <string_view>

#include "commands/command_context.hpp"
#include "commands/command_table.hpp"
#include "host/object_ref.hpp"

namespace host::commands {

// A variable name that cannot hold an object ("X$") is refused before
// anything is read or made; gives the refusal ("the text variable X$ cannot
// hold WHAT"), or an empty text.
std::string CheckObjectVariable(std::string_view variable, std::string_view what);

// Puts `object` into the variable, or refuses with the processor's reason.
HostOutcome StoreInVariable(CommandContext& context, std::string_view variable, ObjectRef object);

}  // namespace host::commands
