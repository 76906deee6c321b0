#pragma once
// Writing a file's bytes through its descriptor in large pieces, which keep
// the number of system calls small. Each piece meets the fault site
// "platform.write-file" (the argument being the path) once: an armed call
// writes half of its piece and then fails as a full disk would.
#include <string>
#include <string_view>

namespace platform::files {

// Writes the next piece of `bytes` to `fd` and takes it off their front.
// On failure errno says why (ENOSPC for an armed fault).
bool WriteNextPiece(int fd, std::string_view& bytes, const std::string& path);

}  // namespace platform::files
