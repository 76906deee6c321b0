#pragma once
// Private-profile (INI) files: "[Section]" lines, each followed by its
// "key=value" lines. Sections and keys are found without regard to case;
// lines end in CRLF when written and may end in LF or CRLF when read.
//
// A file name without a folder stands for a file in the profile folder
// (SetProfileFolder); any other relative name is taken from the current
// directory.
//
// Each file is kept as a parsed document, and reads are answered from it
// while nothing else changes the file (its size, times and inode are
// compared at each read and at the start of each run of writes). A write
// changes the document and marks it dirty; the dirty document reaches the
// file in one piece
//   - by the first write of a run (a run: writes to one file with no other
//     profile call between them), so that a file that cannot be written is
//     reported by the call that wrote,
//   - on WritePrivateProfileStringA(nullptr, nullptr, nullptr, file), the
//     flush form, or FlushProfiles(),
//   - before any other profile call: a read, a write to another file,
//   - before CreateFileA opens any file, before MoveFileExA moves it, and
//     before a write call that fails returns,
//   - when the process ends normally,
//   - when more is unwritten than the bound: 64 KiB of text added at the
//     end of the file, or, for changes inside it, as much as the file
//     holds (so that the whole file is written at most once for every so
//     many bytes changed, and a run of writes costs what it writes).
// Writes that only add at the end of the file are appended to it (a
// failure part-way cuts the file back to what it was); text added at the
// end is written before a change inside the file is made. Any other write
// replaces the file: the whole text goes to a temporary file beside it,
// flushed to disk and renamed over it, keeping its permission bits (never a
// set-id or sticky bit), as platform/whole_file_writer.hpp writes, so that
// a reader or a crash never sees half a file and a failure leaves the old
// file as it was.
// A file made by CreateFileA with FILE_ATTRIBUTE_TEMPORARY has no bound
// and no first write: its writes wait for the flush form, FlushProfiles,
// CreateFileA opening any file, MoveFileExA moving it or the end of the
// process, and are then written whole; reads of it are answered from the
// document. DeleteFileA drops its writes with it.
// A file at the end of a symbolic link is replaced at its own place; the
// link stays.
// A file changed from outside while writes were unwritten keeps that
// change: the unwritten writes are made again on the file as it now is.
// No call throws: running out of memory is a call that fails, and the keys
// written by the calls before it reach the file at once where that needs
// no memory.
// A file larger than kLargestProfileFile is neither read (it reads as a
// file that cannot be read: the calls give their defaults) nor written (the
// write fails with ERROR_FILE_TOO_LARGE). Only regular files are read and
// written: a folder, a FIFO, a device or a socket at the name is refused at
// once, without waiting for a writer. A call that fails sets the last-error
// value (platform/last_error.hpp) with the file it concerned.
#include <cstdint>
#include <string>
#include <string_view>

#include "hostapi/win_types.hpp"
#include "platform/export.hpp"

extern "C" {
// Sets `key` of `section` to `value`: a key that exists is replaced where it
// stands, a new key goes after the section's last key, a new section is
// added at the end of the file (the file is created when it does not
// exist). An empty value is written as "key=". A null `value` deletes the
// key, a null `key` deletes the whole section; all three null flushes the
// cached writes of `fileName`. Zero when the file cannot be written, when a
// name holds a line break, a section name holds ']', or a key is empty,
// holds '=' or begins with '[' or ';' (none of them could be read back).
// Faultable as "WritePrivateProfileStringA", the argument being the key.
PLATFORM_API BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

// Copies the value of `key` (blanks around it and one pair of enclosing
// quotes removed) into `buffer`, or `defaultValue` (trailing blanks removed;
// null is "") when the key, the section or the file is absent. A null
// `section` lists the section names, a null `key` the keys of `section`,
// each name followed by a zero and the list by one more. Gives the
// characters stored, not counting the final zero; when the buffer is too
// small the text is cut and the answer is size - 1. A list that does not
// fit is cut to what fits before the buffer's last two bytes (the last name
// in it cut short where it must be), then two zeros, and the answer is
// size - 2. A buffer of one byte gets a zero and 0; size 0 is left alone.
PLATFORM_API DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                                            DWORD size, LPCSTR fileName);

// The value of `key` read as a decimal whole number (leading blanks and a
// sign allowed, reading stops at the first non-digit, no digits is 0), or
// `defaultValue` when the key is absent.
PLATFORM_API UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName);
}

namespace platform {

inline constexpr std::uint64_t kLargestProfileFile = std::uint64_t{64} << 20;  // 64 MiB

namespace files {
class WholeFileWriter;
}

// The profile writes of a file made by a whole-file writer
// (platform/whole_file_writer.hpp): from construction on, the writes to the
// writer's temporary name (`file` must be open) are kept in memory however
// many they are, and reads of that name are answered from them; nothing of
// them reaches the disk by that name. WriteIntoFile writes them into `file`
// as one text; whatever is left is forgotten with the object. As
// CreateFileA does, it first brings every waiting profile write to its file.
class PLATFORM_API CollectedProfile {
 public:
  explicit CollectedProfile(files::WholeFileWriter& file);
  ~CollectedProfile();
  CollectedProfile(const CollectedProfile&) = delete;
  CollectedProfile& operator=(const CollectedProfile&) = delete;

  // False when memory ran out as it began: nothing is collected.
  bool ok() const { return ok_; }
  // The text of the writes into the file (not yet committed). False when a
  // write was lost half-way (out of memory), the text would be larger than
  // kLargestProfileFile, or the file cannot be written.
  bool WriteIntoFile();

 private:
  files::WholeFileWriter& file_;
  std::string path_;  // the temporary name as the profile calls know it
  bool ok_ = false;
};

// The folder in which profile names without a folder are found; an empty
// folder (the default) is the current directory. A relative folder is taken
// from the current directory at the time of the call.
PLATFORM_API void SetProfileFolder(std::string_view folder);
PLATFORM_API std::string ProfileFolder();

// The absolute path of the file that profile name `name` stands for.
PLATFORM_API std::string ProfilePath(std::string_view name);

// Writes every collected profile write to its file. False when one could
// not be written.
PLATFORM_API bool FlushProfiles();

}  // namespace platform
