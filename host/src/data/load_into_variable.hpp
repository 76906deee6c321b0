#pragma once
// The common end of LOADCGRAM and LOADMS: read a CSV file named by the
// macro, build the object, and only then put it into the variable, so a
// file that cannot be loaded leaves the variable as it was.
#include <string>
#include <string_view>
#include <variant>

#include "data/csv_table.hpp"
#include "macro/host_command.hpp"

namespace host::data {

// The file's text, or the refusal naming the file as the macro wrote it.
std::variant<std::string, std::string> ReadNamedFile(macro::HostCommandContext& context, std::string_view name);

// Refusal for a table fault in the file the macro called `name`.
std::string TableRefusal(std::string_view name, const TableError& error);

// A variable name that cannot hold an object ("X$") is refused before any
// file is read; gives the refusal, or an empty text.
std::string CheckObjectVariable(std::string_view variable, std::string_view what);

macro::HostOutcome StoreInVariable(macro::HostCommandContext& context, std::string_view variable, ObjectRef object);

}  // namespace host::data
