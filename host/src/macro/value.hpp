#pragma once
// A value while a macro expression is evaluated: a number, a text, or a
// counted reference to an object of the command processor.
#include <string>
#include <utility>

#include "host/object_ref.hpp"

namespace host::macro {

struct Value {
  enum class Kind { Number, Text, Object };

  Kind kind = Kind::Number;
  double number = 0;
  std::string text;
  ObjectRef object;

  static Value OfNumber(double v) {
    Value out;
    out.number = v;
    return out;
  }
  static Value OfText(std::string t) {
    Value out;
    out.kind = Kind::Text;
    out.text = std::move(t);
    return out;
  }
  static Value OfObject(ObjectRef o) {
    Value out;
    out.kind = Kind::Object;
    out.object = std::move(o);
    return out;
  }
};

}  // namespace host::macro
