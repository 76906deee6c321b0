#pragma once
#include <filesystem>
#include <optional>

namespace quillet_host {

// The plug-in library beside the running executable: in the build tree both
// lie in one folder; after installation the library is in ../lib (or a
// multiarch folder below it). Nothing when none is found.
std::optional<std::filesystem::path> FindPluginBesideExecutable();

}  // namespace quillet_host
