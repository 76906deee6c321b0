#pragma once
// A fresh folder per test, removed afterwards, with helpers to look at files
// byte for byte from outside the profile calls.
#include <string>

namespace profile_test {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The bytes of `path` as they are on disk; empty when it does not exist.
std::string ReadBytes(const std::string& path);
// Writes `bytes` as the whole of `path`.
void WriteBytes(const std::string& path, const std::string& bytes);
// Replaces `path` by a new file (a new inode) holding `bytes`.
void ReplaceFile(const std::string& path, const std::string& bytes);
bool Exists(const std::string& path);

}  // namespace profile_test
