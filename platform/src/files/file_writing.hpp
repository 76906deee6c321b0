#pragma once
// Writing profile files: whole, through the whole-file writer, so that a
// reader or a crash never meets half of one; or by adding to the end, so
// that a failure leaves the file as it was. Failures set the last-error
// value with the file.
//
// Every write goes through one site of the fault registry,
// "platform.write-file" (the argument being the path): an armed call writes
// half of its piece and then fails as a full disk would.
#include <sys/types.h>

#include <string>
#include <string_view>

namespace platform::files {

// Replaces the file at `path` (a link is followed to the file it names) by
// one holding exactly `text`, as platform/whole_file_writer.hpp writes it.
bool ReplaceFileContents(const std::string& path, std::string_view text);

// Adds `text` after the last byte of `path` (created when absent). When the
// write fails part-way the file is cut back to `sizeBefore`, its size when
// the caller last saw it. Anything but a regular file is refused.
bool AppendToFile(const std::string& path, std::string_view text, off_t sizeBefore);

// Flushes the file's contents to disk.
bool SyncFile(const std::string& path);

// Flushes the folder holding `path`, so that a rename in it lasts.
bool SyncFolderOf(const std::string& path);

}  // namespace platform::files
