#include "macro/run_with_host_calls.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <iostream>
#include <new>
#include <ostream>
#include <system_error>
#include <utility>
#include <vector>

#include "files/macro_file_paths.hpp"
#include "files/whole_file.hpp"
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

// The same text for every name of one file.
std::string IdentityOf(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
  return error ? std::filesystem::absolute(path, error).lexically_normal().string() : canonical.string();
}

// A file named beside the file shown as `shown`, shown the same way: the
// folder as that file's name gives it, then the name.
std::string ShownBeside(const std::string& shown, std::string_view name) {
  const std::size_t slash = shown.rfind('/');
  return (slash == std::string::npos ? std::string() : shown.substr(0, slash + 1)) + std::string(name);
}

// INCLUDE "name": the file in the including file's folder, else among the
// host's macros; an absolute name is that file alone.
std::variant<SourceFile, std::string> FindIncluded(std::string_view name, const SourceFile& from) {
  namespace fs = std::filesystem;
  if (name.empty()) return std::string("the file name is empty");
  const fs::path named(name);
  std::vector<std::pair<fs::path, std::string>> candidates;  // where, and how it is shown
  const fs::path host = HostMacroFolder();
  if (named.is_absolute()) {
    candidates.emplace_back(named, std::string(name));
  } else {
    candidates.emplace_back(fs::path(from.folder) / named, ShownBeside(from.shown, name));
    if (!host.empty()) candidates.emplace_back(host / named, (host / named).string());
  }
  for (const auto& [path, shown] : candidates) {
    auto read = files::ReadWholeFile(path, kLargestMacroFile);
    if (auto* failure = std::get_if<files::ReadFailure>(&read)) {
      // Not there: a file in place of one of its folders is no file either.
      if (failure->fault == files::ReadFault::Missing || failure->fault == files::ReadFault::InFile) continue;
      return shown + ": " + files::DescribeReadFailure(*failure, kLargestMacroFile);
    }
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    return SourceFile{shown, IdentityOf(path), folder.string(),
                      std::string(WithoutByteOrderMark(std::get<std::string>(read)))};
  }
  if (host.empty()) return files::NoSuchFile(name, {candidates[0].first}, files::NameRule::Included);
  return files::NoSuchFile(name, {candidates[0].first, host / named}, files::NameRule::Included);
}

}  // namespace

std::filesystem::path HostMacroFolder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || self.empty()) return {};
  return self.parent_path().parent_path() / QUILLET_MACRO_DIR;
}

int RunMacroText(CommandProcessor& processor, std::string_view source, const std::string& displayName,
                 const std::filesystem::path& folder, const HostCallTable& hostCalls,
                 commands::CommandContext& context, std::ostream& out, std::ostream& err) {
  try {
    const SourceFile macro{displayName, IdentityOf(folder / std::filesystem::path(displayName).filename()),
                           folder.string(), std::string(WithoutByteOrderMark(source))};
    auto parsed = ParseMacro(macro, &FindIncluded);
    if (const auto* error = std::get_if<SyntaxError>(&parsed)) {
      err << platform::ShownText(error->file.empty() ? displayName : error->file) << ':' << error->line
          << ": syntax error: " << platform::ShownText(error->message) << '\n';
      return kExitUnusable;
    }
    const Program& program = std::get<Program>(parsed);
    if (auto unknown = FindUnknownName(program, processor, hostCalls)) {
      const SourceLines::Place place = program.lines().Locate(unknown->line);
      err << platform::ShownText(program.lines().FileName(place.file)) << ':' << place.line
          << ": error: " << platform::ShownText(unknown->message) << '\n';
      return kExitUnusable;
    }
    return Interpreter(processor, displayName, folder, hostCalls, context, out, err, OutputMeetsErrors(out)).Run(program);
  } catch (const std::bad_alloc&) {
    // Only reading the macro can get here: the run reports its own line.
    err << displayName << ": error: out of memory while reading the macro\n";
    return kExitMacroError;
  }
}

}  // namespace host::macro
