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
  // From now on Serialize gives back exactly the text on disk.
  void MarkCanonical() { canonical_ = true; }
  // The name of the section the file ends in, if any.
  std::optional<std::string_view> LastSectionName() const;

 private:
  // A line of the file: its text lies in the document's arena, which only
  // grows (a replaced line's old text stays there unused), so that adding a
  // line costs no allocation of its own.
  struct Line {
    std::size_t begin = 0;
    std::uint32_t length = 0;
    std::uint32_t keyBegin = 0;  // relative to begin
    std::uint32_t keyEnd = 0;    // keyBegin == keyEnd: not a key line
    std::uint32_t equals = 0;
    std::uint32_t keyHash = 0;  // of the folded key: most keys that differ are told apart by it alone
    bool IsKey() const { return keyEnd > keyBegin; }
    std::string_view Text(const std::string& arena) const { return std::string_view(arena).substr(begin, length); }
    std::string_view Key(const std::string& arena) const { return Text(arena).substr(keyBegin, keyEnd - keyBegin); }
    std::string_view Value(const std::string& arena) const { return TrimBlanks(Text(arena).substr(equals + 1)); }
  };
  using NameIndex = std::unordered_map<std::string, std::size_t, CaseInsensitiveHash, CaseInsensitiveEqual>;

  struct Section {
    std::string header;  // the "[name]" line as it stands
    std::string name;
    std::vector<Line> lines;
    std::size_t keyEnd = 0;  // one past the last key line
    std::size_t keyCount = 0;
    NameIndex keys;  // built once the section is too long to scan

    std::size_t FindKey(const std::string& arena, std::string_view key) const;
    std::size_t FindKey(const std::string& arena, std::string_view key, std::uint32_t hash) const;
    void AddToIndex(const std::string& arena, std::string_view key, std::size_t at);
    void RebuildIndex(const std::string& arena);
  };

  Line AddParsedLine(std::string_view text);
  Line AddKeyLine(std::string_view key, std::string_view value, std::uint32_t keyHash);
  const Section* FindSection(std::string_view name) const;
  std::size_t FindSectionIndex(std::string_view name) const;
  void RebuildSectionIndex();

  std::string arena_;
  std::vector<std::string> preamble_;
  std::vector<Section> sections_;
  NameIndex sectionIndex_;
  mutable std::size_t lastSection_ = static_cast<std::size_t>(-1);  // the section found last
  // True when Serialize gives back exactly the text that was parsed (every
  // line ended by CRLF): only then can a change be written as an append.
  bool canonical_ = true;
};

}  // namespace platform::profile
