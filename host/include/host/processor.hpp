#pragma once
// The stand-in host's command processor: macro variables, the object table,
// registrations, the operations a plug-in calls and the face the host itself
// uses (the macro interpreter, the CLI, tests). The plug-in reaches the
// operations through a face of the interface revision it was built for
// (hostapi::current or hostapi::older CCommandProcessor), which passes each
// call on to them; the faces live in the processor's own sources, so what
// uses the processor does not depend on the contract's table.
//
// Every plug-in-facing operation can be made to fail on demand through
// platform::faults under the name "host.<Operation>" ("host.LookupTypeId",
// "host.ObjectOperation", ...; the host's sites are listed in
// host/fault_sites.inc). The argument text a fault can match is the
// name the call carries (variable, type, command or method name); for
// ObjectOperation it is the operation code in decimal ("8"), for
// CreateValueObject the type id in decimal ("18"). A failed operation returns
// a host status (host/status.hpp; kInjectedFailure when injected), raises the
// pending-error count by one and notes itself in the raised-message list.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/object_ref.hpp"
#include "host/objects.hpp"
#include "host/pellimar_hooks.hpp"
#include "host/pending_errors.hpp"
#include "host/raised_messages.hpp"
#include "host/registrations.hpp"
#include "hostapi/client_processor.hpp"
#include "hostapi/label_draw.hpp"
#include "hostapi/revision.hpp"
#include "hostapi/signature.hpp"
#include "platform/faults.hpp"


namespace host {

// The owner window the processor hands plug-in dialogs unless told another.
inline const HWND kDefaultOwnerWindow = reinterpret_cast<HWND>(std::uintptr_t{0x0A11});
// Where that window stands on the screen, in pixels.
inline constexpr RECT kOwnerWindowRect{100, 80, 1124, 848};

enum class VariableKind { Number, Text, Object };

// The most a macro's texts and arrays may hold together, by the reckoning of
// CommandProcessor::HeldBytes, unless a processor is given another bound.
inline constexpr std::size_t kMostHeldBytes = std::size_t{1} << 30;
// What an element of an array of texts counts beside its text's bytes: what
// holding one takes.
inline constexpr std::size_t kTextElementBytes = 32;

class CurrentInterface;
class OlderInterface;
// A fault site of the host's (host/fault_sites.hpp).
enum class FaultSite : std::uint16_t;

struct Variable {
  std::string name;  // as first set
  VariableKind kind;
  double number = 0.0;
  std::string text;
  hostapi::OBJ_BASECLASS* object = nullptr;  // the variable holds one reference
};

// What a variable holds, apart from its name, outside the variable: a SUB's
// parameter hands the value of the call further out over to one of these
// while a call runs, and takes it back after (CommandProcessor::Exchange).
// It is moved, never copied, and holds the variable's reference to an
// object; the processor's DropValue gives that up.
struct VariableValue {
  bool held = false;  // there is a value: without one the variable has none
  VariableKind kind = VariableKind::Number;
  double number = 0.0;
  std::string text;
  hostapi::OBJ_BASECLASS* object = nullptr;
};

class CommandProcessor final : private pellimar::ErrorSink {
  // A variable's place: made the first time its name is set or resolved,
  // kept for the processor's whole life whether it holds a value or not.
  struct VariableEntry {
    Variable variable{};
    bool holdsValue = false;
    bool readOnly = false;  // set once by the host, never changed or erased after
  };
  using VariableMap = std::map<std::string, VariableEntry>;  // key: upper-cased name

 public:
  // A variable found once by name and reached directly from then on (the
  // macro interpreter resolves each name of a macro once). A place never
  // moves: it shows whatever was last stored under its name, by the host, the
  // plug-in or the macro, and a variable erased and set again is found at
  // the same place.
  class VariablePlace {
   public:
    VariablePlace() = default;
    // The variable, or null while it holds no value.
    const Variable* get() const {
      return entry_ != nullptr && entry_->second.holdsValue ? &entry_->second.variable : nullptr;
    }
    explicit operator bool() const { return entry_ != nullptr; }

   private:
    friend class CommandProcessor;
    explicit VariablePlace(VariableMap::value_type* entry) : entry_(entry) {}
    VariableMap::value_type* entry_ = nullptr;
  };

  CommandProcessor();
  ~CommandProcessor();
  CommandProcessor(const CommandProcessor&) = delete;
  CommandProcessor& operator=(const CommandProcessor&) = delete;

  // ---- Interface revision (hostapi/revision.hpp) ----
  // Serves a plug-in of `revision` from now on: objects are laid out in its
  // form (those alive are laid out again in place) and the pending-error
  // count is the one of that revision's processor. The host serves one
  // plug-in per processor, so the revision is chosen when it is loaded.
  void UseInterface(hostapi::Revision revision);
  hostapi::Revision Interface() const { return revision_; }
  // The processor address the plug-in is given in the server block: the
  // face of the revision served, which has that revision's table.
  hostapi::Word InterfaceAddress();
  // The face a plug-in of the current revision is given (the one
  // InterfaceAddress names while that revision is served). Declared only
  // here: a caller of its operations includes hostapi/processor.hpp.
  hostapi::current::CCommandProcessor& CurrentFace();
  // Failed calls not yet reported, in whichever revision's processor the
  // plug-in sees.
  std::uint16_t& PendingCount();
  std::uint16_t PendingCount() const;
  // The window that owns the plug-in's dialogs.
  HWND OwnerWindow() const { return ownerWindow_; }
  void SetOwnerWindow(HWND window);
  // Hands a label's draw operator (code 9) `request`, in the form of the
  // revision served (the older form's visible limits are 32-bit and are
  // taken as their low 32 bits).
  hostapi::Status DrawObject(hostapi::OBJ_BASECLASS* object, const hostapi::LabelDrawRequest& request);

  // ---- Operations the plug-in calls (through its face), in the table order
  // of the current interface ----
  hostapi::Status SetNumericVariable(const char* name, double value);
  hostapi::Status SetStringVariable(const char* name, const char* text);
  hostapi::Status RegisterObjectType(const char* name, hostapi::OperatorEntry entry, hostapi::CCpClient* owner,
                                     std::uint8_t* typeId);
  hostapi::Status RegisterTypeMethod(const char* name, hostapi::MethodHandler handler, int count,
                                     const std::uint8_t* codes, hostapi::CCpClient* owner);
  hostapi::Status RegisterPackedCommand(const char* name, hostapi::CommandHandler handler, std::uint32_t signature,
                                        hostapi::CCpClient* owner);
  hostapi::Status RegisterArrayCommand(const hostapi::HostString& name, hostapi::CommandHandler handler, int reserved,
                                       int count, const std::uint8_t* codes, const hostapi::HostString& helpText,
                                       hostapi::CCpClient* owner);
  hostapi::Status GetNumericVariable(const char* name, double* value);
  hostapi::Status GetStringVariable(const char* name, char* buffer, int size);
  hostapi::Status ObjectOperation(hostapi::OBJ_BASECLASS* object, int code, std::intptr_t a, std::intptr_t b);
  int AssignVariableObject(const char* name, hostapi::OBJ_BASECLASS* object);
  hostapi::Status LookupTypeId(const char* name, std::uint8_t* typeId);
  hostapi::Status CreateValueObject(std::uint8_t typeId, int mode, const void* data, hostapi::OBJ_BASECLASS** result);

  // ---- Variables, as the host sets and reads them (no faults, no counting) ----
  // Names are not case-sensitive. A name ending in "$" holds a text or an
  // array of texts, and only those.
  // Setting replaces whatever the variable held (releasing an object).
  hostapi::Status SetNumberVariable(std::string_view name, double value);
  hostapi::Status SetTextVariable(std::string_view name, std::string_view text);
  // The variable takes the reference `object` holds.
  hostapi::Status SetObjectVariable(std::string_view name, ObjectRef object);
  // A text variable the host keeps for itself (such as _LANG$, the language
  // of the run): set here once, then every way of setting, joining to or
  // erasing it is refused with kReadOnlyVariable.
  hostapi::Status SetReadOnlyTextVariable(std::string_view name, std::string_view text);
  bool IsReadOnly(std::string_view name) const;
  // Forgets the variable (releasing its object); false when there was none
  // or it is read-only.
  bool EraseVariable(std::string_view name);
  bool EraseVariable(VariablePlace place);
  const Variable* FindVariable(std::string_view name) const;
  std::optional<double> NumberVariable(std::string_view name) const;
  std::optional<std::string> TextVariable(std::string_view name) const;
  // The object the variable holds (borrowed), or null.
  hostapi::OBJ_BASECLASS* ObjectVariable(std::string_view name) const;
  // Every variable, ordered by upper-cased name.
  std::vector<const Variable*> Variables() const;

  // The place of the variable `name` (empty for an empty name), made without
  // a value when the name has none yet.
  VariablePlace PlaceOf(std::string_view name);
  // The setters above on a resolved place: the same checks and effects.
  // `spelling` is the name as the caller writes it, which the variable
  // keeps when this sets it first.
  hostapi::Status SetNumberVariable(VariablePlace place, std::string_view spelling, double value) {
    // A variable holding a number already gives nothing up: the common case
    // of a macro's loop, done here without a call.
    if (place.entry_ != nullptr && place.entry_->second.holdsValue &&
        place.entry_->second.variable.kind == VariableKind::Number) {
      place.entry_->second.variable.number = value;
      return hostapi::kOk;
    }
    return SetNumberInPlace(place, spelling, value);
  }
  hostapi::Status SetTextVariable(VariablePlace place, std::string_view spelling, std::string_view text);
  hostapi::Status SetObjectVariable(VariablePlace place, std::string_view spelling, ObjectRef object);
  // ---- What the values hold ----
  // The bytes the variables' texts and the arrays of numbers and of texts
  // hold: a text its bytes, an array 8 bytes an element, an array of texts
  // its texts' bytes and 32 an element (what holding one takes). The macro
  // language bounds its memory by this reckoning (MostHeldBytes).
  std::size_t HeldBytes() const { return heldBytes_; }
  // The bound the interpreter keeps them within; kMostHeldBytes unless set.
  std::size_t MostHeldBytes() const { return mostHeldBytes_; }
  void SetMostHeldBytes(std::size_t bytes) { mostHeldBytes_ = bytes; }
  // Sets element `position` (from 0, within its count) of the array of
  // texts `array` to `text`.
  void SetTextElement(hostapi::OBJ_BASECLASS* array, std::size_t position, std::string text);

  // What the variable at `place` holds and `value` trade places: nothing is
  // copied or released. The caller keeps a text name holding texts and
  // arrays of texts only. The variable, holding a value for the first
  // time, takes `spelling` as its name; memory running out for that name is
  // the one failure, before anything has moved.
  void Exchange(VariablePlace place, std::string_view spelling, VariableValue& value) {
    VariableEntry& entry = place.entry_->second;
    Variable& v = entry.variable;
    if (value.held && v.name.empty()) NameVariable(v, spelling);
    heldBytes_ = heldBytes_ - v.text.size() + value.text.size();
    std::swap(entry.holdsValue, value.held);
    std::swap(v.kind, value.kind);
    std::swap(v.number, value.number);
    std::swap(v.object, value.object);
    // Most parameters hold numbers: two empty texts stay as they are.
    if (!v.text.empty() || !value.text.empty()) v.text.swap(value.text);
  }
  // Gives up what `value` holds (its object's reference) and empties it.
  void DropValue(VariableValue& value);
  // Adds `parts` to the end of the text the variable at `place` holds,
  // where it stands (a long text built a piece at a time is not copied at
  // every piece); kWrongVariableKind unless it holds a text.
  hostapi::Status AppendToTextVariable(VariablePlace place, std::span<const std::string> parts);

  // ---- Objects ----
  ObjectRef MakeNumber(double value);
  ObjectRef MakeString(std::string_view text);
  ObjectRef MakeVarName(std::string_view name);
  // A variable name for the variable at `place`: while the object lives,
  // the plug-in's calls that name a variable by the object's own text
  // (what a plug-in reads out of the argument) reach the place at once,
  // without looking the name up.
  ObjectRef MakeVarName(std::string_view name, VariablePlace place);
  // Whether the host's one reference is all there is to the object: no
  // variable, attachment or plug-in holds it. The interpreter hands such an
  // argument object to the next call of the same statement again.
  bool SoleHolder(const hostapi::OBJ_BASECLASS* object) const;
  // Counts every reference added to an object already in the table, so
  // that a caller can tell that a call took none (and SoleHolder still
  // holds for what was sole-held before it) without asking object by object.
  std::uint64_t ReferencesTaken() const { return referencesTaken_; }
  ObjectRef MakeArray(std::span<const double> values);
  ObjectRef MakeTextArray(std::vector<std::string> texts);
  ObjectRef MakeSpectrum(DataSet set);
  ObjectRef MakeChromatogram(DataSet set);
  // The data of a spectrum or chromatogram, or null for any other object.
  DataContent* DataOf(const hostapi::OBJ_BASECLASS* object);
  const DataContent* DataOf(const hostapi::OBJ_BASECLASS* object) const;
  // Kind of an object the table knows; nothing for an unknown one.
  std::optional<ObjectKind> KindOf(const hostapi::OBJ_BASECLASS* object) const;
  bool Knows(const hostapi::OBJ_BASECLASS* object) const;
  // A deep copy (the COPYOBJ command): a data object's peaks, description and
  // trace are copied, and each attached object too (objects of a plug-in type
  // through their operator entry, code 2). On failure nothing is kept and the
  // failing status is returned.
  hostapi::Status CopyObject(const hostapi::OBJ_BASECLASS* source, ObjectRef* copy);
  // Attaches `object` to a spectrum or chromatogram (taking the reference);
  // the host-side form of operation 6.
  hostapi::Status Attach(hostapi::OBJ_BASECLASS* data, ObjectRef object);
  // Calls the operator entry of a plug-in type's object (1 display name,
  // 2 copy, 9 draw, ...); kUnknownObject when the object is not of a
  // registered type.
  hostapi::Status CallOperator(hostapi::OBJ_BASECLASS* object, std::uint16_t code, std::intptr_t a, std::intptr_t b);
  // Objects alive in the table (leak checks).
  std::size_t LiveObjects() const { return table_.size(); }
  // Reference counting behind ObjectRef.
  void Retain(hostapi::OBJ_BASECLASS* object);
  void Release(hostapi::OBJ_BASECLASS* object);

  // ---- Registrations ----
  const std::vector<ObjectTypeInfo>& ObjectTypes() const { return types_; }
  const std::vector<MethodInfo>& Methods() const { return methods_; }
  const std::vector<CommandInfo>& Commands() const { return commands_; }
  // Counts every change of the registrations, so that what was found in
  // them can be kept until the next change.
  std::uint64_t RegistrationChanges() const { return registrationChanges_; }
  const ObjectTypeInfo* FindObjectType(std::uint8_t typeId) const;
  const CommandInfo* FindCommand(std::string_view name) const;
  const MethodInfo* FindMethod(std::string_view name, std::uint8_t ownerType) const;
  // "NUMBER", "STRING", "VARNAME", "MS", "CGRAM", "ARRAY", a registered name, or "TYPE n".
  std::string TypeName(std::uint8_t typeId) const;
  // Calls a registered command. `args` may be shorter than the signature (the
  // rest is passed as left out) but not longer, and each given argument must
  // be of the kind its parameter declares (else kBadArgument, and the handler
  // is not called). The raised messages and the pending-error count start
  // afresh for the call.
  hostapi::Status CallCommand(std::string_view name, std::span<hostapi::OBJ_BASECLASS* const> args);
  // The same for a command found before (one of Commands()).
  hostapi::Status CallCommand(const CommandInfo& command, std::span<hostapi::OBJ_BASECLASS* const> args);
  // Calls method `name` of `self`'s type with `args` after it (checked as
  // for a command); the value the method makes is handed back in `result`.
  hostapi::Status CallMethod(std::string_view name, hostapi::OBJ_BASECLASS* self,
                             std::span<hostapi::OBJ_BASECLASS* const> args, ObjectRef* result);
  // Destroys every object of the types `client` registered (through their
  // operator entry, code 0, also where attached or held by a variable, whose
  // variables are then forgotten) and forgets its registrations. Called before
  // the plug-in is unloaded.
  void DropClient(hostapi::CCpClient* client);

  // ---- Errors ----
  const std::vector<RaisedMessage>& Raised() const { return errors_.Messages(); }
  const RaisedMessage* LastRaised() const { return Raised().empty() ? nullptr : &Raised().back(); }
  // Forgets the raised messages and sets the pending-error count to 0.
  void BeginReport() { errors_.Begin(); }
  CommandReport Report(hostapi::Status returned) const { return errors_.Report(returned); }
  // Raises a message as the error formatter does (counts as pending).
  void Raise(hostapi::Status number, std::string_view text) { errors_.Raised(number, text, /*counted=*/false); }

 private:
  struct Slot {
    std::unique_ptr<HostObject> host;      // null for an object of a plug-in type
    std::uint8_t pluginTypeId = hostapi::kNoTypeId;  // kNoTypeId for a host object
    unsigned references = 1;
    // One of the references is the plug-in's: it made the object through the
    // value factory or itself, or had it handed back by detach. Only that
    // reference may be passed on (assign, attach) or released by the plug-in;
    // any other object it passes on gets a reference of its own, and a
    // release of an object it does not hold is refused.
    bool callerHeld = false;
    std::size_t heldBytes = 0;  // what it counts in HeldBytes: an array's elements
  };

  void RaiseMessage(hostapi::Status number, std::string_view text) override;

  hostapi::Status Refuse(std::string_view operation, hostapi::Status status);
  // The operation's fault site, checked first on every plug-in-facing call:
  // a refusal when a test made it fail, 0 otherwise.
  // While no test watches, the check is the one test of the registry's flag.
  hostapi::Status RefuseIfInjected(FaultSite site, std::string_view argument) {
    if (!platform::faults::Watching()) [[likely]]
      return hostapi::kOk;
    return RefuseIfWatchedInjected(site, argument);
  }
  hostapi::Status RefuseIfWatchedInjected(FaultSite site, std::string_view argument);
  // The same with a number for the argument, put into text only while a
  // test watches the fault sites.
  hostapi::Status RefuseIfInjected(FaultSite site, long number);
  ObjectRef Insert(std::unique_ptr<HostObject> object);
  Slot* SlotOf(const hostapi::OBJ_BASECLASS* object);
  const Slot* SlotOf(const hostapi::OBJ_BASECLASS* object) const;
  // The slot of `object`, entering an object of a plug-in type on first sight
  // (with the caller's reference); null when the object cannot be known.
  Slot* AcceptReference(hostapi::OBJ_BASECLASS* object);
  // The plug-in passes `slot`'s object on: its own reference when it holds
  // one, else a new one.
  void TakeFromCaller(Slot& slot);
  void Destroy(hostapi::OBJ_BASECLASS* object);
  hostapi::Status ReleaseOperation(hostapi::OBJ_BASECLASS* object);
  hostapi::Status AttachOperation(hostapi::OBJ_BASECLASS* data, hostapi::OBJ_BASECLASS* object);
  hostapi::Status DetachOperation(hostapi::OBJ_BASECLASS* data, hostapi::OBJ_BASECLASS* object);
  hostapi::Status EnumerateOperation(hostapi::OBJ_BASECLASS* data, std::intptr_t index, std::intptr_t out);
  // The variable at `entry`, holding a value from now on; one set first
  // takes `spelling` as its name.
  Variable& Occupy(VariableMap::value_type& entry, std::string_view spelling);
  void ClearVariable(Variable& variable);
  static void NameVariable(Variable& variable, std::string_view spelling);
  hostapi::Status SetNumberInPlace(VariablePlace place, std::string_view spelling, double value);
  // The place of the variable `name` names: through a variable-name
  // object's text when it is one, else looked up (and made).
  VariablePlace PlaceNamedBy(std::string_view name);
  // Empties the place without releasing what the variable held.
  void Vacate(VariableEntry& entry);
  std::uint8_t TypeIdByName(std::string_view name) const;
  const ObjectTypeInfo* PluginTypeOf(const hostapi::OBJ_BASECLASS* object) const;
  hostapi::Status CheckCodes(std::span<const std::uint8_t> codes) const;
  bool KnownTypeId(std::uint8_t typeId) const;
  void DestroyEverything();

  hostapi::Revision revision_ = hostapi::Revision::Current;
  HWND ownerWindow_ = kDefaultOwnerWindow;
  std::unique_ptr<CurrentInterface> current_;
  std::unique_ptr<OlderInterface> older_;
  VariableMap variables_;
  std::unordered_map<const hostapi::OBJ_BASECLASS*, Slot> table_;
  std::vector<ObjectTypeInfo> types_;
  std::vector<MethodInfo> methods_;
  std::vector<CommandInfo> commands_;
  PendingErrors errors_;
  std::uint64_t registrationChanges_ = 0;
  std::size_t heldBytes_ = 0;
  std::size_t mostHeldBytes_ = kMostHeldBytes;
  std::uint64_t referencesTaken_ = 0;
  // The places of the variable-name objects made for one (by their texts),
  // the last few found in front, since a plug-in call names them again and
  // again.
  std::unordered_map<const char*, VariablePlace> namedPlaces_;
  struct NamedPlace {
    const char* text = nullptr;
    VariablePlace place;
    bool numeric = false;  // the name may hold a number (it does not end in "$")
  };
  std::array<NamedPlace, 4> recentNamedPlaces_{};
  std::size_t nextRecent_ = 0;
  void ForgetNamedPlace(const char* text);
  // Sets the number of the variable `name` names when `name` is the text of
  // a variable-name object found lately and the variable holds a number
  // already; false (nothing done) otherwise.
  bool SetRecentNumber(const char* name, double value) {
    for (const NamedPlace& recent : recentNamedPlaces_) {
      if (recent.text != name || !recent.numeric) continue;
      VariableEntry& entry = recent.place.entry_->second;
      if (!entry.holdsValue || entry.variable.kind != VariableKind::Number) return false;
      entry.variable.number = value;
      return true;
    }
    return false;
  }
};

}  // namespace host
