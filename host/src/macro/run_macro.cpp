#include "host/macro/run_macro.hpp"

#include <fstream>
#include <ostream>
#include <sstream>

#include "macro/interpreter.hpp"
#include "macro/name_check.hpp"
#include "macro/parser.hpp"

namespace host::macro {

int RunMacroText(CommandProcessor& processor, std::string_view source, const std::string& displayName,
                 const std::filesystem::path& folder, std::ostream& out, std::ostream& err) {
  auto parsed = ParseMacro(source);
  if (const auto* error = std::get_if<SyntaxError>(&parsed)) {
    err << displayName << ':' << error->line << ": syntax error: " << error->message << '\n';
    return kExitUnusable;
  }
  const Program& program = std::get<Program>(parsed);
  if (auto unknown = FindUnknownName(program, processor)) {
    err << displayName << ':' << unknown->line << ": error: " << unknown->message << '\n';
    return kExitUnusable;
  }
  return Interpreter(processor, displayName, folder, out, err).Run(program);
}

int RunMacroFile(CommandProcessor& processor, const std::filesystem::path& file, std::ostream& out,
                 std::ostream& err) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    err << file.string() << ": cannot read the macro: it is a folder\n";
    return kExitUnusable;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in || in.bad()) {
    err << file.string() << ": cannot read the macro: " << (std::filesystem::exists(file, ec) ? "not readable" : "no such file")
        << '\n';
    return kExitUnusable;
  }
  std::filesystem::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  return RunMacroText(processor, text.str(), file.string(), folder, out, err);
}

}  // namespace host::macro
