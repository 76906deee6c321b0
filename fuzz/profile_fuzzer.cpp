// Any file read through the private-profile calls as a plug-in reads it
// (korvane.ini, the application's INI, a results file): every section and
// key listed can be read; written back key by key into a new file and read
// again, it gives the same sections, keys and values. Every list and value
// is also read into buffers of 0, 1, 2, 3 bytes and of the sizes around its
// length, and must be cut as the calls promise, never written past. Only
// the public calls are used, so the target holds whatever the INI layer is
// made of.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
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

// One read into a heap block of exactly `size` bytes, so that a byte
// written past it is caught: the answer, and the block.
struct Read {
  DWORD answer;
  std::string bytes;
};
Read ReadInto(const char* section, const char* key, const char* dflt, const std::string& file, DWORD size) {
  std::unique_ptr<char[]> buffer(new char[size == 0 ? 1 : size]);
  std::memset(buffer.get(), 'X', size == 0 ? 1 : size);
  const DWORD answer = GetPrivateProfileStringA(section, key, dflt, buffer.get(), size, file.c_str());
  return {answer, std::string(buffer.get(), size == 0 ? 1 : size)};
}

// Room for any list or value of the file being read: none is longer than
// the input.
DWORD fullSize = 1 << 20;

// The buffer sizes every read is tried with besides a large one: 0, 1 and
// the sizes around the whole answer, where a copy is cut.
std::vector<DWORD> SizesAround(std::size_t whole) {
  std::vector<DWORD> sizes = {0, 1, 2, 3};
  for (std::size_t d : {whole / 2, whole - 1, whole, whole + 1, whole + 2}) {
    if (d > 3 && d < fullSize) sizes.push_back(static_cast<DWORD>(d));
  }
  return sizes;
}

// A list read into a smaller buffer is the whole list's beginning, cut
// before the buffer's last two bytes and closed with two zeros; a value is
// cut before the last byte and closed with one.
void CheckCut(const std::string& whole, bool list, const Read& r, DWORD size) {
  if (size == 0) {
    if (r.answer != 0 || r.bytes != "X") std::abort();  // left alone
    return;
  }
  if (size == 1) {
    if (r.answer != 0 || r.bytes != std::string(1, '\0')) std::abort();
    return;
  }
  const std::size_t closing = list ? 2 : 1;
  if (whole.size() + 1 <= size) {
    if (r.answer != whole.size() || r.bytes.compare(0, whole.size(), whole) != 0) std::abort();
    return;
  }
  if (r.answer != size - closing || r.bytes.compare(0, size - closing, whole, 0, size - closing) != 0) std::abort();
  if (r.bytes.find_first_not_of('\0', size - closing) != std::string::npos) std::abort();
}

// A zero-separated list as GetPrivateProfileStringA gives it, checked at
// every buffer size around its length.
std::vector<std::string> List(const char* section, const std::string& file) {
  const Read full = ReadInto(section, nullptr, "", file, fullSize);
  if (full.answer >= fullSize - 2) std::abort();
  // The whole list with its separators, without the closing zero.
  const std::string whole = full.bytes.substr(0, full.answer);
  for (DWORD size : SizesAround(whole.size() + 1)) CheckCut(whole, true, ReadInto(section, nullptr, "", file, size), size);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < whole.size();) {
    std::string name(whole.c_str() + i);
    i += name.size() + 1;
    names.push_back(name);
  }
  return names;
}

// The value of a key, or nothing when the key is absent: a key is absent
// when two different defaults both come back.
std::optional<std::string> Value(const std::string& section, const std::string& key, const std::string& file) {
  std::string answers[2];
  const char* defaults[2] = {"\x01", "\x02"};
  for (int i = 0; i < 2; ++i) {
    const Read r = ReadInto(section.c_str(), key.c_str(), defaults[i], file, fullSize);
    if (r.answer >= fullSize - 1) std::abort();
    answers[i].assign(r.bytes.data(), r.answer);
  }
  if (answers[0] == defaults[0] && answers[1] == defaults[1]) return std::nullopt;
  if (answers[0] != answers[1]) std::abort();  // one key, two values
  for (DWORD size : SizesAround(answers[0].size() + 1)) {
    CheckCut(answers[0], false, ReadInto(section.c_str(), key.c_str(), defaults[0], file, size), size);
  }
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
  fullSize = static_cast<DWORD>(size + 16);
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
