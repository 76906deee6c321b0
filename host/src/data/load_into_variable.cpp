#include "data/load_into_variable.hpp"

#include "data/peak_tables.hpp"
#include "host/status.hpp"
#include "host/text_names.hpp"

namespace host::data {

std::variant<TableSource, std::string> NamedTable(macro::HostCommandContext& context, std::string_view name) {
  // "" would resolve to the macro's own folder and be refused as a folder.
  if (name.empty()) return std::string("the file name is empty");
  return FileTable(context.ResolvePath(name));
}

std::string TableRefusal(std::string_view name, const TableError& error) {
  return DescribeTableError(std::filesystem::path(name), error);
}

std::string CheckObjectVariable(std::string_view variable, std::string_view what) {
  if (IsTextName(variable)) {
    return "the text variable " + std::string(variable) + " cannot hold " + std::string(what);
  }
  return {};
}

macro::HostOutcome StoreInVariable(macro::HostCommandContext& context, std::string_view variable, ObjectRef object) {
  const hostapi::Status status = context.processor().SetObjectVariable(variable, std::move(object));
  if (status == hostapi::kOk) return macro::HostOutcome::Ok();
  const char* text = HostStatusText(status);
  return macro::HostOutcome::Refuse("cannot set " + std::string(variable) + (text ? std::string(": ") + text : ""));
}

}  // namespace host::data
