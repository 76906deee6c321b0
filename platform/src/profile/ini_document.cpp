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
  if (const auto close = inner.find(']'); close != std::string_view::npos) inner = inner.substr(0, close);
  return TrimBlanks(inner);
}

}  // namespace

IniDocument::Line IniDocument::ParseLine(std::string text) {
  Line line;
  const std::string_view t(text);
  std::size_t begin = 0;
  while (begin < t.size() && (t[begin] == ' ' || t[begin] == '\t')) ++begin;
  const auto equals = t.find('=', begin);
  if (begin < t.size() && t[begin] != ';' && equals != std::string_view::npos) {
    std::size_t end = equals;
    while (end > begin && (t[end - 1] == ' ' || t[end - 1] == '\t')) --end;
    line.keyBegin = static_cast<std::uint32_t>(begin);
    line.keyEnd = static_cast<std::uint32_t>(end);
    line.equals = static_cast<std::uint32_t>(equals);
  }
  line.text = std::move(text);
  return line;
}

IniDocument::Line IniDocument::KeyLine(std::string_view key, std::string_view value) {
  Line line;
  line.text.reserve(key.size() + 1 + value.size());
  line.text.append(key).append(1, '=').append(value);
  line.keyBegin = 0;
  line.keyEnd = static_cast<std::uint32_t>(key.size());
  line.equals = static_cast<std::uint32_t>(key.size());
  return line;
}

std::size_t IniDocument::Section::FindKey(std::string_view key) const {
  if (!keys.empty()) {
    const auto it = keys.find(key);
    return it == keys.end() ? kNotFound : it->second;
  }
  for (std::size_t i = 0; i < keyEnd; ++i) {
    if (lines[i].IsKey() && EqualsIgnoringCase(lines[i].Key(), key)) return i;
  }
  return kNotFound;
}

void IniDocument::Section::AddToIndex(std::string_view key, std::size_t at) {
  ++keyCount;
  if (!keys.empty()) {
    keys.emplace(std::string(key), at);  // a key already present keeps its first place
  } else if (keyCount > kScanLimit) {
    RebuildIndex();
  }
}

void IniDocument::Section::RebuildIndex() {
  keys.clear();
  keyCount = 0;
  keyEnd = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].IsKey()) continue;
    ++keyCount;
    keyEnd = i + 1;
  }
  if (keyCount <= kScanLimit) return;
  keys.reserve(keyCount);
  for (std::size_t i = 0; i < keyEnd; ++i) {
    if (lines[i].IsKey()) keys.emplace(std::string(lines[i].Key()), i);
  }
}

IniDocument IniDocument::Parse(std::string_view text) {
  IniDocument doc;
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
    if (const auto name = SectionNameOf(line)) {
      Section s;
      s.header = std::string(line);
      s.name = std::string(*name);
      doc.sectionIndex_.emplace(s.name, doc.sections_.size());
      doc.sections_.push_back(std::move(s));
    } else if (doc.sections_.empty()) {
      doc.preamble_.emplace_back(line);
    } else {
      doc.sections_.back().lines.push_back(ParseLine(std::string(line)));
    }
  }
  for (auto& s : doc.sections_) s.RebuildIndex();
  return doc;
}

const IniDocument::Section* IniDocument::FindSection(std::string_view name) const {
  const auto it = sectionIndex_.find(name);
  return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

void IniDocument::RebuildSectionIndex() {
  sectionIndex_.clear();
  for (std::size_t i = 0; i < sections_.size(); ++i) sectionIndex_.emplace(sections_[i].name, i);
}

IniDocument::Placement IniDocument::PlanSet(std::string_view section, std::string_view key,
                                            std::string_view value) const {
  const Section* s = FindSection(section);
  if (s == nullptr) return canonical_ ? Placement::kAtEnd : Placement::kRewrite;
  const std::size_t k = s->FindKey(key);
  if (k != kNotFound) return s->lines[k].Value() == value ? Placement::kUnchanged : Placement::kRewrite;
  const bool atEnd = canonical_ && s == &sections_.back() && s->keyEnd == s->lines.size();
  return atEnd ? Placement::kAtEnd : Placement::kRewrite;
}

IniDocument::Placement IniDocument::Set(std::string_view section, std::string_view key, std::string_view value,
                                        std::string& appended) {
  const Placement plan = PlanSet(section, key, value);
  if (plan == Placement::kUnchanged) return plan;

  const auto it = sectionIndex_.find(section);
  if (it == sectionIndex_.end()) {
    Section s;
    s.header.reserve(section.size() + 2);
    s.header.append(1, '[').append(section).append(1, ']');
    s.name = std::string(section);
    s.lines.push_back(KeyLine(key, value));
    s.keyEnd = 1;
    s.keyCount = 1;
    if (plan == Placement::kAtEnd) {
      appended.append(s.header).append(kLineEnd).append(s.lines.back().text).append(kLineEnd);
    }
    sectionIndex_.emplace(s.name, sections_.size());
    sections_.push_back(std::move(s));
    return plan;
  }

  Section& s = sections_[it->second];
  if (const std::size_t k = s.FindKey(key); k != kNotFound) {
    // Replaced where it stands; the key keeps the spelling the file gave it.
    const std::string existingKey(s.lines[k].Key());
    s.lines[k] = KeyLine(existingKey, value);
    return plan;
  }
  const std::size_t at = s.keyEnd;
  s.lines.insert(s.lines.begin() + static_cast<std::ptrdiff_t>(at), KeyLine(key, value));
  s.keyEnd = at + 1;
  s.AddToIndex(key, at);
  if (plan == Placement::kAtEnd) appended.append(s.lines[at].text).append(kLineEnd);
  return plan;
}

bool IniDocument::DeleteKey(std::string_view section, std::string_view key) {
  const auto it = sectionIndex_.find(section);
  if (it == sectionIndex_.end()) return false;
  Section& s = sections_[it->second];
  const std::size_t k = s.FindKey(key);
  if (k == kNotFound) return false;
  s.lines.erase(s.lines.begin() + static_cast<std::ptrdiff_t>(k));
  s.RebuildIndex();
  return true;
}

bool IniDocument::DeleteSection(std::string_view section) {
  const auto it = sectionIndex_.find(section);
  if (it == sectionIndex_.end()) return false;
  sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(it->second));
  RebuildSectionIndex();
  return true;
}

std::optional<std::string_view> IniDocument::Find(std::string_view section, std::string_view key) const {
  const Section* s = FindSection(section);
  if (s == nullptr) return std::nullopt;
  const std::size_t k = s->FindKey(key);
  if (k == kNotFound) return std::nullopt;
  return s->lines[k].Value();
}

bool IniDocument::HasSection(std::string_view section) const { return FindSection(section) != nullptr; }

std::vector<std::string_view> IniDocument::SectionNames() const {
  std::vector<std::string_view> names;
  names.reserve(sections_.size());
  for (const auto& s : sections_) names.emplace_back(s.name);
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

std::string IniDocument::Serialize() const {
  std::size_t size = 0;
  for (const auto& l : preamble_) size += l.size() + kLineEnd.size();
  for (const auto& s : sections_) {
    size += s.header.size() + kLineEnd.size();
    for (const auto& l : s.lines) size += l.text.size() + kLineEnd.size();
  }
  std::string out;
  out.reserve(size);
  for (const auto& l : preamble_) out.append(l).append(kLineEnd);
  for (const auto& s : sections_) {
    out.append(s.header).append(kLineEnd);
    for (const auto& l : s.lines) out.append(l.text).append(kLineEnd);
  }
  return out;
}

std::optional<std::string_view> IniDocument::LastSectionName() const {
  if (sections_.empty()) return std::nullopt;
  return sections_.back().name;
}

}  // namespace platform::profile
