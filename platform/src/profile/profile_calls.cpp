// The private-profile calls: argument checks and Windows' answer forms
// around the cache, which does the work.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/fault_sites.hpp"
#include "platform/faults.hpp"
#include "platform/profile.hpp"
#include "profile/profile_cache.hpp"

namespace {

using platform::profile::IniDocument;
using platform::profile::ProfileCache;
using platform::profile::TrimBlanks;
using platform::profile::EditRequest;

// Turns the private-profile calls into operations on the shared ProfileCache. A write trims and
// checks its names, packs them into an EditRequest and hands that to the cache; a read passes a
// callback that copies the answer out while the document is at hand. Null arguments choose the
// operation, such as a deletion or a list of names. The extern "C" functions at the end turn an
// exception into the failure answer of their call.
bool HasLineBreak(std::string_view s) {
  for (char c : s) {
    if (c == '\r' || c == '\n') return true;
  }
  return false;
}

// Absolute names are used as they are, without a copy.
std::string_view ResolvedPath(const char* fileName, std::string& storage) {
  // The result points into fileName or into storage, so both must outlive it.
  if (fileName[0] == '/') return fileName;
  storage = platform::ProfilePath(fileName);
  return storage;
}

// Names that would read back as something else are refused.
bool WritableSection(std::string_view s) { return !HasLineBreak(s) && s.find(']') == std::string_view::npos; }
bool WritableKey(std::string_view k) {
  // An '=' would end the key early, and a leading '[' or ';' would make the line a section header
  // or a comment. An empty key is refused, while WritableSection lets an empty section name
  // through.
  return !k.empty() && !HasLineBreak(k) && k.find('=') == std::string_view::npos && k.front() != '[' &&
         k.front() != ';';
}

// The value without blanks around it and without one pair of enclosing quotes.
std::string_view Unquoted(std::string_view v) {
  // The size test keeps a lone quote from counting as both ends of a pair. One pair goes at most,
  // and only when both ends match: "a b" in double quotes gives a b.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    v = v.substr(1, v.size() - 2);
  }
  return v;
}

DWORD CopyText(std::string_view text, LPSTR buffer, DWORD size) {
  if (buffer == nullptr || size == 0) return 0;
  // One byte is kept for the zero: "hello" with size 4 gives "hel" and returns 3.
  const std::size_t n = std::min<std::size_t>(text.size(), size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<DWORD>(n);
}

// Names, each followed by a zero, and one more zero after the last. A list
// that does not fit is cut: as much of it as fits before the last two
// bytes, then two zeros, and the answer size - 2.
DWORD CopyNameList(const std::vector<std::string_view>& names, LPSTR buffer, DWORD size) {
  if (buffer == nullptr || size == 0) return 0;
  if (size < 2) {
    buffer[0] = '\0';
    return 0;
  }
  const std::size_t room = size - 2;  // bytes before the two closing zeros
  std::size_t at = 0;
  for (const auto name : names) {
    if (at + name.size() + 1 > size - 1) {
      if (at < room) std::memcpy(buffer + at, name.data(), std::min(name.size(), room - at));
      buffer[size - 2] = '\0';
      buffer[size - 1] = '\0';
      return size - 2;
    }
    std::memcpy(buffer + at, name.data(), name.size());
    at += name.size();
    buffer[at++] = '\0';
  }
  buffer[at] = '\0';
  return static_cast<DWORD>(at);
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
  if (fileName == nullptr || *fileName == '\0') return FALSE_;
  std::string storage;
  const std::string_view path = ResolvedPath(fileName, storage);
  if (section == nullptr) {
    if (key != nullptr || value != nullptr) return FALSE_;
    return ProfileCache::Instance().FlushAndForget(path) ? TRUE_ : FALSE_;
  }
  if (platform::faults::Enter(platform::faults::Site::WritePrivateProfileStringA, key != nullptr ? key : "")) {
    // What earlier calls wrote is in the file when a write fails.
    ProfileCache::Instance().FlushAll();
    return FALSE_;
  }
  EditRequest request{EditRequest::Kind::kSet, TrimBlanks(section), {}, {}};
  if (!WritableSection(request.section)) return FALSE_;
  if (key == nullptr) {
    request.kind = EditRequest::Kind::kDeleteSection;
  } else {
    request.key = TrimBlanks(key);
    if (!WritableKey(request.key)) return FALSE_;
    if (value == nullptr) {
      request.kind = EditRequest::Kind::kDeleteKey;
    } else {
      request.value = value;
      if (HasLineBreak(request.value)) return FALSE_;
    }
  }
  if (ProfileCache::Instance().Write(path, request)) return TRUE_;
  ProfileCache::Instance().FlushAll();
  return FALSE_;
}

DWORD GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                       LPCSTR fileName) {
  // The default is trimmed but keeps its quotes, unlike a value found in the file.
  std::string_view fallback = TrimBlanks(defaultValue != nullptr ? defaultValue : "");
  if (fileName == nullptr || *fileName == '\0') return CopyText(fallback, buffer, size);
  DWORD copied = 0;
  ProfileCache::Instance().Read(platform::ProfilePath(fileName), [&](const IniDocument* doc) {
    if (section == nullptr) {
      copied = CopyNameList(doc != nullptr ? doc->SectionNames() : std::vector<std::string_view>{}, buffer, size);
      return;
    }
    if (key == nullptr) {
      copied = CopyNameList(doc != nullptr ? doc->KeyNames(TrimBlanks(section)) : std::vector<std::string_view>{},
                            buffer, size);
      return;
    }
    const auto value = doc != nullptr ? doc->Find(TrimBlanks(section), TrimBlanks(key)) : std::nullopt;
    // The test is for presence, not for content: a key with an empty value gives the empty string
    // and not the default.
    copied = CopyText(value ? Unquoted(*value) : fallback, buffer, size);
  });
  return copied;
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName) {
  if (section == nullptr || key == nullptr || fileName == nullptr) return static_cast<UINT>(defaultValue);
  std::string text;
  bool found = false;
  ProfileCache::Instance().Read(platform::ProfilePath(fileName), [&](const IniDocument* doc) {
    if (doc == nullptr) return;
    if (const auto value = doc->Find(TrimBlanks(section), TrimBlanks(key))) {
      found = true;
      // Copied, because the text is parsed after the callback has ended.
      text = std::string(Unquoted(*value));
    }
  });
  if (!found) return static_cast<UINT>(defaultValue);
  // Trimmed again, since removing the quotes can bare blanks that stood inside them.
  std::string_view t = TrimBlanks(text);
  bool negative = false;
  if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  unsigned long long magnitude = 0;
  for (char c : t) {
    // Parsing ends at the first character that is no digit: "12abc" gives 12, and "abc" gives 0
    // rather than the default.
    if (c < '0' || c > '9') break;
    // The cap keeps the next multiplication by ten within 64 bits, however many digits follow.
    magnitude = std::min<unsigned long long>(magnitude * 10 + static_cast<unsigned>(c - '0'), 1ull << 32);
  }
  const long long v = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
  return static_cast<UINT>(v);
}

}  // namespace

// No exception leaves a profile call: running out of memory is a call that
// failed (a write not made, a read that gives the default).
extern "C" {

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
  try {
    return WriteProfileString(section, key, value, fileName);
  } catch (...) {
    return FALSE_;
  }
}

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName) {
  // Checked before the try block, because the handler below writes to buffer[0].
  if (buffer == nullptr || size == 0) return 0;
  try {
    return GetProfileString(section, key, defaultValue, buffer, size, fileName);
  } catch (...) {
    if (section != nullptr && key != nullptr) {
      return CopyText(TrimBlanks(defaultValue != nullptr ? defaultValue : ""), buffer, size);
    }
    buffer[0] = '\0';  // an empty list
    if (size >= 2) buffer[1] = '\0';
    return 0;
  }
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName) {
  try {
    return GetProfileInt(section, key, defaultValue, fileName);
  } catch (...) {
    return static_cast<UINT>(defaultValue);
  }
}

}  // extern "C"

namespace platform {
bool FlushProfiles() { return profile::FlushAllProfiles(); }
}  // namespace platform
