#pragma once
// Writing whole files so that a reader or a crash never meets half of one,
// and adding to the end of a file so that a failure leaves it as it was.
//
// Every write goes through one site of the fault registry,
// "platform.write-file" (the argument being the path): an armed call writes
// half of its piece and then fails as a full disk would.
#include <sys/types.h>

#include <string>
#include <string_view>

namespace platform::files {

// Replaces the file at `path` (a link is followed to the file it names) by
// one holding exactly `text`: written under a temporary name in the same
// folder, flushed to disk, renamed over the old file, and the folder
// flushed. The new file keeps the old one's permissions (and owner, where
// the process may set it); a new file gets 0666 less the umask. On any
// failure the temporary file is removed and the old file is untouched.
bool ReplaceFileContents(const std::string& path, std::string_view text);

// Adds `text` after the last byte of `path` (created when absent). When the
// write fails part-way the file is cut back to `sizeBefore`, its size when
// the caller last saw it.
bool AppendToFile(const std::string& path, std::string_view text, off_t sizeBefore);

// Flushes the file's contents to disk.
bool SyncFile(const std::string& path);

// Flushes the folder holding `path`, so that a rename in it lasts.
bool SyncFolderOf(const std::string& path);

}  // namespace platform::files
