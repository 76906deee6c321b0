#include "macro/run_with_host_calls.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <iostream>
#include <new>
#include <ostream>

#include "host/macro/run_macro.hpp"
#include "macro/interpreter.hpp"
#include "macro/name_check.hpp"
#include "macro/parser.hpp"
#include "platform/shown_text.hpp"
#include "text/byte_order_mark.hpp"

namespace host::macro {
namespace {

// Whether what PRINT writes to `out` and what is written to the error
// stream reach one reader in the order written: standard output on a
// terminal, or in the same file or pipe as standard error (2>&1).
bool OutputMeetsErrors(const std::ostream& out) {
  if (&out != &std::cout) return false;
  if (::isatty(STDOUT_FILENO) != 0) return true;
  struct stat o {}, e {};
  return ::fstat(STDOUT_FILENO, &o) == 0 && ::fstat(STDERR_FILENO, &e) == 0 && o.st_dev == e.st_dev &&
         o.st_ino == e.st_ino;
}

}  // namespace

int RunMacroText(CommandProcessor& processor, std::string_view source, const std::string& displayName,
                 const HostCallTable& hostCalls, commands::CommandContext& context, std::ostream& out,
                 std::ostream& err) {
  source = WithoutByteOrderMark(source);
  try {
    auto parsed = ParseMacro(source);
    if (const auto* error = std::get_if<SyntaxError>(&parsed)) {
      err << platform::ShownText(displayName) << ':' << error->line << ": syntax error: "
          << platform::ShownText(error->message) << '\n';
      return kExitUnusable;
    }
    const Program& program = std::get<Program>(parsed);
    if (auto unknown = FindUnknownName(program, processor, hostCalls)) {
      err << platform::ShownText(displayName) << ':' << unknown->line << ": error: "
          << platform::ShownText(unknown->message) << '\n';
      return kExitUnusable;
    }
    return Interpreter(processor, displayName, hostCalls, context, out, err, OutputMeetsErrors(out)).Run(program);
  } catch (const std::bad_alloc&) {
    // Only reading the macro can get here: the run reports its own line.
    err << displayName << ": error: out of memory while reading the macro\n";
    return kExitMacroError;
  }
}

}  // namespace host::macro
