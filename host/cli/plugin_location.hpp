#pragma once
#include <filesystem>
#include <optional>

namespace quillet_host {

// A library of the installation beside the running executable: in the
// build tree they all lie in one folder; after installation the libraries
// are in ../lib (or a multiarch folder below it). Nothing when none is found.
std::optional<std::filesystem::path> FindLibraryBesideExecutable(const char* name);
// The plug-in, libquillet.so, so found.
std::optional<std::filesystem::path> FindPluginBesideExecutable();

}  // namespace quillet_host
