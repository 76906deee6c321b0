#pragma once
// A file as the system knows it: its device and inode, its size and the
// time it was last changed. What the host keeps of a file it read holds
// while these stay; a file written again, moved over or replaced has
// another identity, and is read again.
#include <compare>
#include <cstdint>

namespace host::runs {

struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modifiedNanoseconds = 0;

  auto operator<=>(const FileIdentity&) const = default;
};

}  // namespace host::runs
