#include <algorithm>
#include <array>
#include <string>

#include "host/fault_sites.hpp"
#include "host/processor.hpp"
#include "host/status.hpp"
#include "host/names.hpp"
#include "platform/faults.hpp"
#include "platform/last_error.hpp"

namespace host {

namespace {
// Longest signature array the host takes.
constexpr int kMaxParameters = 32;

struct BuiltInType {
  const char* name;
  std::uint8_t id;
};
constexpr BuiltInType kBuiltInTypes[] = {
    {"NUMBER", hostapi::kNumberTypeId}, {"STRING", hostapi::kStringTypeId}, {"VARNAME", hostapi::kVarNameTypeId},
    {"MS", kMsTypeId},                  {"CGRAM", kCgramTypeId},            {"ARRAY", kArrayTypeId},
    {"ARRAY$", kTextArrayTypeId},
};
// Only these may be looked up: the scalar codes are parameter codes, not types.
constexpr std::uint8_t kLookupTypes[] = {kMsTypeId, kCgramTypeId, kArrayTypeId};

// Enters each given argument into `entries` as it is checked against its
// parameter's code: a handler reads it as that kind without looking. False
// at the first that does not fit.
inline bool EnterFittingArguments(const std::uint8_t* codes, std::span<hostapi::OBJ_BASECLASS* const> args,
                                  hostapi::OBJ_BASECLASS** entries) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    hostapi::OBJ_BASECLASS* arg = args[i];
    if (arg != nullptr && arg->typeId != codes[i]) return false;
    entries[i] = arg;
  }
  return true;
}
}  // namespace

// The pointer leads into types_ and must not be kept across a registration or DropClient.
const ObjectTypeInfo* CommandProcessor::FindObjectType(std::uint8_t typeId) const {
  for (const ObjectTypeInfo& t : types_) {
    if (t.typeId == typeId) return &t;
  }
  return nullptr;
}

const CommandInfo* CommandProcessor::FindCommand(std::string_view name) const {
  for (const CommandInfo& c : commands_) {
    if (SameName(c.name, name)) return &c;
  }
  return nullptr;
}

// A method is identified by name and owner type together, so two types may each have a method of
// the same name.
const MethodInfo* CommandProcessor::FindMethod(std::string_view name, std::uint8_t ownerType) const {
  for (const MethodInfo& m : methods_) {
    if (m.ownerType == ownerType && SameName(m.name, name)) return &m;
  }
  return nullptr;
}

// Falls back to a made-up name for an unregistered id, for example "TYPE 200", so there is always
// something to show.
std::string CommandProcessor::TypeName(std::uint8_t typeId) const {
  for (const BuiltInType& t : kBuiltInTypes) {
    if (t.id == typeId) return t.name;
  }
  if (const ObjectTypeInfo* t = FindObjectType(typeId)) return t->name;
  return "TYPE " + std::to_string(typeId);
}

// Built-in types are searched before registered ones. NUMBER, STRING and VARNAME are not found
// here although TypeName knows them.
std::uint8_t CommandProcessor::TypeIdByName(std::string_view name) const {
  for (std::uint8_t id : kLookupTypes) {
    if (SameName(TypeName(id), name)) return id;
  }
  for (const ObjectTypeInfo& t : types_) {
    if (SameName(t.name, name)) return t.typeId;
  }
  return hostapi::kNoTypeId;
}

// Tells which ids can own methods; the scalar parameter codes are left out, and CheckCodes accepts
// those separately.
bool CommandProcessor::KnownTypeId(std::uint8_t typeId) const {
  return typeId == kMsTypeId || typeId == kCgramTypeId || typeId == kArrayTypeId || FindObjectType(typeId) != nullptr;
}

hostapi::Status CommandProcessor::CheckCodes(std::span<const std::uint8_t> codes) const {
  for (std::uint8_t c : codes) {
    const bool scalar = c == hostapi::kParamNumber || c == hostapi::kParamString || c == hostapi::kParamVarName;
    if (!scalar && !KnownTypeId(c)) return kBadArgument;
  }
  return hostapi::kOk;
}

hostapi::Status CommandProcessor::LookupTypeId(const char* name, std::uint8_t* typeId) {
  const std::string_view n = NameOf(name);
  if (hostapi::Status s = RefuseIfInjected(FaultSite::LookupTypeId, n)) return s;
  if (typeId == nullptr) return Refuse("LookupTypeId", kBadArgument);
  const std::uint8_t id = TypeIdByName(n);
  if (id == hostapi::kNoTypeId) return Refuse("LookupTypeId", kUnknownName);
  *typeId = id;
  return hostapi::kOk;
}

hostapi::Status CommandProcessor::RegisterObjectType(const char* name, hostapi::OperatorEntry entry,
                                                     hostapi::CCpClient* owner, std::uint8_t* typeId) {
  const std::string_view n = NameOf(name);
  if (hostapi::Status s = RefuseIfInjected(FaultSite::RegisterObjectType, n)) return s;
  if (n.empty() || entry == nullptr || typeId == nullptr) return Refuse("RegisterObjectType", kBadArgument);
  if (TypeIdByName(n) != hostapi::kNoTypeId) return Refuse("RegisterObjectType", kDuplicateName);
  for (const BuiltInType& t : kBuiltInTypes) {
    if (SameName(t.name, n)) return Refuse("RegisterObjectType", kDuplicateName);
  }
  std::uint8_t id = kFirstRegisteredTypeId;
  while (id <= kLastRegisteredTypeId && FindObjectType(id) != nullptr) ++id;
  if (id > kLastRegisteredTypeId) return Refuse("RegisterObjectType", kNoTypeIdLeft);
  ++registrationChanges_;
  types_.push_back(ObjectTypeInfo{std::string(n), id, entry, owner});
  *typeId = id;
  return hostapi::kOk;
}

hostapi::Status CommandProcessor::RegisterTypeMethod(const char* name, hostapi::MethodHandler handler, int count,
                                                     const std::uint8_t* codes, hostapi::CCpClient* owner) {
  const std::string_view n = NameOf(name);
  if (hostapi::Status s = RefuseIfInjected(FaultSite::RegisterTypeMethod, n)) return s;
  if (n.empty() || handler == nullptr || codes == nullptr || count < 1 || count > kMaxParameters + 1) {
    return Refuse("RegisterTypeMethod", kBadArgument);
  }
  const std::span<const std::uint8_t> all(codes, static_cast<std::size_t>(count));
  if (!KnownTypeId(all[0])) return Refuse("RegisterTypeMethod", kBadArgument);
  if (hostapi::Status s = CheckCodes(all.subspan(1))) return Refuse("RegisterTypeMethod", s);
  if (FindMethod(n, all[0]) != nullptr) return Refuse("RegisterTypeMethod", kDuplicateName);
  ++registrationChanges_;
  methods_.push_back(MethodInfo{std::string(n), all[0], {all.begin() + 1, all.end()}, handler, owner});
  return hostapi::kOk;
}

hostapi::Status CommandProcessor::RegisterPackedCommand(const char* name, hostapi::CommandHandler handler,
                                                        std::uint32_t signature, hostapi::CCpClient* owner) {
  const std::string_view n = NameOf(name);
  if (hostapi::Status s = RefuseIfInjected(FaultSite::RegisterPackedCommand, n)) return s;
  if (n.empty() || handler == nullptr) return Refuse("RegisterPackedCommand", kBadArgument);
  std::uint8_t codes[4] = {};
  const int count = hostapi::UnpackSignature(signature, codes);
  // Above the end mark the word must be clear.
  if (count < 4) {
    const unsigned above = 8u * static_cast<unsigned>(count + 1);
    if (above < 32u && (signature >> above) != 0u) return Refuse("RegisterPackedCommand", kBadArgument);
  }
  const std::span<const std::uint8_t> params(codes, static_cast<std::size_t>(count));
  if (hostapi::Status s = CheckCodes(params)) return Refuse("RegisterPackedCommand", s);
  if (FindCommand(n) != nullptr) return Refuse("RegisterPackedCommand", kDuplicateName);
  ++registrationChanges_;
  commands_.push_back(CommandInfo{std::string(n), {params.begin(), params.end()}, handler, owner,
                                  SignatureForm::Packed, signature, {}});
  return hostapi::kOk;
}

hostapi::Status CommandProcessor::RegisterArrayCommand(const hostapi::HostString& name,
                                                       hostapi::CommandHandler handler, int reserved, int count,
                                                       const std::uint8_t* codes, const hostapi::HostString& helpText,
                                                       hostapi::CCpClient* owner) {
  const std::string_view n = name.text != nullptr ? std::string_view(name.text, name.length) : std::string_view{};
  if (hostapi::Status s = RefuseIfInjected(FaultSite::RegisterArrayCommand, n)) return s;
  if (n.empty() || handler == nullptr || reserved != 0 || count < 0 || count > kMaxParameters ||
      (codes == nullptr && count > 0)) {
    return Refuse("RegisterArrayCommand", kBadArgument);
  }
  const std::span<const std::uint8_t> params(codes, static_cast<std::size_t>(count));
  if (hostapi::Status s = CheckCodes(params)) return Refuse("RegisterArrayCommand", s);
  if (FindCommand(n) != nullptr) return Refuse("RegisterArrayCommand", kDuplicateName);
  std::string help = helpText.text != nullptr ? std::string(helpText.text, helpText.length) : std::string{};
  ++registrationChanges_;
  commands_.push_back(CommandInfo{std::string(n), {params.begin(), params.end()}, handler, owner,
                                  SignatureForm::Array, 0, std::move(help)});
  return hostapi::kOk;
}

hostapi::Status CommandProcessor::CallCommand(std::string_view name, std::span<hostapi::OBJ_BASECLASS* const> args) {
  const CommandInfo* command = FindCommand(name);
  if (command == nullptr) {
    BeginReport();
    return kUnknownName;
  }
  return CallCommand(*command, args);
}

hostapi::Status CommandProcessor::CallCommand(const CommandInfo& command, std::span<hostapi::OBJ_BASECLASS* const> args) {
  BeginReport();
  const std::size_t declared = command.params.size();
  if (args.size() > declared) return kBadArgument;
  // One entry per declared parameter; what the caller left out is null. An
  // extra entry keeps the array addressable for a command without parameters.
  // The usual short lists stand on the stack: a call costs no allocation.
  constexpr std::size_t kShortList = 16;
  std::array<hostapi::OBJ_BASECLASS*, kShortList + 1> shortList;
  std::vector<hostapi::OBJ_BASECLASS*> longList;
  hostapi::OBJ_BASECLASS** entries = shortList.data();
  if (declared > kShortList) {
    longList.resize(declared + 1);
    entries = longList.data();
  }
  if (!EnterFittingArguments(command.params.data(), args, entries)) return kBadArgument;
  // The macro gives every argument, left-out ones as null: then only the
  // extra entry is left to clear.
  for (std::size_t i = args.size(); i < declared; ++i) entries[i] = nullptr;
  entries[declared] = nullptr;
  const hostapi::CommandHandler handler = command.handler;
  hostapi::CCpClient* owner = command.owner;
  // Cleared, so that what the last-error value holds afterwards is the
  // command's (a file it could not write, say).
  SetLastError(ERROR_SUCCESS);
  return handler(owner, entries);
}

hostapi::Status CommandProcessor::CallMethod(std::string_view name, hostapi::OBJ_BASECLASS* self,
                                             std::span<hostapi::OBJ_BASECLASS* const> args, ObjectRef* result) {
  BeginReport();
  if (result != nullptr) *result = ObjectRef();
  if (self == nullptr) return kBadArgument;
  const MethodInfo* method = FindMethod(name, self->typeId);
  if (method == nullptr) return kUnknownName;
  if (args.size() > method->params.size()) return kBadArgument;
  std::vector<hostapi::OBJ_BASECLASS*> entries(method->params.size() + 1, nullptr);
  entries[0] = self;
  if (!EnterFittingArguments(method->params.data(), args, entries.data() + 1)) return kBadArgument;
  hostapi::OBJ_BASECLASS* made = nullptr;
  const hostapi::Status status = method->handler(method->owner, entries.data(), &made);
  if (made != nullptr) {
    // The value is the host's now, whatever the status says.
    Slot* slot = AcceptReference(made);
    if (slot == nullptr) return status != hostapi::kOk ? status : kUnknownObject;
    ObjectRef value;
    if (slot->callerHeld) {
      slot->callerHeld = false;
      value = ObjectRef::Adopt(*this, made);
    } else {
      value = ObjectRef::Share(*this, made);  // an object the method does not own, e.g. its own argument
    }
    if (result != nullptr) *result = std::move(value);
  }
  return status;
}

void CommandProcessor::DropClient(hostapi::CCpClient* client) {
  std::vector<std::uint8_t> ids;
  for (const ObjectTypeInfo& t : types_) {
    if (t.owner == client) ids.push_back(t.typeId);
  }
  auto ofClient = [&ids](const hostapi::OBJ_BASECLASS* object) {
    return object != nullptr && std::find(ids.begin(), ids.end(), object->typeId) != ids.end();
  };
  // Variables holding such objects are forgotten; attachments are taken off.
  for (auto& [key, entry] : variables_) {
    if (entry.holdsValue && entry.variable.kind == VariableKind::Object && ofClient(entry.variable.object)) {
      Vacate(entry);
    }
  }
  for (auto& [record, slot] : table_) {
    if (!slot.host) continue;
    if (auto* data = dynamic_cast<DataValue*>(slot.host.get())) {
      auto& list = data->content().attached_;
      list.erase(std::remove_if(list.begin(), list.end(), ofClient), list.end());
    }
  }
  // Whatever references remain, the objects go while their code is loaded.
  std::vector<const hostapi::OBJ_BASECLASS*> doomed;
  for (const auto& [record, slot] : table_) {
    if (!slot.host && ofClient(record)) doomed.push_back(record);
  }
  for (const hostapi::OBJ_BASECLASS* record : doomed) Destroy(const_cast<hostapi::OBJ_BASECLASS*>(record));
  std::erase_if(methods_, [client](const MethodInfo& m) { return m.owner == client; });
  std::erase_if(commands_, [client](const CommandInfo& c) { return c.owner == client; });
  std::erase_if(types_, [client](const ObjectTypeInfo& t) { return t.owner == client; });
  ++registrationChanges_;
}

void CommandProcessor::DestroyEverything() {
  // Variables first: they hold most references.
  while (!variables_.empty()) {
    // The variable is erased before its object is released, so a call back from the operator
    // cannot reach it through the variable. Starting again from begin() each time allows for
    // changes made by such calls.
    auto it = variables_.begin();
    hostapi::OBJ_BASECLASS* object = it->second.variable.object;
    variables_.erase(it);
    if (object != nullptr) Release(object);
  }
  // Every data object gives up its attachments, so no list points at an
  // object destroyed below; then everything left goes.
  std::vector<hostapi::OBJ_BASECLASS*> detached;
  for (auto& [record, slot] : table_) {
    if (auto* data = slot.host ? dynamic_cast<DataValue*>(slot.host.get()) : nullptr) {
      auto& list = data->content().attached_;
      detached.insert(detached.end(), list.begin(), list.end());
      list.clear();
    }
  }
  // Released only after all the lists are empty, because a release can remove entries from the
  // table and must not happen during the walk above.
  for (hostapi::OBJ_BASECLASS* object : detached) Release(object);
  // What is left is destroyed whatever its count. Destroy removes at least the victim's entry each
  // time, and taking a new first entry avoids holding an iterator across the call.
  while (!table_.empty()) {
    const hostapi::OBJ_BASECLASS* victim = table_.begin()->first;
    Destroy(const_cast<hostapi::OBJ_BASECLASS*>(victim));
  }
}

}  // namespace host
