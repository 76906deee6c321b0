// A tiny plug-in for the host's own tests: it speaks the server entry's
// messages, registers an object type "TAG" whose objects it counts, a method
// and a few commands that exercise the host operations a real plug-in uses.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <time.h>

#include "hostapi/operators.hpp"
#include "hostapi/pellimar.hpp"
#include "hostapi/processor.hpp"
#include "platform/module.hpp"

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

using namespace hostapi;

// Declared ahead of its definition because Module() needs its address to find the module that
// holds this code.
FAKE_EXPORT Status OOCPSRV(CCpClient* client, std::uint32_t message, ServerBlock* block);

namespace {

constexpr UINT kMsgBadTag = 9001;
constexpr UINT kMsgWarning = 9002;
constexpr UINT kMsgNumbered = 9003;
constexpr UINT kMsgNotDrawn = 9004;
constexpr platform::StringResource kStrings[] = {
    {kMsgBadTag, "Parameter 1: expected chromatogram"},
    {kMsgWarning, "Just a warning"},
    {kMsgNumbered, "Failed at place %d"},
    {kMsgNotDrawn, "The tag cannot be drawn"},
};

// The handle comes from the address of a function in this module, so the string table and the
// messages raised from it are tied to the same module.
HINSTANCE Module() { return platform::ModuleHandleOf(reinterpret_cast<const void*>(&OOCPSRV)); }

// Constructed when the module is loaded and destroyed when it goes, so the message texts are in
// place before the host sends its first message. kStrings is constexpr and needs no construction
// of its own.
struct StringTableBinding {
  StringTableBinding() { platform::RegisterStringTable(Module(), "en", kStrings, std::size(kStrings)); }
  ~StringTableBinding() { platform::UnregisterStringTables(Module()); }
} binding;

// The type ids one client was given by the host. CreateInstance fills it and the commands reach it
// through InstanceOf; tagType holds kNoTypeId until TAG is registered.
struct Instance {
  std::uint8_t tagType = kNoTypeId;
  std::uint8_t cgram = 0;
  std::uint8_t array = 0;
};

// Must derive from OBJ_BASECLASS: the host passes tags around as base pointers, and TagOperator
// casts them back.
struct Tag : OBJ_BASECLASS {
  double value;
};

// One count for the whole module, not per client. NewTag raises it and the destroy operator lowers
// it, so a test can see through FakeLiveTags whether a tag leaked.
int liveTags = 0;

Instance* InstanceOf(CCpClient* client) { return reinterpret_cast<Instance*>(client->word[kClientInstanceData]); }

// The new tag belongs to the caller, who must attach it, hand it out as a copy or release it.
Tag* NewTag(std::uint8_t type, double value) {
  auto* tag = new Tag{};
  tag->header = 0;
  tag->typeId = type;
  tag->value = value;
  ++liveTags;
  return tag;
}

// The first TAG attached to `data`, or null.
OBJ_BASECLASS* FindTag(CCpClient* client, OBJ_BASECLASS* data) {
  CCommandProcessor* cp = ProcessorOf(client);
  for (std::intptr_t i = 0;; ++i) {
    OBJ_BASECLASS* attached = nullptr;
    if (cp->ObjectOperation(data, kOpEnumerate, i, reinterpret_cast<std::intptr_t>(&attached)) != kOk) {
      // A failed enumeration is treated as "no tag", so its error must not stay pending. The
      // normal end of the list is different: a success with a null object.
      WithdrawPendingError(cp);
      return nullptr;
    }
    if (attached == nullptr) return nullptr;
    if (attached->typeId == InstanceOf(client)->tagType) return attached;
  }
}

Status TagOperator(OBJ_BASECLASS* object, std::uint16_t code, std::intptr_t a, std::intptr_t, CCpClient* client) {
  auto* tag = static_cast<Tag*>(object);
  switch (code) {
    case kOperatorDestroy:
      delete tag;
      --liveTags;
      return kOk;
    case kOperatorCopy:
      *reinterpret_cast<OBJ_BASECLASS**>(a) = NewTag(tag->typeId, tag->value);
      return kOk;
    case kOperatorDraw:
      // A tag of a negative value fails to draw, as a label whose drawing
      // ran out of something would.
      return tag->value < 0 ? FormatErrorEx(Module(), ProcessorOf(client), kMsgNotDrawn) : kOk;
    default:
      return FormatErrorEx(Module(), ProcessorOf(client), kMsgBadTag);
  }
}

// TAG cgram, value: attaches a new tag.
Status AddTag(CCpClient* client, OBJ_BASECLASS** const args) {
  CCommandProcessor* cp = ProcessorOf(client);
  // Checked before the tag is made, so this exit has nothing to release. The id is compared with
  // the one looked up for this client.
  if (args[0] == nullptr || args[0]->typeId != InstanceOf(client)->cgram) return FormatErrorEx(Module(), cp, kMsgBadTag);
  const double value = args[1] != nullptr ? static_cast<NumberObject*>(args[1])->value : 0.0;
  Tag* tag = NewTag(InstanceOf(client)->tagType, value);
  // A nonzero status is a failure. The chromatogram has then not taken the tag, so it is released
  // here through the host, which reaches TagOperator and brings liveTags back down.
  if (Status s = cp->ObjectOperation(args[0], kOpAttach, reinterpret_cast<std::intptr_t>(tag), 0)) {
    cp->ObjectOperation(tag, kOpRelease, 0, 0);
    return s;
  }
  return kOk;
}

// UNTAG cgram: detaches and releases the first tag.
Status RemoveTag(CCpClient* client, OBJ_BASECLASS** const args) {
  CCommandProcessor* cp = ProcessorOf(client);
  OBJ_BASECLASS* tag = FindTag(client, args[0]);
  // Removing from a chromatogram without tags counts as success.
  if (tag == nullptr) return kOk;
  // Detaching hands the reference back without destroying the tag, so the pointer is still good
  // for the release that follows.
  cp->ObjectOperation(args[0], kOpDetach, reinterpret_cast<std::intptr_t>(tag), 0);
  cp->ObjectOperation(tag, kOpRelease, 0, 0);
  return kOk;
}

// SUM4 n, n, n, n, varname (array form): the sum of the given numbers; a
// left-out number counts 0.
Status Sum(CCpClient* client, OBJ_BASECLASS** const args) {
  double sum = 0.0;
  // With 1, a gap, 3 and 4 the null second argument is skipped and the sum is 8.
  for (int i = 0; i < 4; ++i) {
    if (args[i] != nullptr) sum += static_cast<NumberObject*>(args[i])->value;
  }
  // The variable name is the fifth argument and cannot be left out; the message then reads "Failed
  // at place 5".
  if (args[4] == nullptr) return FormatErrorNumEx(Module(), ProcessorOf(client), kMsgNumbered, 5);
  return ProcessorOf(client)->SetNumericVariable(static_cast<TextObject*>(args[4])->string.text, sum);
}

// WARN: raises a message and still succeeds.
Status Warn(CCpClient* client, OBJ_BASECLASS** const) {
  FormatErrorEx(Module(), ProcessorOf(client), kMsgWarning);
  return kOk;
}

// TOLERATE: a failed variable read that the plug-in tolerates.
Status Tolerate(CCpClient* client, OBJ_BASECLASS** const) {
  double value = 0.0;
  // Without the withdrawal the failed read would stay pending although the command returns
  // success.
  if (ProcessorOf(client)->GetNumericVariable("_NOT_THERE", &value) != kOk) WithdrawPendingError(ProcessorOf(client));
  return kOk;
}

// STALL seconds: takes that long whatever signals come, as a long
// computation of a plug-in does (it knows nothing of the host's interrupts).
// A test that signals the host meanwhile learns that it began from the
// note it leaves.
Status Stall(CCpClient*, OBJ_BASECLASS** const args) {
  if (const char* note = std::getenv("FAKE_PLUGIN_STALL_NOTE"); note != nullptr) {
    if (std::FILE* file = std::fopen(note, "w")) {
      std::fputs("stalling\n", file);
      std::fclose(file);
    }
  }
  double left = static_cast<NumberObject*>(args[0])->value;
  while (left > 0) {
    const double step = left < 0.05 ? left : 0.05;
    timespec pause{0, static_cast<long>(step * 1e9)};
    while (nanosleep(&pause, &pause) != 0) {
    }
    left -= step;
  }
  return kOk;
}

// cgram.TAGS(): number of tags, as a new number.
Status CountTags(CCpClient* client, OBJ_BASECLASS** const args, OBJ_BASECLASS** result) {
  CCommandProcessor* cp = ProcessorOf(client);
  // A double, because the factory reads a number's value as a double through the pointer it is
  // given.
  double count = 0;
  for (std::intptr_t i = 0;; ++i) {
    OBJ_BASECLASS* attached = nullptr;
    if (cp->ObjectOperation(args[0], kOpEnumerate, i, reinterpret_cast<std::intptr_t>(&attached)) != kOk) break;
    if (attached == nullptr) break;
    if (attached->typeId == InstanceOf(client)->tagType) ++count;
  }
  return cp->CreateValueObject(kNumberTypeId, kValueObjectMode, &count, result);
}

Status CreateInstance(CCpClient* client) {
  CCommandProcessor* cp = ProcessorOf(client);
  auto* instance = new Instance;
  client->word[kClientInstanceData] = reinterpret_cast<Word>(instance);
  if (Status s = cp->LookupTypeId("CGRAM", &instance->cgram)) return s;
  if (Status s = cp->LookupTypeId("ARRAY", &instance->array)) return s;
  if (Status s = cp->RegisterObjectType("TAG", &TagOperator, client, &instance->tagType)) return s;
  const std::uint8_t methodCodes[] = {instance->cgram};
  if (Status s = cp->RegisterTypeMethod("TAGS", &CountTags, 1, methodCodes, client)) return s;
  if (Status s = cp->RegisterPackedCommand("TAG", &AddTag, PackSignature({instance->cgram, kParamNumber}), client))
    return s;
  if (Status s = cp->RegisterPackedCommand("UNTAG", &RemoveTag, PackSignature({instance->cgram}), client)) return s;
  const std::uint8_t sumCodes[] = {kParamNumber, kParamNumber, kParamNumber, kParamNumber, kParamVarName};
  const HostString name{"SUM4", 4};
  const HostString help{"", 0};
  if (Status s = cp->RegisterArrayCommand(name, &Sum, 0, 5, sumCodes, help, client)) return s;
  if (Status s = cp->RegisterPackedCommand("WARN", &Warn, PackSignature({}), client)) return s;
  if (Status s = cp->RegisterPackedCommand("STALL", &Stall, PackSignature({kParamNumber}), client)) return s;
  return cp->RegisterPackedCommand("TOLERATE", &Tolerate, PackSignature({}), client);
}

}  // namespace

FAKE_EXPORT int FakeLiveTags() { return liveTags; }

FAKE_EXPORT Status OOCPSRV(CCpClient* client, std::uint32_t message, ServerBlock* block) {
  switch (message & 0xFFFFu) {
    case kMsgCreateClient: {
      auto* record = new CCpClient{};
      record->word[kClientHostValueB] = block->word[kBlockHostValueB];
      record->word[kClientHostValueA] = block->word[kBlockHostValueA];
      record->word[kClientProcessor] = block->word[kBlockProcessor];
      block->word[kBlockClientRecord] = reinterpret_cast<Word>(record);
      block->word[kBlockServerEntry] = reinterpret_cast<Word>(&OOCPSRV);
      return kOk;
    }
    case kMsgCreateInstance:
      return CreateInstance(client);
    case kMsgDestroyInstance:
      delete InstanceOf(client);
      client->word[kClientInstanceData] = 0;
      // A test that runs quillet-host on this plug-in sees the message here.
      if (const char* note = std::getenv("FAKE_PLUGIN_DESTROY_NOTE"); note != nullptr) {
        if (std::FILE* file = std::fopen(note, "w")) {
          std::fputs("destroy-instance\n", file);
          std::fclose(file);
        }
      }
      return kOk;
    default:
      return kOk;
  }
}
