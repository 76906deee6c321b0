#pragma once
// The common end of LOADCGRAM, LOADXIC and LOADMS: read a file named by
// the macro (a CSV table or an mzML run), build the object, and only then
// put it into the variable, so a file that cannot be loaded leaves the
// variable as it was.
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "commands/command_context.hpp"
#include "commands/host_calls.hpp"
#include "data/csv_table.hpp"
#include "data/mzml/run_bytes.hpp"
#include "data/run_loading.hpp"

namespace host::commands {

// Refusal for a table fault in the file the macro called `name`.
std::string TableRefusal(std::string_view name, const data::TableError& error);

// The file the macro called `name`, resolved as the macro's files are: a
// table read a piece at a time; or the refusal of an empty name.
std::variant<data::TableSource, std::string> NamedTable(CommandContext& context, std::string_view name);

// What `load` (ChromatogramFrom, SpectrumFrom, TraceFrom) makes of the file
// the macro called `name`, or the refusal naming the file as the macro
// wrote it.
template <typename Value>
std::variant<Value, std::string> LoadNamedTable(CommandContext& context, std::string_view name,
                                                std::variant<Value, data::TableError> (*load)(const data::TableSource&)) {
  using Result = std::variant<Value, std::string>;
  auto table = NamedTable(context, name);
  if (auto* refusal = std::get_if<std::string>(&table)) return Result(std::in_place_index<1>, std::move(*refusal));
  auto loaded = load(std::get<data::TableSource>(table));
  if (auto* error = std::get_if<data::TableError>(&loaded)) return Result(std::in_place_index<1>, TableRefusal(name, *error));
  return Result(std::in_place_index<0>, std::move(std::get<Value>(loaded)));
}

// A variable name that cannot hold an object ("X$") is refused before any
// file is read; gives the refusal, or an empty text.
std::string CheckObjectVariable(std::string_view variable, std::string_view what);

HostOutcome StoreInVariable(CommandContext& context, std::string_view variable, ObjectRef object);

// What the named file is (a table or a run), or the refusal naming it.
std::variant<data::DataFileKind, std::string> RecogniseNamedFile(CommandContext& context, std::string_view name);

// The run the macro names, opened for reading, or the refusal naming it.
std::variant<std::unique_ptr<data::mzml::RunBytes>, std::string> OpenNamedRun(CommandContext& context,
                                                                       std::string_view name);

// "run.mzML: REASON", for a run that cannot be loaded.
std::string RunRefusal(std::string_view name, const std::string& reason);

// Puts a data set made from a run into the variable: a spectrum or a
// chromatogram (`chromatogram`); its note, if any, becomes a warning.
HostOutcome StoreLoadedSet(CommandContext& context, std::string_view variable, std::string_view name,
                                  std::variant<data::LoadedSet, std::string> loaded, bool chromatogram);

}  // namespace host::commands
