#include "host/macro/run_macro.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <iostream>
#include <new>
#include <ostream>

#include "files/whole_file.hpp"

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
                 const std::filesystem::path& folder, std::ostream& out, std::ostream& err) {
  source = WithoutByteOrderMark(source);
  try {
    auto parsed = ParseMacro(source);
    if (const auto* error = std::get_if<SyntaxError>(&parsed)) {
      err << platform::ShownText(displayName) << ':' << error->line << ": syntax error: "
          << platform::ShownText(error->message) << '\n';
      return kExitUnusable;
    }
    const Program& program = std::get<Program>(parsed);
    if (auto unknown = FindUnknownName(program, processor)) {
      err << platform::ShownText(displayName) << ':' << unknown->line << ": error: "
          << platform::ShownText(unknown->message) << '\n';
      return kExitUnusable;
    }
    return Interpreter(processor, displayName, folder, out, err, OutputMeetsErrors(out)).Run(program);
  } catch (const std::bad_alloc&) {
    // Only reading the macro can get here: the run reports its own line.
    err << displayName << ": error: out of memory while reading the macro\n";
    return kExitMacroError;
  }
}

int RunMacroFile(CommandProcessor& processor, const std::filesystem::path& file, std::ostream& out,
                 std::ostream& err) {
  auto read = files::ReadWholeFile(file, kLargestMacroFile);
  if (auto* failure = std::get_if<files::ReadFailure>(&read)) {
    err << file.string() << ": cannot read the macro: ";
    switch (failure->fault) {
      case files::ReadFault::Folder: err << "it is a folder"; break;
      case files::ReadFault::NotOpened: err << "not readable"; break;
      default: err << files::DescribeReadFailure(*failure, kLargestMacroFile); break;
    }
    err << '\n';
    return kExitUnusable;
  }
  std::filesystem::path folder = file.parent_path();
  // A bare name such as "a.mac" has an empty parent path; "." makes the folder the current
  // directory instead.
  if (folder.empty()) folder = ".";
  // From here on the file's path is the display name that begins each message about the macro.
  return RunMacroText(processor, std::get<std::string>(read), file.string(), folder, out, err);
}

}  // namespace host::macro
