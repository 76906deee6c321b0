#pragma once
#include <filesystem>
#include <optional>

namespace quillet_host {

// The plug-in, libquillet.so, of the installation of the running
// executable: in the build tree the programs and libraries lie in one
// folder; after installation the libraries are in ../lib (or a multiarch
// folder below it). Nothing when none is found.
std::optional<std::filesystem::path> FindPluginBesideExecutable();

}  // namespace quillet_host
