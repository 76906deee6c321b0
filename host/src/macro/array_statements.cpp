// a[i] = x and a$[i] = t$, which set an element of an array of numbers or of
// texts, and SORT a, which puts an array's elements in order. Every
// variable holding the array sees the change: an array is one object
// wherever it is held.
#include <algorithm>
#include <cmath>
#include <string>

#include "host/objects.hpp"
#include "host/text_names.hpp"
#include "macro/interpreter.hpp"
#include "macro/number_arrays.hpp"

namespace host::macro {

void Interpreter::RunAssignElement(const Stmt& statement) {
  // Index and value first: what they call may change the variable, so the
  // array is looked up only when nothing else runs before it is written.
  const double index = EvaluateNumber(*statement.index, "an array index");
  const bool texts = IsTextName(statement.name);
  double number = 0;
  Value text;
  if (texts) {
    text = Evaluate(*statement.value);
    if (text.kind != Value::Kind::Text) Fail("an element of a text array needs a text, found " + Describe(text));
  } else {
    number = EvaluateNumber(*statement.value, "an ARRAY element");
  }
  line_ = statement.line;
  const Variable* variable = PlaceOf(statement.variable).get();
  if (variable == nullptr) Fail("the variable " + statement.name + " has no value");
  hostapi::OBJ_BASECLASS* object = variable->kind == VariableKind::Object ? variable->object : nullptr;
  if (texts) {
    std::vector<std::string>* elements = TextsOf(object);
    if (elements == nullptr)
      Fail("'[...] =' sets an element of an array, not of " + DescribeHeld(variable->kind, variable->object));
    const std::size_t position = ArrayPosition(index, static_cast<std::uint32_t>(elements->size()));
    MakeRoomFor((*elements)[position].size(), text.text.size());
    processor_.SetTextElement(object, position, std::move(text.text));
    return;
  }
  const hostapi::ArrayObject* array = NumberArrayOf(object);
  if (array == nullptr) {
    Fail("'[...] =' sets an element of an array, not of " + DescribeHeld(variable->kind, variable->object));
  }
  // The elements are the host's own memory, which the plug-in sees through
  // the same record.
  static_cast<double*>(array->elements)[ArrayPosition(index, array->count)] = number;
}

void Interpreter::RunSort(const Stmt& statement) {
  const Variable* variable = PlaceOf(statement.variable).get();
  if (variable == nullptr) Fail("the variable " + statement.name + " has no value");
  const hostapi::OBJ_BASECLASS* object = variable->kind == VariableKind::Object ? variable->object : nullptr;
  // Texts byte by byte, as the comparisons compare them.
  if (std::vector<std::string>* texts = TextsOf(object)) return std::sort(texts->begin(), texts->end());
  const hostapi::ArrayObject* array = NumberArrayOf(object);
  if (array == nullptr) Fail("SORT sorts an array, not " + DescribeHeld(variable->kind, variable->object));
  // A number that is not one (NaN, which a plug-in may have written) has no
  // place among the others: such go last, so the order is a true order.
  auto* elements = static_cast<double*>(array->elements);
  std::sort(elements, elements + array->count,
            [](double a, double b) { return !std::isnan(a) && (std::isnan(b) || a < b); });
}

}  // namespace host::macro
