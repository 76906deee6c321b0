/*
 * Builds the objects that carry numbers, texts, arrays and data sets, each pairing C++ storage it
 * owns with a record that points into that storage or holds the value itself. Constructors fill
 * the record; text and data objects do so through Lay, which can later rewrite it for the other
 * interface revision. Clone goes through the constructors again, so a copy's pointers lead to its
 * own storage. The free functions go the other way: they check a record's type id before casting,
 * and give null or nullopt for a null or foreign object.
 */
#include "host/objects.hpp"

#include <algorithm>
#include <cstring>
#include <new>

namespace host {

NumberValue::NumberValue(double value) {
  record_.header = 0;
  record_.typeId = hostapi::kNumberTypeId;
  record_.value = value;
}

std::unique_ptr<HostObject> NumberValue::Clone() const { return std::make_unique<NumberValue>(record_.value); }

namespace {
// Room for either revision's record, so Lay can switch between them without reallocating. Rounded
// up to whole max_align_t units: where that is 16 bytes, 33 bytes take 3 units.
std::size_t TextStorageWords(std::size_t textLength) {
  const std::size_t inlineBytes = hostapi::older::kInlineTextOffset + textLength + 1;
  const std::size_t bytes = std::max(sizeof(hostapi::current::TextObject), inlineBytes);
  return (bytes + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
}
}  // namespace

// The storage is sized from the member text_, so text_ must be declared before storage_.
TextValue::TextValue(ObjectKind kind, std::string_view text)
    : kind_(kind), text_(text), storage_(std::make_unique<std::max_align_t[]>(TextStorageWords(text_.size()))) {
  Lay(hostapi::Revision::Current);
}

// Both layouts start at the same address, and each call replaces the record there. The current
// layout points into text_, so text_ must stay unchanged while that record is in use.
void TextValue::Lay(hostapi::Revision revision) {
  const std::uint8_t typeId = kind_ == ObjectKind::VarName ? hostapi::kVarNameTypeId : hostapi::kStringTypeId;
  void* place = storage_.get();
  if (revision == hostapi::Revision::Older) {
    auto* record = ::new (place) hostapi::older::TextObject{};
    record->header = kInlineTextHeader;
    record->typeId = typeId;
    // The terminator is copied too, as no length is stored in this layout.
    std::memcpy(reinterpret_cast<char*>(place) + hostapi::older::kInlineTextOffset, text_.c_str(), text_.size() + 1);
  } else {
    auto* record = ::new (place) hostapi::current::TextObject{};
    record->header = 0;
    record->typeId = typeId;
    record->string.text = text_.c_str();
    record->string.length = text_.size();
  }
}

// The copy starts in the current layout, whichever one this object has.
std::unique_ptr<HostObject> TextValue::Clone() const { return std::make_unique<TextValue>(kind_, text_); }

ArrayValue::ArrayValue(std::span<const double> values) : values_(values.begin(), values.end()) {
  record_.header = 0;
  record_.typeId = kArrayTypeId;
  record_.elementKind = hostapi::kArrayElementDouble;
  record_.count = static_cast<std::uint32_t>(values_.size());
  record_.elements = values_.data();
}

std::unique_ptr<HostObject> ArrayValue::Clone() const { return std::make_unique<ArrayValue>(values_); }

TextArrayValue::TextArrayValue(std::vector<std::string> texts) : texts_(std::move(texts)) {
  record_.header = 0;
  record_.typeId = kTextArrayTypeId;
  // Points at the vector itself, not its elements, so the record stays valid when the list grows.
  record_.texts = &texts_;
}

std::unique_ptr<HostObject> TextArrayValue::Clone() const { return std::make_unique<TextArrayValue>(texts_); }

DataValue::DataValue(ObjectKind kind, DataSet set) : kind_(kind), content_(std::move(set)) {
  record_.header = 0;
  record_.typeId = kind == ObjectKind::Spectrum ? kMsTypeId : kCgramTypeId;
  Lay(hostapi::Revision::Current);
}

void DataValue::Lay(hostapi::Revision revision) {
  // Both revisions' records are the header and one pointer, to the data
  // object's table of that revision.
  if (revision == hostapi::Revision::Older) {
    // The conversion may shift the address to that base class, so the converted pointer's bytes
    // are stored, not those of &content_.
    hostapi::older::CDataObject* data = &content_;
    static_assert(sizeof data == sizeof record_.data);
    std::memcpy(&record_.data, &data, sizeof data);
  } else {
    record_.data = &content_;
  }
}

std::unique_ptr<HostObject> DataValue::Clone() const { return std::make_unique<DataValue>(kind_, content_.set()); }

const hostapi::NumberObject* AsNumber(const hostapi::OBJ_BASECLASS* object) {
  if (object == nullptr || object->typeId != hostapi::kNumberTypeId) return nullptr;
  return static_cast<const hostapi::NumberObject*>(object);
}

// Nullopt means not a text, while an empty view is a text without characters. The view borrows the
// object's memory and must not outlive it or a new layout.
std::optional<std::string_view> TextOf(const hostapi::OBJ_BASECLASS* object) {
  if (object == nullptr) return std::nullopt;
  if (object->typeId != hostapi::kStringTypeId && object->typeId != hostapi::kVarNameTypeId) return std::nullopt;
  if (object->header == kInlineTextHeader) {
    return std::string_view(static_cast<const hostapi::older::TextObject*>(object)->Text());
  }
  const auto* text = static_cast<const hostapi::current::TextObject*>(object);
  if (text->string.text == nullptr) return std::string_view{};
  return std::string_view(text->string.text, text->string.length);
}

const hostapi::ArrayObject* AsArray(const hostapi::OBJ_BASECLASS* object) {
  if (object == nullptr || object->typeId != kArrayTypeId) return nullptr;
  return static_cast<const hostapi::ArrayObject*>(object);
}

// The list is the object's own: changes made through the pointer show in the object, although it
// is passed as const.
std::vector<std::string>* TextsOf(const hostapi::OBJ_BASECLASS* object) {
  if (object == nullptr || object->typeId != kTextArrayTypeId) return nullptr;
  return static_cast<const TextArrayRecord*>(object)->texts;
}

}  // namespace host
