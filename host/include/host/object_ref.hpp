#pragma once
// One counted reference to an object in a command processor's object table
// (see host/objects.hpp for the ownership rules). Moving passes the reference
// on; destruction gives it up, which destroys the object when it was the last.
#include "hostapi/objects.hpp"

namespace host {

class CommandProcessor;

class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(ObjectRef&& other) noexcept : processor_(other.processor_), object_(other.object_) {
    other.processor_ = nullptr;
    other.object_ = nullptr;
  }
  ObjectRef& operator=(ObjectRef&& other) noexcept;
  ObjectRef(const ObjectRef&) = delete;
  ObjectRef& operator=(const ObjectRef&) = delete;
  ~ObjectRef() { Reset(); }

  // Takes over a reference the caller already holds (a value-object factory
  // result, a method result, an object handed back by detach).
  static ObjectRef Adopt(CommandProcessor& processor, hostapi::OBJ_BASECLASS* object);
  // Adds a reference of its own to an object that stays referenced elsewhere.
  static ObjectRef Share(CommandProcessor& processor, hostapi::OBJ_BASECLASS* object);

  hostapi::OBJ_BASECLASS* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  std::uint8_t typeId() const { return object_ ? object_->typeId : hostapi::kNoTypeId; }

  // Gives the reference up to the caller without releasing it (to pass it on
  // to an operation that takes the caller's reference, such as attach).
  hostapi::OBJ_BASECLASS* Detach();
  // Releases the reference now.
  void Reset();

 private:
  ObjectRef(CommandProcessor* processor, hostapi::OBJ_BASECLASS* object) : processor_(processor), object_(object) {}
  CommandProcessor* processor_ = nullptr;
  hostapi::OBJ_BASECLASS* object_ = nullptr;
};

}  // namespace host
