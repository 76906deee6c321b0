#pragma once
// The parsed form of one profile file: the lines before the first section,
// then each section with its lines, exactly as read, so that writing it back
// changes only what a call changed. Lookups go through case-insensitive
// indexes; a section or key that occurs twice is found at its first place.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "profile/ascii_case.hpp"

namespace platform::profile {

inline constexpr std::string_view kLineEnd = "\r\n";

class IniDocument {
 public:
  // What a change does to the file's text.
  enum class Placement {
    kUnchanged,  // nothing to write
    kAtEnd,      // text added after the file's last byte, nothing else moved
    kRewrite,    // the file has to be written anew
  };

  // Any text parses; lines may end in LF or CRLF.
  static IniDocument Parse(std::string_view text);

  // What Set would do, without doing it.
  Placement PlanSet(std::string_view section, std::string_view key, std::string_view value) const;
  // Sets the key; when the change lies at the end, the text it adds to the
  // file is appended to `appended`.
  Placement Set(std::string_view section, std::string_view key, std::string_view value, std::string& appended);
  // False when there was nothing to delete.
  bool DeleteKey(std::string_view section, std::string_view key);
  bool DeleteSection(std::string_view section);

  // The value as it stands after the '=', blanks around it removed.
  std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;
  bool HasSection(std::string_view section) const;
  // Names in file order; a name that occurs twice is listed twice.
  std::vector<std::string_view> SectionNames() const;
  std::vector<std::string_view> KeyNames(std::string_view section) const;

  // The whole file, every line ended by CRLF.
  std::string Serialize() const;
  // True when Serialize gives back exactly the text that was parsed (every
  // line ended by CRLF): only then can a change be written as an append.
  bool Canonical() const { return canonical_; }
  void MarkCanonical() { canonical_ = true; }
  // The name of the section the file ends in, if any.
  std::optional<std::string_view> LastSectionName() const;

 private:
  struct Line {
    std::string text;  // without its line end
    std::uint32_t keyBegin = 0;
    std::uint32_t keyEnd = 0;  // keyBegin == keyEnd: not a key line
    std::uint32_t equals = 0;
    bool IsKey() const { return keyEnd > keyBegin; }
    std::string_view Key() const { return std::string_view(text).substr(keyBegin, keyEnd - keyBegin); }
    std::string_view Value() const { return TrimBlanks(std::string_view(text).substr(equals + 1)); }
  };
  using NameIndex = std::unordered_map<std::string, std::size_t, CaseInsensitiveHash, CaseInsensitiveEqual>;

  struct Section {
    std::string header;  // the "[name]" line as it stands
    std::string name;
    std::vector<Line> lines;
    std::size_t keyEnd = 0;  // one past the last key line
    std::size_t keyCount = 0;
    NameIndex keys;  // built once the section is too long to scan

    std::size_t FindKey(std::string_view key) const;
    void AddToIndex(std::string_view key, std::size_t at);
    void RebuildIndex();
  };

  static Line ParseLine(std::string text);
  static Line KeyLine(std::string_view key, std::string_view value);
  const Section* FindSection(std::string_view name) const;
  void RebuildSectionIndex();

  std::vector<std::string> preamble_;
  std::vector<Section> sections_;
  NameIndex sectionIndex_;
  bool canonical_ = true;
};

}  // namespace platform::profile
