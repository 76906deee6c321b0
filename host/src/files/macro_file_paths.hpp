#pragma once
// Where the files a macro names are. A file the macro reads (a data table, a
// run) is taken relative to the folder of the macro file, so a macro and its
// data move together; a file it writes (a plot, a report) relative to the
// current directory, where the plug-in's own files (results files) go too.
//
// A message about a relative name that stands for no file says where it was
// looked for and by which rule, since the name alone leaves the reader to
// guess which folder it was taken from. Every such message is formed here.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>

#include "files/opened_file.hpp"
#include "hostapi/win_types.hpp"

namespace host::files {

inline std::filesystem::path ReadFilePath(const std::filesystem::path& macroFolder, std::string_view name) {
  std::filesystem::path path(name);
  return path.is_absolute() ? path : macroFolder / path;
}

inline std::filesystem::path WrittenFilePath(std::string_view name) { return std::filesystem::path(name); }

// The rule that made a name into the path looked for.
enum class NameRule {
  MacroFolder,  // a file the macro reads: the macro file's folder
  Included,     // INCLUDE: the including file's folder, then the host's macros
  Written,      // a file the macro writes: the current folder
  CommandLine,  // a file named on the command line: the current folder
};

// What a message adds after saying that the relative `name` stands for no
// file (or for a file in no folder): the whole path of each place tried, in
// order, and the rule, as " (tried /data/run.mzML; names are taken from the
// macro's folder)". Nothing for an absolute name: it is the path tried.
std::string WhereLookedFor(std::string_view name, std::initializer_list<std::filesystem::path> tried, NameRule rule);

// "no such file", and where it was looked for.
std::string NoSuchFile(std::string_view name, std::initializer_list<std::filesystem::path> tried, NameRule rule);

// Why the file named `name`, looked for at `tried`, cannot be read, in the
// words of DescribeReadFailure (of DescribeOpenFailure without a limit); a
// file that is not there is NoSuchFile.
std::string DescribeNamedReadFailure(std::string_view name, const std::filesystem::path& tried, NameRule rule,
                                     const ReadFailure& failure,
                                     std::uintmax_t limit = std::numeric_limits<std::uintmax_t>::max());

// Why the file the macro named `name` (its path, WrittenFilePath) could not
// be written after `error` (a last-error value), in the words of
// platform::WhyNotWritten; a missing folder with where it was looked for.
// Nothing when `error` is ERROR_SUCCESS: the system gave no reason.
std::string WhyNamedFileNotWritten(std::string_view name, DWORD error);

}  // namespace host::files
