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

// Refusal for a table fault in the file the macro called `name`.
std::string TableRefusal(std::string_view name, const TableError& error);

// The file the macro called `name`, resolved as the macro's files are: a
// table read a piece at a time; or the refusal of an empty name.
std::variant<TableSource, std::string> NamedTable(macro::HostCommandContext& context, std::string_view name);

// What `load` (ChromatogramFrom, SpectrumFrom, TraceFrom) makes of the file
// the macro called `name`, or the refusal naming the file as the macro
// wrote it.
template <typename Value>
std::variant<Value, std::string> LoadNamedTable(macro::HostCommandContext& context, std::string_view name,
                                                std::variant<Value, TableError> (*load)(const TableSource&)) {
  using Result = std::variant<Value, std::string>;
  auto table = NamedTable(context, name);
  if (auto* refusal = std::get_if<std::string>(&table)) return Result(std::in_place_index<1>, std::move(*refusal));
  auto loaded = load(std::get<TableSource>(table));
  if (auto* error = std::get_if<TableError>(&loaded)) return Result(std::in_place_index<1>, TableRefusal(name, *error));
  return Result(std::in_place_index<0>, std::move(std::get<Value>(loaded)));
}

// A variable name that cannot hold an object ("X$") is refused before any
// file is read; gives the refusal, or an empty text.
std::string CheckObjectVariable(std::string_view variable, std::string_view what);

macro::HostOutcome StoreInVariable(macro::HostCommandContext& context, std::string_view variable, ObjectRef object);

}  // namespace host::data
