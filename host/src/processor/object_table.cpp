#include <algorithm>
#include <string>

#include "host/fault_sites.hpp"
#include "host/processor.hpp"
#include "host/status.hpp"
#include "hostapi/operation_codes.hpp"
#include "hostapi/operators.hpp"
#include "platform/faults.hpp"

namespace host {

namespace {

// What a host object counts in HeldBytes: an array's elements.
std::size_t HeldBy(HostObject& object) {
  if (object.kind() == ObjectKind::Array) {
    return std::size_t{8} * static_cast<const hostapi::ArrayObject*>(object.record())->count;
  }
  if (object.kind() != ObjectKind::TextArray) return 0;
  std::size_t bytes = 0;
  for (const std::string& text : *TextsOf(object.record())) bytes += kTextElementBytes + text.size();
  return bytes;
}

}  // namespace

ObjectRef CommandProcessor::Insert(std::unique_ptr<HostObject> object) {
  object->Lay(revision_);
  hostapi::OBJ_BASECLASS* record = object->record();
  Slot slot;
  slot.heldBytes = HeldBy(*object);
  slot.host = std::move(object);
  const std::size_t held = slot.heldBytes;
  table_.emplace(record, std::move(slot));
  heldBytes_ += held;
  return ObjectRef::Adopt(*this, record);
}

void CommandProcessor::SetTextElement(hostapi::OBJ_BASECLASS* array, std::size_t position, std::string text) {
  Slot* slot = SlotOf(array);
  std::vector<std::string>* texts = TextsOf(array);
  if (slot == nullptr || texts == nullptr || position >= texts->size()) return;
  std::string& element = (*texts)[position];
  const std::size_t before = element.size();
  element = std::move(text);
  slot->heldBytes = slot->heldBytes - before + element.size();
  heldBytes_ = heldBytes_ - before + element.size();
}

CommandProcessor::Slot* CommandProcessor::SlotOf(const hostapi::OBJ_BASECLASS* object) {
  auto it = table_.find(object);
  return it == table_.end() ? nullptr : &it->second;
}

const CommandProcessor::Slot* CommandProcessor::SlotOf(const hostapi::OBJ_BASECLASS* object) const {
  auto it = table_.find(object);
  return it == table_.end() ? nullptr : &it->second;
}

// Reads typeId through the pointer, so the object must be alive even when the table does not know
// it. Null means a null object or a type no plug-in has registered.
const ObjectTypeInfo* CommandProcessor::PluginTypeOf(const hostapi::OBJ_BASECLASS* object) const {
  return object != nullptr ? FindObjectType(object->typeId) : nullptr;
}

// A known object's slot is returned unchanged. Null means the object is null or of no registered
// type, and then nothing is entered.
CommandProcessor::Slot* CommandProcessor::AcceptReference(hostapi::OBJ_BASECLASS* object) {
  if (object == nullptr) return nullptr;
  if (Slot* slot = SlotOf(object)) return slot;
  // An object of a plug-in type is met for the first time: it comes with the
  // reference its creator held.
  const ObjectTypeInfo* type = PluginTypeOf(object);
  if (type == nullptr) return nullptr;
  Slot slot;
  slot.pluginTypeId = type->typeId;
  slot.callerHeld = true;
  return &table_.emplace(object, std::move(slot)).first->second;
}

void CommandProcessor::TakeFromCaller(Slot& slot) {
  if (slot.callerHeld) {
    slot.callerHeld = false;
  } else {
    ++slot.references;
    ++referencesTaken_;
  }
}

void CommandProcessor::Retain(hostapi::OBJ_BASECLASS* object) {
  if (Slot* slot = AcceptReference(object)) {
    ++slot->references;
    ++referencesTaken_;
  }
}

// Drops one counted reference without looking at callerHeld, so code that gives up the caller's
// reference has to clear the flag first, as ReleaseOperation does.
void CommandProcessor::Release(hostapi::OBJ_BASECLASS* object) {
  Slot* slot = SlotOf(object);
  if (slot == nullptr) {
    // An object of a plug-in type the host never held: its one reference
    // is the caller's, so it goes now.
    if (const ObjectTypeInfo* type = PluginTypeOf(object)) {
      type->entry(object, hostapi::kOperatorDestroy, 0, 0, type->owner);
    }
    return;
  }
  if (--slot->references == 0) Destroy(object);
}

void CommandProcessor::Destroy(hostapi::OBJ_BASECLASS* object) {
  auto node = table_.extract(object);
  if (node.empty()) return;
  Slot& slot = node.mapped();
  heldBytes_ -= slot.heldBytes;
  if (!namedPlaces_.empty() && slot.host && slot.host->kind() == ObjectKind::VarName) {
    if (const auto text = TextOf(object)) ForgetNamedPlace(text->data());
  }
  if (slot.host) {
    // A data object gives up its attached objects first.
    if (auto* data = dynamic_cast<DataValue*>(slot.host.get())) {
      std::vector<hostapi::OBJ_BASECLASS*> attached;
      attached.swap(data->content().attached_);
      for (hostapi::OBJ_BASECLASS* a : attached) Release(a);
    }
    return;  // the node, and with it the object, goes at the end of scope
  }
  if (const ObjectTypeInfo* type = FindObjectType(slot.pluginTypeId)) {
    type->entry(object, hostapi::kOperatorDestroy, 0, 0, type->owner);
  }
}

bool CommandProcessor::Knows(const hostapi::OBJ_BASECLASS* object) const { return SlotOf(object) != nullptr; }

std::optional<ObjectKind> CommandProcessor::KindOf(const hostapi::OBJ_BASECLASS* object) const {
  const Slot* slot = SlotOf(object);
  if (slot == nullptr) return std::nullopt;
  return slot->host ? slot->host->kind() : ObjectKind::PluginObject;
}

// Null covers unknown objects, objects of plug-in types and host values that are not a DataValue.
// The attachment operations read it as "cannot hold attachments".
DataContent* CommandProcessor::DataOf(const hostapi::OBJ_BASECLASS* object) {
  Slot* slot = SlotOf(object);
  if (slot == nullptr || !slot->host) return nullptr;
  auto* data = dynamic_cast<DataValue*>(slot->host.get());
  return data != nullptr ? &data->content() : nullptr;
}

const DataContent* CommandProcessor::DataOf(const hostapi::OBJ_BASECLASS* object) const {
  const Slot* slot = SlotOf(object);
  if (slot == nullptr || !slot->host) return nullptr;
  const auto* data = dynamic_cast<const DataValue*>(slot->host.get());
  return data != nullptr ? &data->content() : nullptr;
}

ObjectRef CommandProcessor::MakeNumber(double value) { return Insert(std::make_unique<NumberValue>(value)); }
ObjectRef CommandProcessor::MakeString(std::string_view text) {
  return Insert(std::make_unique<TextValue>(ObjectKind::String, text));
}
ObjectRef CommandProcessor::MakeVarName(std::string_view name, VariablePlace place) {
  ObjectRef made = MakeVarName(name);
  if (made && place) {
    if (const auto text = TextOf(made.get())) namedPlaces_[text->data()] = place;
  }
  return made;
}

bool CommandProcessor::SoleHolder(const hostapi::OBJ_BASECLASS* object) const {
  const Slot* slot = SlotOf(object);
  return slot != nullptr && slot->references == 1 && !slot->callerHeld;
}

ObjectRef CommandProcessor::MakeVarName(std::string_view name) {
  return Insert(std::make_unique<TextValue>(ObjectKind::VarName, name));
}
ObjectRef CommandProcessor::MakeArray(std::span<const double> values) {
  return Insert(std::make_unique<ArrayValue>(values));
}
ObjectRef CommandProcessor::MakeTextArray(std::vector<std::string> texts) {
  return Insert(std::make_unique<TextArrayValue>(std::move(texts)));
}
ObjectRef CommandProcessor::MakeSpectrum(DataSet set) {
  return Insert(std::make_unique<DataValue>(ObjectKind::Spectrum, std::move(set)));
}
ObjectRef CommandProcessor::MakeChromatogram(DataSet set) {
  return Insert(std::make_unique<DataValue>(ObjectKind::Chromatogram, std::move(set)));
}

// The operator is found from the object's typeId, so an object that was never entered can be
// called too; the call enters nothing and takes no reference. Objects the host implements have no
// operator and give kUnknownObject.
hostapi::Status CommandProcessor::CallOperator(hostapi::OBJ_BASECLASS* object, std::uint16_t code, std::intptr_t a,
                                               std::intptr_t b) {
  const ObjectTypeInfo* type = PluginTypeOf(object);
  if (type == nullptr || (SlotOf(object) != nullptr && SlotOf(object)->host)) return kUnknownObject;
  return type->entry(object, code, a, b, type->owner);
}

// Copies deeply: the attachments are copied by recursion and attached to the clone, so a data
// object with two plain attachments yields three new objects. `*copy` is emptied at the start and
// filled only on success.
hostapi::Status CommandProcessor::CopyObject(const hostapi::OBJ_BASECLASS* source, ObjectRef* copy) {
  if (copy == nullptr) return kBadArgument;
  *copy = ObjectRef();
  const Slot* slot = SlotOf(source);
  if (slot == nullptr) return kUnknownObject;
  if (!slot->host) {
    const ObjectTypeInfo* type = FindObjectType(slot->pluginTypeId);
    if (type == nullptr) return kUnknownObject;
    hostapi::OBJ_BASECLASS* made = nullptr;
    const hostapi::Status status =
        type->entry(const_cast<hostapi::OBJ_BASECLASS*>(source), hostapi::kOperatorCopy, reinterpret_cast<std::intptr_t>(&made), 0,
                    type->owner);
    if (status != hostapi::kOk) return status;
    // The operator hands back an object the host has not met, so this enters it with callerHeld
    // set. The flag is cleared and the same reference adopted, which leaves a count of 1 owned by
    // `*copy`.
    Slot* madeSlot = AcceptReference(made);
    if (madeSlot == nullptr) return kUnknownObject;
    madeSlot->callerHeld = false;  // the copy is the host's
    *copy = ObjectRef::Adopt(*this, made);
    return hostapi::kOk;
  }
  ObjectRef result = Insert(slot->host->Clone());
  if (const DataContent* from = DataOf(source)) {
    // Copy the list first: copying an attachment may call back into the host.
    const std::vector<hostapi::OBJ_BASECLASS*> attached = from->attached();
    for (hostapi::OBJ_BASECLASS* a : attached) {
      ObjectRef attachedCopy;
      if (hostapi::Status s = CopyObject(a, &attachedCopy)) return s;  // `result` releases the partial copy
      if (hostapi::Status s = Attach(result.get(), std::move(attachedCopy))) return s;
    }
  }
  *copy = std::move(result);
  return hostapi::kOk;
}

// Passes the reference of `object` on to the attachment. With count 1, setting callerHeld makes
// TakeFromCaller clear the flag instead of adding, so the count stays 1 and belongs to the list.
// If AttachOperation refuses, clearing the flag and releasing takes 1 to 0 and the object goes.
hostapi::Status CommandProcessor::Attach(hostapi::OBJ_BASECLASS* data, ObjectRef object) {
  if (!object) return kBadArgument;
  hostapi::OBJ_BASECLASS* taken = object.Detach();
  Slot* slot = AcceptReference(taken);
  if (slot == nullptr) return kUnknownObject;
  // The reference the host passes on is the one the attachment takes.
  slot->callerHeld = true;
  const hostapi::Status status = AttachOperation(data, taken);
  if (status != hostapi::kOk) {
    SlotOf(taken)->callerHeld = false;
    Release(taken);
  }
  return status;
}

// The checks on the target, the object and duplicates come before a reference is taken, so those
// refusals leave the caller's reference where it was. An object may be attached to several data
// objects, but just once to each.
hostapi::Status CommandProcessor::AttachOperation(hostapi::OBJ_BASECLASS* data, hostapi::OBJ_BASECLASS* object) {
  DataContent* content = DataOf(data);
  if (content == nullptr) return kUnsupportedOperation;
  if (object == nullptr || object == data) return kBadArgument;
  auto& list = content->attached_;
  if (std::find(list.begin(), list.end(), object) != list.end()) return kDuplicateName;
  Slot* slot = AcceptReference(object);
  if (slot == nullptr) return kUnknownObject;
  TakeFromCaller(*slot);
  list.push_back(object);
  return hostapi::kOk;
}

hostapi::Status CommandProcessor::DetachOperation(hostapi::OBJ_BASECLASS* data, hostapi::OBJ_BASECLASS* object) {
  DataContent* content = DataOf(data);
  if (content == nullptr) return kUnsupportedOperation;
  auto& list = content->attached_;
  auto it = std::find(list.begin(), list.end(), object);
  if (it == list.end()) return kNotAttached;
  list.erase(it);
  // The attachment's reference goes back to the caller; one that already
  // holds one keeps that alone.
  Slot* slot = SlotOf(object);
  if (slot != nullptr) {
    if (slot->callerHeld) {
      --slot->references;  // the caller's own reference keeps it above zero
    } else {
      slot->callerHeld = true;
      ++referencesTaken_;
    }
  }
  return hostapi::kOk;
}

// An index past the end succeeds with a null object, so a plug-in can count up from 0 until it
// reads null. No reference is passed with the object; the list keeps its own. Index 65536 reads as
// 0.
hostapi::Status CommandProcessor::EnumerateOperation(hostapi::OBJ_BASECLASS* data, std::intptr_t index,
                                                     std::intptr_t out) {
  const DataContent* content = DataOf(data);
  if (content == nullptr) return kUnsupportedOperation;
  auto** place = reinterpret_cast<hostapi::OBJ_BASECLASS**>(out);
  if (place == nullptr) return kBadArgument;
  // The index travels as a 16-bit number.
  const auto i = static_cast<std::uint16_t>(index);
  *place = i < content->attached().size() ? content->attached()[i] : nullptr;
  return hostapi::kOk;
}

// Gives up the caller's reference and no other. An object that is also attached goes from 2 to 1
// and lives on; a second release is then refused because the flag is clear.
hostapi::Status CommandProcessor::ReleaseOperation(hostapi::OBJ_BASECLASS* object) {
  if (object == nullptr) return kBadArgument;
  Slot* slot = SlotOf(object);
  if (slot == nullptr) {
    if (PluginTypeOf(object) == nullptr) return kUnknownObject;
    Release(object);  // never entered: the plug-in's one reference
    return hostapi::kOk;
  }
  // Releasing what a variable or an attachment holds would leave it dangling.
  if (!slot->callerHeld) return kUnsupportedOperation;
  slot->callerHeld = false;
  Release(object);
  return hostapi::kOk;
}

hostapi::Status CommandProcessor::ObjectOperation(hostapi::OBJ_BASECLASS* object, int code, std::intptr_t a,
                                                  std::intptr_t b) {
  if (hostapi::Status s = RefuseIfInjected(FaultSite::ObjectOperation, code)) return s;
  if (object == nullptr) return Refuse("ObjectOperation", kBadArgument);
  hostapi::Status status = kUnsupportedOperation;
  const Slot* slot = SlotOf(object);
  const bool pluginObject = (slot == nullptr || !slot->host) && PluginTypeOf(object) != nullptr;
  if (code == hostapi::kOpRelease) {
    status = ReleaseOperation(object);
  } else if (pluginObject) {
    // Other operations on an object of a plug-in type are its operator's.
    if (code < 0 || code > 0xFFFF) return Refuse("ObjectOperation", kUnsupportedOperation);
    return CallOperator(object, static_cast<std::uint16_t>(code), a, b);
  } else if (slot == nullptr) {
    status = kUnknownObject;
  } else if (code == hostapi::kOpAttach) {
    status = AttachOperation(object, reinterpret_cast<hostapi::OBJ_BASECLASS*>(a));
  } else if (code == hostapi::kOpDetach) {
    status = DetachOperation(object, reinterpret_cast<hostapi::OBJ_BASECLASS*>(a));
  } else if (code == hostapi::kOpEnumerate) {
    status = EnumerateOperation(object, a, b);
  }
  return status == hostapi::kOk ? status : Refuse("ObjectOperation", status);
}

hostapi::Status CommandProcessor::CreateValueObject(std::uint8_t typeId, int mode, const void* data,
                                                    hostapi::OBJ_BASECLASS** result) {
  if (hostapi::Status s = RefuseIfInjected(FaultSite::CreateValueObject, typeId)) return s;
  if (result == nullptr || data == nullptr || mode != hostapi::kValueObjectMode) {
    return Refuse("CreateValueObject", kBadArgument);
  }
  ObjectRef made;
  if (typeId == hostapi::kNumberTypeId) {
    made = MakeNumber(*static_cast<const double*>(data));
  } else if (typeId == hostapi::kStringTypeId) {
    made = MakeString(static_cast<const char*>(data));
  } else if (typeId == kArrayTypeId) {
    const auto* values = static_cast<const hostapi::ArrayValues*>(data);
    if (values->values == nullptr && values->count > 0) return Refuse("CreateValueObject", kBadArgument);
    made = MakeArray(std::span<const double>(values->values, values->count));
  } else {
    return Refuse("CreateValueObject", kUnsupportedOperation);
  }
  *result = made.Detach();  // the caller holds the reference now
  SlotOf(*result)->callerHeld = true;
  return hostapi::kOk;
}

}  // namespace host
