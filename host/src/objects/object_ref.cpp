/*
 * Holds one counted reference to a processor's object and gives it back through that same
 * processor. Adopt takes over a reference without counting again, while Share retains one of its
 * own.
 */
#include "host/object_ref.hpp"

#include "host/processor.hpp"

namespace host {

ObjectRef& ObjectRef::operator=(ObjectRef&& other) noexcept {
  if (this != &other) {
    Reset();
    processor_ = other.processor_;
    object_ = other.object_;
    other.processor_ = nullptr;
    other.object_ = nullptr;
  }
  return *this;
}

ObjectRef ObjectRef::Adopt(CommandProcessor& processor, hostapi::OBJ_BASECLASS* object) {
  return object != nullptr ? ObjectRef(&processor, object) : ObjectRef();
}

ObjectRef ObjectRef::Share(CommandProcessor& processor, hostapi::OBJ_BASECLASS* object) {
  if (object == nullptr) return ObjectRef();
  processor.Retain(object);
  return ObjectRef(&processor, object);
}

hostapi::OBJ_BASECLASS* ObjectRef::Detach() {
  hostapi::OBJ_BASECLASS* object = object_;
  object_ = nullptr;
  processor_ = nullptr;
  return object;
}

void ObjectRef::Reset() {
  if (object_ != nullptr && processor_ != nullptr) {
    CommandProcessor* processor = processor_;
    // Detach clears both members, hence the local copy of the processor; the reference is already
    // empty when Release runs.
    hostapi::OBJ_BASECLASS* object = Detach();
    processor->Release(object);
  }
}

}  // namespace host
