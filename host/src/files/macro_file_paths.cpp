/*
 * Builds the part of a message that tells where a relative name was looked for, and adds it to
 * read and write failures. Each path tried is made whole and followed by the text of the rule.
 * Failures that do not mean a missing file or folder keep their shared description alone. Paths
 * are resolved when the message is made, so a change of current folder before then would change
 * what is shown.
 */
#include "files/macro_file_paths.hpp"

#include <system_error>

#include "files/whole_file.hpp"
#include "platform/last_error.hpp"
#include "platform/write_failure.hpp"

namespace host::files {
namespace {

std::string_view RuleText(NameRule rule) {
  switch (rule) {
    case NameRule::MacroFolder: return "names are taken from the macro's folder";
    case NameRule::Included: return "names are taken from the including file's folder, then from the host's macros";
    case NameRule::Written: return "names of files a macro writes are taken from the current folder";
    case NameRule::CommandLine: return "names on the command line are taken from the current folder";
  }
  return "";
}

// The path the system looked at: through the links of the folders that
// exist, as it resolves them, so that "../" is shown where it led.
std::string WholePath(const std::filesystem::path& path) {
  std::error_code error;
  // Both calls report through an error code instead of throwing a filesystem error. A path that
  // cannot be made absolute is shown as given; one that cannot be resolved has its dots folded as
  // text only.
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) return path.string();
  const std::filesystem::path whole = std::filesystem::weakly_canonical(absolute, error);
  return (error ? absolute.lexically_normal() : whole).string();
}

bool NamesNoFolder(DWORD error) { return error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND; }

}  // namespace

std::string WhereLookedFor(std::string_view name, std::initializer_list<std::filesystem::path> tried, NameRule rule) {
  if (std::filesystem::path(name).is_absolute() || tried.size() == 0) return {};
  std::string out = " (tried ";
  bool first = true;
  for (const std::filesystem::path& path : tried) {
    // Two places give " (tried /a/x, then /b/x" before the rule is added.
    out += (first ? "" : ", then ") + WholePath(path);
    first = false;
  }
  out += "; ";
  out += RuleText(rule);
  out += ')';
  return out;
}

std::string NoSuchFile(std::string_view name, std::initializer_list<std::filesystem::path> tried, NameRule rule) {
  return "no such file" + WhereLookedFor(name, tried, rule);
}

std::string DescribeNamedReadFailure(std::string_view name, const std::filesystem::path& tried, NameRule rule,
                                     const ReadFailure& failure, std::uintmax_t limit) {
  if (failure.fault == ReadFault::Missing) return NoSuchFile(name, {tried}, rule);
  return DescribeReadFailure(failure, limit);
}

std::string WhyNamedFileNotWritten(std::string_view name, DWORD error) {
  if (error == ERROR_SUCCESS) return {};
  const std::string path(name);
  const std::string why = platform::WhyNotWritten(path, error);
  // A full disk, for example, gets its reason alone, since the folder is not in doubt.
  return NamesNoFolder(error) ? why + WhereLookedFor(name, {WrittenFilePath(name)}, NameRule::Written) : why;
}

}  // namespace host::files
