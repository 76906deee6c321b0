#pragma once
// The changes a caller asks of a profile file, and a compact log of them:
// the edits a file has not yet received, kept so that they can be made
// again on the file as it stands after a change from outside.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "profile/ini_document.hpp"

namespace platform::profile {

struct EditRequest {
  enum class Kind : char { kSet, kDeleteKey, kDeleteSection };
  Kind kind;
  std::string_view section;
  std::string_view key;
  std::string_view value;
};

// Makes the change in `doc`.
inline IniDocument::Edit ApplyEdit(IniDocument& doc, const EditRequest& r) {
  switch (r.kind) {
    case EditRequest::Kind::kDeleteKey:
      return doc.DeleteKey(r.section, r.key) ? IniDocument::Edit::kChangedInside : IniDocument::Edit::kNone;
    case EditRequest::Kind::kDeleteSection:
      return doc.DeleteSection(r.section) ? IniDocument::Edit::kChangedInside : IniDocument::Edit::kNone;
    case EditRequest::Kind::kSet:
      break;
  }
  return doc.Set(r.section, r.key, r.value);
}

// Requests one after the other in one string: a kind byte, three lengths,
// then the three texts. One growing buffer, no allocation per edit.
class EditLog {
 public:
  bool Empty() const { return bytes_.empty(); }
  std::size_t Size() const { return bytes_.size(); }
  void Clear() { bytes_.clear(); }
  // Cuts the log back to an earlier Size().
  void Truncate(std::size_t size) { bytes_.resize(size); }

  void Add(const EditRequest& r) {
    const std::uint32_t lengths[3] = {static_cast<std::uint32_t>(r.section.size()),
                                      static_cast<std::uint32_t>(r.key.size()),
                                      static_cast<std::uint32_t>(r.value.size())};
    const std::size_t at = bytes_.size();
    bytes_.resize(at + 1 + sizeof lengths + r.section.size() + r.key.size() + r.value.size());
    char* out = bytes_.data() + at;
    *out++ = static_cast<char>(r.kind);
    std::memcpy(out, lengths, sizeof lengths);
    out += sizeof lengths;
    for (const std::string_view text : {r.section, r.key, r.value}) {
      if (!text.empty()) std::memcpy(out, text.data(), text.size());
      out += text.size();
    }
  }

  template <typename Visit>
  void ForEach(Visit&& visit) const {
    std::size_t at = 0;
    while (at < bytes_.size()) {
      EditRequest r{static_cast<EditRequest::Kind>(bytes_[at]), {}, {}, {}};
      std::uint32_t lengths[3];
      std::memcpy(lengths, bytes_.data() + at + 1, sizeof lengths);
      at += 1 + sizeof lengths;
      const std::string_view all(bytes_);
      r.section = all.substr(at, lengths[0]);
      r.key = all.substr(at + lengths[0], lengths[1]);
      r.value = all.substr(at + lengths[0] + lengths[1], lengths[2]);
      at += std::size_t{lengths[0]} + lengths[1] + lengths[2];
      visit(r);
    }
  }

 private:
  std::string bytes_;
};

}  // namespace platform::profile
