/*
 * Keeps a command processor's variables and serves them to the host, through views, optionals and
 * object references, and to plug-ins, through C strings, out parameters and refusals that name the
 * variable. A name leads by its folded form to an entry of variables_, which can exist without a
 * value. A store occupies the entry, clears the old value and then writes the new one; erasing
 * empties the entry but leaves it in the map. heldBytes_ follows the sizes of the stored texts, so
 * code that changes a text must adjust it too.
 */
#include <cstring>
#include <string>
#include <utility>

#include "host/fault_sites.hpp"
#include "host/processor.hpp"
#include "host/status.hpp"
#include "host/text_names.hpp"
#include "host/names.hpp"
#include "platform/faults.hpp"

namespace host {

namespace {
// The longest prefix of `text` that fits in `room` bytes without cutting a
// UTF-8 character.
std::size_t FittingBytes(std::string_view text, std::size_t room) {
  if (text.size() <= room) return text.size();
  // text[n] is the first byte left out; while it is a continuation byte (10xxxxxx) the cut would
  // split a character, so it moves back. With "aé" (61 C3 A9) and room for 2, the byte at 2 is A9,
  // so the cut goes to 1, where C3 begins a character, and 1 is returned.
  std::size_t n = room;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0u) == 0x80u) --n;
  return n;
}

// A refused variable call says which variable it was about:
// "GetStringVariable _HELPPATH$".
std::string AboutVariable(std::string_view operation, std::string_view name) {
  std::string text(operation);
  text += ' ';
  text += name.empty() ? std::string_view("(no name)") : name;
  return text;
}
}  // namespace

CommandProcessor::VariablePlace CommandProcessor::PlaceOf(std::string_view name) {
  // An empty name gets an empty place, which the setters refuse with kBadArgument. Any other name
  // has an entry from here on, even if nothing is stored in it yet, so lookups must test
  // holdsValue and not just whether the key is there.
  if (name.empty()) return VariablePlace();
  return VariablePlace(&*variables_.try_emplace(FoldedName(name)).first);
}

CommandProcessor::VariablePlace CommandProcessor::PlaceNamedBy(std::string_view name) {
  // Finds the place by the address of the name's text, not by its characters, first among the
  // recent ones and then in namedPlaces_. An address found in neither goes the ordinary way,
  // through the folded name.
  if (name.empty() || namedPlaces_.empty()) return PlaceOf(name);
  for (const NamedPlace& recent : recentNamedPlaces_) {
    if (recent.text == name.data()) return recent.place;
  }
  const auto it = namedPlaces_.find(name.data());
  if (it == namedPlaces_.end()) return PlaceOf(name);
  recentNamedPlaces_[nextRecent_] = NamedPlace{it->first, it->second, !IsTextName(name)};
  nextRecent_ = (nextRecent_ + 1) % recentNamedPlaces_.size();
  return it->second;
}

void CommandProcessor::ForgetNamedPlace(const char* text) {
  // The address must leave both the map and the recent slots: if another text later stood at the
  // same address, PlaceNamedBy would otherwise answer with the old variable's place.
  namedPlaces_.erase(text);
  for (NamedPlace& recent : recentNamedPlaces_) {
    if (recent.text == text) recent = NamedPlace{};
  }
}

Variable& CommandProcessor::Occupy(VariableMap::value_type& entry, std::string_view spelling) {
  VariableEntry& place = entry.second;
  // The spelling is taken only when an empty entry becomes occupied, so a later store under
  // another spelling of the same folded name keeps the first. An old value is still there on
  // return, for the caller to clear.
  if (!place.holdsValue) {
    place.holdsValue = true;
    place.variable.name = std::string(spelling);
  }
  return place.variable;
}

void CommandProcessor::ClearVariable(Variable& variable) {
  // The pointer is noted and the variable reset before Release, so whatever Release sets off finds
  // no reference to the object here. The name stays, and so does the entry's readOnly, which
  // callers check beforehand.
  hostapi::OBJ_BASECLASS* object = variable.object;
  variable.object = nullptr;
  variable.kind = VariableKind::Number;
  variable.number = 0.0;
  heldBytes_ -= variable.text.size();
  variable.text.clear();
  if (object != nullptr) Release(object);
}

void CommandProcessor::Vacate(VariableEntry& entry) {
  // The size must come off before the assignment below wipes the text. An object is not released
  // here, so the caller has to save its pointer first, as EraseVariable does.
  heldBytes_ -= entry.variable.text.size();
  entry.holdsValue = false;
  entry.variable = Variable{};
}

// ---- host side ----

hostapi::Status CommandProcessor::SetNumberVariable(std::string_view name, double value) {
  if (name.empty()) return kBadArgument;
  if (IsTextName(name)) return kWrongVariableKind;
  return SetNumberVariable(PlaceOf(name), name, value);
}

hostapi::Status CommandProcessor::SetTextVariable(std::string_view name, std::string_view text) {
  if (name.empty()) return kBadArgument;
  if (!IsTextName(name)) return kWrongVariableKind;
  return SetTextVariable(PlaceOf(name), name, text);
}

hostapi::Status CommandProcessor::SetObjectVariable(std::string_view name, ObjectRef object) {
  if (name.empty() || !object) return kBadArgument;
  return SetObjectVariable(PlaceOf(name), name, std::move(object));
}

hostapi::Status CommandProcessor::SetNumberInPlace(VariablePlace place, std::string_view spelling, double value) {
  if (!place) return kBadArgument;
  // The entry's key decides the kind, not the spelling passed in, which only becomes the name of
  // an entry that was empty.
  if (IsTextName(place.entry_->first)) return kWrongVariableKind;
  Variable& v = Occupy(*place.entry_, spelling);
  ClearVariable(v);
  v.kind = VariableKind::Number;
  v.number = value;
  return hostapi::kOk;
}

hostapi::Status CommandProcessor::SetTextVariable(VariablePlace place, std::string_view spelling,
                                                  std::string_view text) {
  if (!place) return kBadArgument;
  if (!IsTextName(place.entry_->first)) return kWrongVariableKind;
  if (place.entry_->second.readOnly) return kReadOnlyVariable;
  Variable& v = Occupy(*place.entry_, spelling);
  // Clearing takes the old text's size off heldBytes_ and the new size is added below: 3 bytes in
  // place of 5 leave the total 2 lower.
  ClearVariable(v);
  v.kind = VariableKind::Text;
  v.text.assign(text);
  heldBytes_ += text.size();
  return hostapi::kOk;
}

hostapi::Status CommandProcessor::AppendToTextVariable(VariablePlace place, std::span<const std::string> parts) {
  if (!place) return kBadArgument;
  if (place.entry_->second.readOnly) return kReadOnlyVariable;
  if (!place.entry_->second.holdsValue || place.entry_->second.variable.kind != VariableKind::Text) {
    return kWrongVariableKind;
  }
  std::string& text = place.entry_->second.variable.text;
  for (const std::string& part : parts) {
    // Counting part by part keeps heldBytes_ in step with the text even if appending a later part
    // fails to allocate.
    text += part;
    heldBytes_ += part.size();
  }
  return hostapi::kOk;
}

hostapi::Status CommandProcessor::SetObjectVariable(VariablePlace place, std::string_view spelling,
                                                    ObjectRef object) {
  if (!place || !object) return kBadArgument;
  // An array of texts goes into a text variable, and only there.
  if (IsTextName(place.entry_->first) != (object.typeId() == kTextArrayTypeId)) return kWrongVariableKind;
  if (place.entry_->second.readOnly) return kReadOnlyVariable;
  hostapi::OBJ_BASECLASS* taken = object.get();
  // An object of a plug-in type enters the table now (as the host's), so
  // that unloading the plug-in finds it.
  const bool known = Knows(taken);
  Slot* slot = AcceptReference(taken);
  // A refusal up to here leaves the variable as it was and the reference still with `object`,
  // which is detached only once the table has accepted it.
  if (slot == nullptr) return kUnknownObject;
  if (!known) slot->callerHeld = false;
  object.Detach();
  // The object may be the one the variable already holds: the new reference
  // is taken before the old one is given up.
  Variable& v = Occupy(*place.entry_, spelling);
  ClearVariable(v);
  v.kind = VariableKind::Object;
  v.object = taken;
  return hostapi::kOk;
}

void CommandProcessor::NameVariable(Variable& variable, std::string_view spelling) {
  variable.name = std::string(spelling);
}

void CommandProcessor::DropValue(VariableValue& value) {
  hostapi::OBJ_BASECLASS* object = value.object;
  value = VariableValue{};
  if (object != nullptr) Release(object);
}

bool CommandProcessor::EraseVariable(std::string_view name) {
  auto it = variables_.find(FoldedName(name));
  if (it == variables_.end()) return false;
  return EraseVariable(VariablePlace(&*it));
}

hostapi::Status CommandProcessor::SetReadOnlyTextVariable(std::string_view name, std::string_view text) {
  const VariablePlace place = PlaceOf(name);
  // An empty name yields an empty place, which is refused here, before entry_ is used below. A
  // second call for the same name is refused as well, since the flag is already set, so it cannot
  // replace the text.
  if (const hostapi::Status s = SetTextVariable(place, name, text)) return s;
  place.entry_->second.readOnly = true;
  return hostapi::kOk;
}

bool CommandProcessor::IsReadOnly(std::string_view name) const {
  const auto it = variables_.find(FoldedName(name));
  return it != variables_.end() && it->second.readOnly;
}

bool CommandProcessor::EraseVariable(VariablePlace place) {
  // False covers an empty place, an entry without a value and a read-only one alike.
  if (!place || !place.entry_->second.holdsValue || place.entry_->second.readOnly) return false;
  hostapi::OBJ_BASECLASS* object = place.entry_->second.variable.object;
  Vacate(place.entry_->second);
  if (object != nullptr) Release(object);
  return true;
}

const Variable* CommandProcessor::FindVariable(std::string_view name) const {
  auto it = variables_.find(FoldedName(name));
  if (it == variables_.end() || !it->second.holdsValue) return nullptr;
  return &it->second.variable;
}

std::optional<double> CommandProcessor::NumberVariable(std::string_view name) const {
  const Variable* v = FindVariable(name);
  if (v == nullptr || v->kind != VariableKind::Number) return std::nullopt;
  return v->number;
}

std::optional<std::string> CommandProcessor::TextVariable(std::string_view name) const {
  const Variable* v = FindVariable(name);
  if (v == nullptr || v->kind != VariableKind::Text) return std::nullopt;
  return v->text;
}

hostapi::OBJ_BASECLASS* CommandProcessor::ObjectVariable(std::string_view name) const {
  const Variable* v = FindVariable(name);
  // No reference is added for the caller: the pointer is good only while the variable or another
  // holder keeps the object.
  return v != nullptr && v->kind == VariableKind::Object ? v->object : nullptr;
}

std::vector<const Variable*> CommandProcessor::Variables() const {
  std::vector<const Variable*> all;
  all.reserve(variables_.size());
  for (const auto& [key, entry] : variables_) {
    if (entry.holdsValue) all.push_back(&entry.variable);
  }
  return all;
}

// ---- plug-in side ----

hostapi::Status CommandProcessor::SetNumericVariable(const char* name, double value) {
  // The usual call names a variable by a variable-name object's own text,
  // one found lately, whose name was measured and checked when it was
  // found: while no fault site is watched, nothing is measured again.
  if (!platform::faults::Watching() && SetRecentNumber(name, value)) [[likely]]
    return hostapi::kOk;
  const std::string_view n = NameOf(name);
  if (hostapi::Status s = RefuseIfInjected(FaultSite::SetNumericVariable, n)) return s;
  // The name is judged before PlaceNamedBy is called, so a refused one creates no entry. Emptiness
  // is tested first, so that it is reported as a bad argument and not as a wrong kind.
  hostapi::Status s = n.empty() ? kBadArgument : IsTextName(n) ? kWrongVariableKind : hostapi::kOk;
  if (s == hostapi::kOk) s = SetNumberVariable(PlaceNamedBy(n), n, value);
  if (s != hostapi::kOk) return Refuse(AboutVariable("SetNumericVariable", n), s);
  return hostapi::kOk;
}

hostapi::Status CommandProcessor::SetStringVariable(const char* name, const char* text) {
  const std::string_view n = NameOf(name);
  if (hostapi::Status s = RefuseIfInjected(FaultSite::SetStringVariable, n)) return s;
  if (text == nullptr) return Refuse(AboutVariable("SetStringVariable", n), kBadArgument);
  if (hostapi::Status s = SetTextVariable(n, text)) return Refuse(AboutVariable("SetStringVariable", n), s);
  return hostapi::kOk;
}

hostapi::Status CommandProcessor::GetNumericVariable(const char* name, double* value) {
  const std::string_view n = NameOf(name);
  if (hostapi::Status s = RefuseIfInjected(FaultSite::GetNumericVariable, n)) return s;
  if (value == nullptr) return Refuse(AboutVariable("GetNumericVariable", n), kBadArgument);
  const Variable* v = FindVariable(n);
  if (v == nullptr) return Refuse(AboutVariable("GetNumericVariable", n), kUnknownVariable);
  if (v->kind != VariableKind::Number) return Refuse(AboutVariable("GetNumericVariable", n), kWrongVariableKind);
  *value = v->number;
  return hostapi::kOk;
}

hostapi::Status CommandProcessor::GetStringVariable(const char* name, char* buffer, int size) {
  const std::string_view n = NameOf(name);
  if (hostapi::Status s = RefuseIfInjected(FaultSite::GetStringVariable, n)) return s;
  if (buffer == nullptr || size <= 0) return Refuse(AboutVariable("GetStringVariable", n), kBadArgument);
  const Variable* v = FindVariable(n);
  if (v == nullptr) return Refuse(AboutVariable("GetStringVariable", n), kUnknownVariable);
  if (v->kind != VariableKind::Text) return Refuse(AboutVariable("GetStringVariable", n), kWrongVariableKind);
  // One byte is kept for the terminating zero, and a text that is too long is shortened without an
  // error: with size 3, "aé" gives "a" and kOk.
  const std::size_t bytes = FittingBytes(v->text, static_cast<std::size_t>(size) - 1);
  std::memcpy(buffer, v->text.data(), bytes);
  buffer[bytes] = '\0';
  return hostapi::kOk;
}

int CommandProcessor::AssignVariableObject(const char* name, hostapi::OBJ_BASECLASS* object) {
  const std::string_view n = NameOf(name);
  if (RefuseIfInjected(FaultSite::AssignVariableObject, n) != hostapi::kOk) return 0;
  if (n.empty() || object == nullptr) {
    Refuse(AboutVariable("AssignVariableObject", n), kBadArgument);
    return 0;
  }
  if (IsTextName(n)) {
    Refuse(AboutVariable("AssignVariableObject", n), kWrongVariableKind);
    return 0;
  }
  Slot* slot = AcceptReference(object);
  if (slot == nullptr) {
    Refuse(AboutVariable("AssignVariableObject", n), kUnknownObject);
    return 0;
  }
  // From here on the reference counts as the variable's. The refusals above return 0 before the
  // variable is looked up, so it keeps its value.
  TakeFromCaller(*slot);
  Variable& v = Occupy(*PlaceOf(n).entry_, n);
  if (v.kind == VariableKind::Object && v.object == object) {
    // The variable already holds it: one reference is surplus.
    Release(object);
    return 1;
  }
  ClearVariable(v);
  v.kind = VariableKind::Object;
  v.object = object;
  return 1;
}

}  // namespace host
