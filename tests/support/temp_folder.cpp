/*
 * Makes a uniquely named folder under the system's temporary directory and deletes it with its
 * contents at the end; the free functions read, write and replace whole files in binary mode.
 */
#include "temp_folder.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace profile_test {

TempFolder::TempFolder() {
  // mkdtemp overwrites the six X's in place, so this string must be writable and afterwards holds
  // the real name.
  std::string pattern = (std::filesystem::temp_directory_path() / "quillet-profile-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // The error_code overload reports a failed removal here instead of throwing out of the
  // destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

void ReplaceFile(const std::string& path, const std::string& bytes) {
  // The new file is made in the same folder, so the rename stays within one file system.
  const std::string temp = path + ".new";
  WriteBytes(temp, bytes);
  std::filesystem::rename(temp, path);
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

}  // namespace profile_test
