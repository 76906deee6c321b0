// Any file read through the private-profile calls as a plug-in reads it
// (korvane.ini, the application's INI, a results file): every section and
// key listed can be read; written back key by key into a new file and read
// again, it gives the same sections, keys and values. Only the public calls
// are used, so the target holds whatever the INI layer is made of.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/profile.hpp"

namespace {

namespace fs = std::filesystem;

std::string Lower(std::string s) {
  for (char& c : s) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return s;
}

// A zero-separated list as GetPrivateProfileStringA gives it.
std::vector<std::string> List(const char* section, const std::string& file) {
  static std::vector<char> buffer(1 << 20);
  const DWORD n = GetPrivateProfileStringA(section, nullptr, "", buffer.data(), static_cast<DWORD>(buffer.size()),
                                           file.c_str());
  if (n >= buffer.size()) std::abort();
  std::vector<std::string> names;
  for (std::size_t i = 0; i < n;) {
    std::string name(buffer.data() + i);
    i += name.size() + 1;
    names.push_back(name);
  }
  return names;
}

// The value of a key, or nothing when the key is absent: a key is absent
// when two different defaults both come back.
std::optional<std::string> Value(const std::string& section, const std::string& key, const std::string& file) {
  static std::vector<char> buffer(1 << 20);
  std::string answers[2];
  const char* defaults[2] = {"\x01", "\x02"};
  for (int i = 0; i < 2; ++i) {
    const DWORD n = GetPrivateProfileStringA(section.c_str(), key.c_str(), defaults[i], buffer.data(),
                                             static_cast<DWORD>(buffer.size()), file.c_str());
    if (n >= buffer.size()) std::abort();
    answers[i].assign(buffer.data(), n);
  }
  if (answers[0] == defaults[0] && answers[1] == defaults[1]) return std::nullopt;
  if (answers[0] != answers[1]) std::abort();  // one key, two values
  return answers[0];
}

// section (lower case) -> key (lower case) -> value, as the calls read it.
using Contents = std::map<std::string, std::map<std::string, std::string>>;
struct Named {
  std::string section, key, value;
};

std::vector<Named> ReadAll(const std::string& file) {
  std::vector<Named> all;
  for (const std::string& section : List(nullptr, file)) {
    for (const std::string& key : List(section.c_str(), file)) {
      const std::optional<std::string> value = Value(section, key, file);
      if (!value) std::abort();  // a listed key that cannot be read
      all.push_back({section, key, *value});
    }
  }
  return all;
}

Contents AsContents(const std::vector<Named>& all) {
  Contents c;
  for (const Named& n : all) c[Lower(n.section)].emplace(Lower(n.key), n.value);
  return c;
}

// A value reads back as written unless reading trims it: blanks around it
// or one pair of enclosing quotes.
bool ReadsBackAsWritten(const std::string& v) {
  if (v.empty()) return true;
  if (v.front() == ' ' || v.front() == '\t' || v.back() == ' ' || v.back() == '\t') return false;
  if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\''))) {
    return false;
  }
  return true;
}

const fs::path& Folder() {
  static const fs::path folder = [] {
    fs::path f = fs::temp_directory_path() / ("quillet-profile-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(f);
    platform::SetProfileFolder(f.string());
    return f;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The calls pass names and values as zero-ended texts: a zero byte in a
  // file cuts a name in two, so a listed name could not be read back.
  if (std::memchr(data, 0, size) != nullptr) return 0;
  const fs::path& folder = Folder();
  const std::string in = (folder / "in.ini").string();
  const std::string out = (folder / "out.ini").string();
  platform::FlushProfiles();
  std::error_code ec;
  fs::remove(out, ec);
  {
    std::ofstream file(in, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  const std::vector<Named> read = ReadAll(in);
  Contents expected;
  for (const Named& n : read) {
    // Writing refuses what could not be read back (an empty key, say);
    // such a key is not expected in the copy.
    if (expected[Lower(n.section)].count(Lower(n.key))) continue;  // the first of a repeated key counts
    if (WritePrivateProfileStringA(n.section.c_str(), n.key.c_str(), n.value.c_str(), out.c_str()) == 0) continue;
    expected[Lower(n.section)].emplace(Lower(n.key), n.value);
  }
  if (WritePrivateProfileStringA(nullptr, nullptr, nullptr, out.c_str()) == 0 && !expected.empty()) std::abort();
  for (auto it = expected.begin(); it != expected.end();) it = it->second.empty() ? expected.erase(it) : ++it;

  const Contents again = AsContents(ReadAll(out));
  for (const auto& [section, keys] : expected) {
    const auto found = again.find(section);
    if (found == again.end()) std::abort();  // a section lost
    for (const auto& [key, value] : keys) {
      const auto k = found->second.find(key);
      if (k == found->second.end()) std::abort();  // a key lost
      if (ReadsBackAsWritten(value) && k->second != value) std::abort();  // a value changed
    }
  }
  for (const auto& [section, keys] : again) {
    const auto e = expected.find(section);
    if (e == expected.end()) std::abort();  // a section from nowhere
    for (const auto& [key, value] : keys)
      if (!e->second.count(key)) std::abort();  // a key from nowhere
  }
  return 0;
}
