#include "host/objects.hpp"

namespace host {

NumberValue::NumberValue(double value) {
  record_.header = 0;
  record_.typeId = hostapi::kNumberTypeId;
  record_.value = value;
}

std::unique_ptr<HostObject> NumberValue::Clone() const { return std::make_unique<NumberValue>(record_.value); }

TextValue::TextValue(ObjectKind kind, std::string_view text) : kind_(kind), text_(text) {
  record_.header = 0;
  record_.typeId = kind == ObjectKind::VarName ? hostapi::kVarNameTypeId : hostapi::kStringTypeId;
  record_.string.text = text_.c_str();
  record_.string.length = text_.size();
}

std::unique_ptr<HostObject> TextValue::Clone() const { return std::make_unique<TextValue>(kind_, text_); }

ArrayValue::ArrayValue(std::span<const double> values) : values_(values.begin(), values.end()) {
  record_.header = 0;
  record_.typeId = kArrayTypeId;
  record_.elementKind = hostapi::kArrayElementDouble;
  record_.count = static_cast<std::uint32_t>(values_.size());
  record_.elements = values_.data();
}

std::unique_ptr<HostObject> ArrayValue::Clone() const { return std::make_unique<ArrayValue>(values_); }

DataValue::DataValue(ObjectKind kind, DataSet set) : kind_(kind), content_(std::move(set)) {
  record_.header = 0;
  record_.typeId = kind == ObjectKind::Spectrum ? kMsTypeId : kCgramTypeId;
  record_.data = &content_;
}

std::unique_ptr<HostObject> DataValue::Clone() const { return std::make_unique<DataValue>(kind_, content_.set()); }

const hostapi::NumberObject* AsNumber(const hostapi::OBJ_BASECLASS* object) {
  if (object == nullptr || object->typeId != hostapi::kNumberTypeId) return nullptr;
  return static_cast<const hostapi::NumberObject*>(object);
}

std::optional<std::string_view> TextOf(const hostapi::OBJ_BASECLASS* object) {
  if (object == nullptr) return std::nullopt;
  if (object->typeId != hostapi::kStringTypeId && object->typeId != hostapi::kVarNameTypeId) return std::nullopt;
  const auto* text = static_cast<const hostapi::TextObject*>(object);
  if (text->string.text == nullptr) return std::string_view{};
  return std::string_view(text->string.text, text->string.length);
}

const hostapi::ArrayObject* AsArray(const hostapi::OBJ_BASECLASS* object) {
  if (object == nullptr || object->typeId != kArrayTypeId) return nullptr;
  return static_cast<const hostapi::ArrayObject*>(object);
}

}  // namespace host
