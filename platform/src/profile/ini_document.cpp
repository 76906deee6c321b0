/*
 * Parses profile text into sections of lines, edits those lines in place and joins them into text
 * again. Parse cuts the text into lines stored in the arena, then builds an index for each long
 * section; Set and the deletions locate their target through the same look-ups that Find uses.
 * Positions are the shared currency: the indexes, keyEnd and lastSection_ hold positions in the
 * vectors, so deletions only mark entries, and whatever really removes entries must rebuild the
 * indexes afterwards. Edits also count abandoned arena bytes, which CompactArena reclaims.
 */
#include "profile/ini_document.hpp"

namespace platform::profile {
namespace {

constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);
// Up to this many keys a section is scanned; beyond it, it keeps an index.
constexpr std::size_t kScanLimit = 24;

// "[name]" lines open a section; the name ends at the first ']'.
std::optional<std::string_view> SectionNameOf(std::string_view line) {
  const std::string_view t = TrimBlanks(line);
  if (t.empty() || t.front() != '[') return std::nullopt;
  std::string_view inner = t.substr(1);
  // Without a ']' the rest of the line is the name, so "[ Main" names "Main" just as "[ Main ] x"
  // does.
  if (const auto close = inner.find(']'); close != std::string_view::npos) inner = inner.substr(0, close);
  return TrimBlanks(inner);
}

}  // namespace

IniDocument::Line IniDocument::AddParsedLine(std::string_view t) {
  Line line;
  line.text = arena_.Append({t});
  line.length = static_cast<std::uint32_t>(t.size());
  std::size_t begin = 0;
  while (begin < t.size() && (t[begin] == ' ' || t[begin] == '\t')) ++begin;
  const auto equals = t.find('=', begin);
  // Blank lines, lines starting with ';' and lines without '=' keep zero key bounds and so are
  // carried along as plain text. For "  Color = red" begin is 2, equals 8 and end 7, which gives
  // the key "Color"; for "=red" begin and end are both 0, so it is no key line either.
  if (begin < t.size() && t[begin] != ';' && equals != std::string_view::npos) {
    std::size_t end = equals;
    while (end > begin && (t[end - 1] == ' ' || t[end - 1] == '\t')) --end;
    line.keyBegin = static_cast<std::uint32_t>(begin);
    line.keyEnd = static_cast<std::uint32_t>(end);
    line.equals = static_cast<std::uint32_t>(equals);
    line.keyHash = FoldedHash32(t.substr(begin, end - begin));
  }
  return line;
}

// The hash must be FoldedHash32 of the key, since look-ups compare it before the spelling. The key
// starts at 0, so its length is also the position of the '='.
IniDocument::Line IniDocument::AddKeyLine(std::string_view key, std::string_view value, std::uint32_t keyHash) {
  Line line;
  line.text = arena_.Append({key, "=", value});
  line.length = static_cast<std::uint32_t>(key.size() + 1 + value.size());
  line.keyBegin = 0;
  line.keyEnd = static_cast<std::uint32_t>(key.size());
  line.equals = static_cast<std::uint32_t>(key.size());
  line.keyHash = keyHash;
  return line;
}

std::size_t IniDocument::Section::FindKey(std::string_view key) const {
  return FindKey(key, FoldedHash32(key));
}

std::size_t IniDocument::Section::FindKey(std::string_view key, std::uint32_t hash) const {
  // An index that deletions have emptied falls back to the scan, which then finds nothing or what
  // is left.
  if (!keys.Empty()) return keys.Find(key, hash, [&](std::size_t i) { return lines[i].Key(); });
  for (std::size_t i = 0; i < keyEnd; ++i) {
    const Line& l = lines[i];
    if (l.IsKey() && l.keyHash == hash && EqualsIgnoringCase(l.Key(), key)) return i;
  }
  return kNotFound;
}

// The line must already stand at `at`, because its hash is read from there. The 25th key takes the
// section past the scan limit and builds the index from all lines.
void IniDocument::Section::AddToIndex(std::string_view key, std::size_t at) {
  ++keyCount;
  if (!keys.Empty()) {
    const std::uint32_t hash = lines[at].keyHash;
    if (keys.Find(key, hash, [&](std::size_t i) { return lines[i].Key(); }) == kNotFound) {
      keys.Insert(hash, at);
    } else {
      duplicateKeys = true;
    }
  } else if (keyCount > kScanLimit) {
    RebuildIndex();
  }
}

// Derives the key count, keyEnd and the duplicate flag from the lines alone, so it is right after
// any change of positions. The first pass has to finish before the second, as the count decides
// whether the index is kept or thrown away on return.
void IniDocument::Section::RebuildIndex() {
  keys.Clear();
  keyCount = 0;
  keyEnd = 0;
  duplicateKeys = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].IsKey()) continue;
    ++keyCount;
    keyEnd = i + 1;
  }
  const bool indexed = keyCount > kScanLimit;
  NameIndex seen;  // when scanned, only to tell whether a key occurs twice
  NameIndex& index = indexed ? keys : seen;
  for (std::size_t i = 0; i < keyEnd; ++i) {
    if (!lines[i].IsKey()) continue;
    const std::uint32_t hash = lines[i].keyHash;
    // A key that occurs twice is found at its first place.
    if (index.Find(lines[i].Key(), hash, [&](std::size_t k) { return lines[k].Key(); }) == kNotFound) {
      index.Insert(hash, i);
    } else {
      duplicateKeys = true;
    }
  }
}

// Erasing shifts the lines behind, which makes the positions in the index stale until it is
// rebuilt.
void IniDocument::Section::DropRemovedLines() {
  std::erase_if(lines, [](const Line& l) { return l.removed; });
  removedLines = 0;
  RebuildIndex();
}

IniDocument IniDocument::Parse(std::string_view text) {
  IniDocument doc;
  doc.arena_.Reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto newline = text.find('\n', pos);
    std::string_view line;
    if (newline == std::string_view::npos) {
      line = text.substr(pos);
      pos = text.size();
      doc.canonical_ = false;  // the last line has no line end
    } else {
      line = text.substr(pos, newline - pos);
      pos = newline + 1;
      if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
      } else {
        doc.canonical_ = false;
      }
    }
    // Asked before looking for a key, so "[a=b]" opens a section instead of setting a key.
    if (const auto name = SectionNameOf(line)) {
      Section s;
      s.header = std::string(line);
      s.name = std::string(*name);
      s.nameHash = FoldedHash32(s.name);
      doc.sections_.push_back(std::move(s));
      doc.IndexSection(doc.sections_.size() - 1);
    } else if (doc.sections_.empty()) {
      doc.preamble_.emplace_back(line);
    } else {
      doc.sections_.back().lines.push_back(doc.AddParsedLine(line));
    }
  }
  // Done once after the last line, since AddParsedLine leaves keyEnd and the counts untouched and
  // FindKey relies on them.
  for (auto& s : doc.sections_) s.RebuildIndex();
  return doc;
}

// A section named twice is found at its first place.
void IniDocument::IndexSection(std::size_t i) {
  const Section& s = sections_[i];
  if (s.removed) return;
  const auto nameAt = [&](std::size_t k) { return std::string_view(sections_[k].name); };
  if (sectionIndex_.Find(s.name, s.nameHash, nameAt) == kNotFound) {
    sectionIndex_.Insert(s.nameHash, i);
  } else {
    duplicateSections_ = true;
  }
}

const IniDocument::Section* IniDocument::FindSection(std::string_view name) const {
  const std::size_t i = FindSectionIndex(name);
  return i == kNotFound ? nullptr : &sections_[i];
}

// Needed whenever sections have moved; going through them in file order is what lets the first of
// two equal names win.
void IniDocument::RebuildSectionIndex() {
  lastSection_ = kNotFound;
  sectionIndex_.Clear();
  duplicateSections_ = false;
  for (std::size_t i = 0; i < sections_.size(); ++i) IndexSection(i);
}

std::size_t IniDocument::FindSectionIndex(std::string_view name) const {
  // Runs of writes go to one section after the other: the last one found
  // is asked first.
  if (lastSection_ < sections_.size() && EqualsIgnoringCase(sections_[lastSection_].name, name)) {
    // This shortcut never yields a later duplicate: lastSection_ is set only from the index or
    // from a section just added because its name was missing. When unset it is the largest size_t
    // and fails the range check.
    return lastSection_;
  }
  const std::size_t i = sectionIndex_.Find(name, FoldedHash32(name), [&](std::size_t k) {
    return std::string_view(sections_[k].name);
  });
  if (i != kNotFound) lastSection_ = i;
  return i;
}

IniDocument::Edit IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  const std::size_t si = FindSectionIndex(section);
  if (si == kNotFound) {
    Section s;
    s.header.reserve(section.size() + 2);
    s.header.append(1, '[').append(section).append(1, ']');
    s.name = std::string(section);
    s.lines.reserve(8);
    s.lines.push_back(AddKeyLine(key, value, FoldedHash32(key)));
    s.keyEnd = 1;
    s.keyCount = 1;
    s.nameHash = FoldedHash32(s.name);
    sections_.push_back(std::move(s));
    lastSection_ = sections_.size() - 1;
    // The failed search above shows that the name is not stored yet, as Insert requires.
    sectionIndex_.Insert(sections_.back().nameHash, lastSection_);
    return Edit::kAddedSectionAtEnd;
  }

  Section& s = sections_[si];
  const std::uint32_t keyHash = FoldedHash32(key);
  if (const std::size_t k = s.FindKey(key, keyHash); k != kNotFound) {
    // The comparison is exact, so a change of case in the value counts as an edit.
    if (s.lines[k].Value() == value) return Edit::kNone;
    // Replaced where it stands; the key keeps the spelling the file gave it.
    const std::string existingKey(s.lines[k].Key());
    deadArena_ += s.lines[k].length;
    s.lines[k] = AddKeyLine(existingKey, value, keyHash);
    CompactArena();
    return Edit::kChangedInside;
  }
  // Must be worked out before the insertion. Comments or blank lines after the last key, or
  // deleted entries still held at the end, make this false, and the edit is then reported as one
  // inside the text.
  const bool atEnd = si + 1 == sections_.size() && s.keyEnd == s.lines.size();
  const std::size_t at = s.keyEnd;
  // Only lines without a key lie at or behind keyEnd, so the insertion shifts no position that the
  // index holds.
  s.lines.insert(s.lines.begin() + static_cast<std::ptrdiff_t>(at), AddKeyLine(key, value, keyHash));
  s.keyEnd = at + 1;
  s.AddToIndex(key, at);
  return atEnd ? Edit::kAddedKeyAtEnd : Edit::kChangedInside;
}

void IniDocument::Forget(const Line& line) { deadArena_ += line.length; }

bool IniDocument::DeleteKey(std::string_view section, std::string_view key) {
  const std::size_t si = FindSectionIndex(section);
  if (si == kNotFound) return false;
  Section& s = sections_[si];
  const std::size_t k = s.FindKey(key);
  if (k == kNotFound) return false;
  Line& line = s.lines[k];
  // Has to come before the line is reset, because the reset clears the hash under which the index
  // stored it.
  if (!s.keys.Empty()) s.keys.Erase(line.keyHash, k);
  Forget(line);
  line = Line{};
  // The empty line keeps its slot, so the positions of the lines behind it stay valid. With 100
  // lines and no duplicate keys, the 67th deletion is the first to exceed 100 / 2 + 16 and drops
  // them all.
  line.removed = true;
  --s.keyCount;
  ++s.removedLines;
  if (k + 1 == s.keyEnd) {
    while (s.keyEnd > 0 && !s.lines[s.keyEnd - 1].IsKey()) --s.keyEnd;
  }
  // A key that occurs again further down is found from now on.
  if (s.duplicateKeys || s.removedLines > s.lines.size() / 2 + 16) s.DropRemovedLines();
  CompactArena();
  return true;
}

bool IniDocument::DeleteSection(std::string_view section) {
  const std::size_t si = FindSectionIndex(section);
  if (si == kNotFound) return false;
  Section& s = sections_[si];
  sectionIndex_.Erase(s.nameHash, si);
  for (const Line& line : s.lines) Forget(line);
  s.lines = {};
  s.keys.Clear();
  // The entry stays in the vector, so positions in the section index still hold; name look-ups
  // miss it because its slot was erased.
  s.removed = true;
  ++removedSections_;
  lastSection_ = kNotFound;
  // A section named again further down is found from now on.
  if (duplicateSections_ || removedSections_ > sections_.size() / 2 + 16) {
    std::erase_if(sections_, [](const Section& x) { return x.removed; });
    removedSections_ = 0;
    RebuildSectionIndex();
  }
  CompactArena();
  return true;
}

void IniDocument::CompactArena() {
  // Both limits must be reached: with 200,000 bytes used, 70,000 dead bytes are left alone, while
  // 100,000 cause a copy. The cost of copying is thus spread over many edits.
  if (deadArena_ < 64 * 1024 || deadArena_ < arena_.Used() / 2) return;
  TextArena arena;
  arena.Reserve(arena_.Used() - deadArena_);  // the one allocation: nothing below can fail
  for (auto& s : sections_) {
    for (auto& line : s.lines) {
      // Key bounds are relative to the line's start, so only the text pointer changes.
      if (!line.removed) line.text = arena.Append({line.Text()});
    }
  }
  arena_ = std::move(arena);
  deadArena_ = 0;
}

// The view points into the arena; copy it before the next change, which may compact the arena and
// move the text.
std::optional<std::string_view> IniDocument::Find(std::string_view section, std::string_view key) const {
  const Section* s = FindSection(section);
  if (s == nullptr) return std::nullopt;
  const std::size_t k = s->FindKey(key);
  if (k == kNotFound) return std::nullopt;
  return s->lines[k].Value();
}

// The views refer to strings inside the sections, so adding or deleting a section can invalidate
// them.
std::vector<std::string_view> IniDocument::SectionNames() const {
  std::vector<std::string_view> names;
  names.reserve(sections_.size());
  for (const auto& s : sections_) {
    if (!s.removed) names.emplace_back(s.name);
  }
  return names;
}

std::vector<std::string_view> IniDocument::KeyNames(std::string_view section) const {
  std::vector<std::string_view> names;
  if (const Section* s = FindSection(section)) {
    for (const auto& line : s->lines) {
      if (line.IsKey()) names.push_back(line.Key());
    }
  }
  return names;
}

// Adds up the lengths first so that the output is allocated once. Both passes must skip the same
// deleted lines and sections for the size to match.
std::string IniDocument::Serialize() const {
  std::size_t size = 0;
  for (const auto& l : preamble_) size += l.size() + kLineEnd.size();
  for (const auto& s : sections_) {
    if (s.removed) continue;
    size += s.header.size() + kLineEnd.size();
    for (const auto& l : s.lines) size += l.removed ? 0 : l.length + kLineEnd.size();
  }
  std::string out;
  out.reserve(size);
  for (const auto& l : preamble_) out.append(l).append(kLineEnd);
  for (const auto& s : sections_) {
    if (s.removed) continue;
    out.append(s.header).append(kLineEnd);
    for (const auto& l : s.lines) {
      if (!l.removed) out.append(l.Text()).append(kLineEnd);
    }
  }
  return out;
}

}  // namespace platform::profile
