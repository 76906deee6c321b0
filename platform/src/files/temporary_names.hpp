#pragma once
// The names of a whole-file writer's temporary files, and how the files of
// writers that died are told from those of living ones.
#include <string>
#include <string_view>

namespace platform::files {

// Names tried in a folder before giving up: more than this many writers of
// one file at the same moment is not a case to serve.
inline constexpr int kTemporaryNames = 100;

// The n-th temporary name (1 to kTemporaryNames) for the file `base` in a
// folder whose names may be `nameMax` bytes long: "base.~n.tmp", or, where
// any n would pass the limit, ".HASH.~n.tmp". One base always gets the same
// form, so that a writer recognises what another writer of it left.
std::string TemporaryName(std::string_view base, int n, long nameMax);

// True when `name` in the folder `folder` still names the file open as `fd`.
bool NamesFile(int folder, const std::string& name, int fd) noexcept;

// Removes the temporary file `name` in `folder` when no living writer holds
// its lock and it is a regular file of the process's user; true when the
// name is then free.
bool RemoveIfStale(int folder, const std::string& name) noexcept;

}  // namespace platform::files
