#pragma once
// The parsed form of one profile file: the lines before the first section,
// then each section with its lines, exactly as read, so that writing it back
// changes only what a call changed. Lookups go through case-insensitive
// indexes; a section or key that occurs twice is found at its first place.
// The document knows nothing of files: it parses text, answers look-ups,
// takes changes and gives its text back.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "profile/ascii_case.hpp"
#include "profile/name_index.hpp"
#include "profile/text_arena.hpp"

namespace platform::profile {

inline constexpr std::string_view kLineEnd = "\r\n";

class IniDocument {
 public:
  // What a change did to the document's text.
  enum class Edit {
    kNone,               // the text is as it was
    kAddedKeyAtEnd,      // one key line was added after the last line
    kAddedSectionAtEnd,  // a section with one key was added after the last line
    kChangedInside,      // anything else
  };

  // Any text parses; lines may end in LF or CRLF.
  static IniDocument Parse(std::string_view text);

  // Sets the key: replaced where it stands, or added after the section's
  // last key, or added with a new section at the end. A key added at the end
  // reads "key=value"; a new section's line reads "[section]".
  Edit Set(std::string_view section, std::string_view key, std::string_view value);
  // False when there was nothing to delete.
  bool DeleteKey(std::string_view section, std::string_view key);
  bool DeleteSection(std::string_view section);

  // The value as it stands after the '=', blanks around it removed.
  std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;
  // Names in file order; a name that occurs twice is listed twice.
  std::vector<std::string_view> SectionNames() const;
  std::vector<std::string_view> KeyNames(std::string_view section) const;

  // The whole file, every line ended by CRLF.
  std::string Serialize() const;
  // True when Serialize gives back exactly the text that was parsed (every
  // line ended by CRLF).
  bool Canonical() const { return canonical_; }

 private:
  // A line of the file: its text lies in the document's arena, so that
  // adding a line costs no allocation of its own. A replaced or deleted
  // line's old text stays there unused until that is half the arena; then
  // the arena is made again from the lines in use. Deleted lines and
  // sections are marked and dropped in the same way, so that a run of
  // deletions costs what it deletes.
  struct Line {
    const char* text = nullptr;  // in the arena
    std::uint32_t length = 0;
    std::uint32_t keyBegin = 0;  // relative to begin
    std::uint32_t keyEnd = 0;    // keyBegin == keyEnd: not a key line
    std::uint32_t equals = 0;
    std::uint32_t keyHash = 0;  // of the folded key: most keys that differ are told apart by it alone
    bool removed = false;       // deleted: no longer part of the text
    bool IsKey() const { return keyEnd > keyBegin; }
    std::string_view Text() const { return {text, length}; }
    std::string_view Key() const { return Text().substr(keyBegin, keyEnd - keyBegin); }
    std::string_view Value() const { return TrimBlanks(Text().substr(equals + 1)); }
  };

  struct Section {
    std::string header;  // the "[name]" line as it stands
    std::string name;
    std::vector<Line> lines;
    std::size_t keyEnd = 0;  // one past the last key line
    std::size_t keyCount = 0;
    NameIndex keys;  // built once the section is too long to scan
    std::uint32_t nameHash = 0;
    bool duplicateKeys = false;    // a key occurs twice: a deletion makes the later one found
    std::size_t removedLines = 0;  // deleted lines still held
    bool removed = false;          // deleted: no longer part of the text

    std::size_t FindKey(std::string_view key) const;
    std::size_t FindKey(std::string_view key, std::uint32_t hash) const;
    void AddToIndex(std::string_view key, std::size_t at);
    void RebuildIndex();
    void DropRemovedLines();
  };

  Line AddParsedLine(std::string_view text);
  Line AddKeyLine(std::string_view key, std::string_view value, std::uint32_t keyHash);
  const Section* FindSection(std::string_view name) const;
  std::size_t FindSectionIndex(std::string_view name) const;
  void RebuildSectionIndex();
  void IndexSection(std::size_t i);
  void Forget(const Line& line);
  void CompactArena();

  TextArena arena_;
  std::vector<std::string> preamble_;
  std::vector<Section> sections_;
  NameIndex sectionIndex_;
  mutable std::size_t lastSection_ = static_cast<std::size_t>(-1);  // the section found last
  bool canonical_ = true;
  bool duplicateSections_ = false;  // a section name occurs twice
  std::size_t removedSections_ = 0;
  std::size_t deadArena_ = 0;  // bytes of the arena no line uses any more
};

}  // namespace platform::profile
