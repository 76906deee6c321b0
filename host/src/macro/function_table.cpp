/*
 * Holds the function table and the helpers that callers and handlers share around it. A row is
 * found by name, and its position serves as a compact index that leads back to the same row.
 * Results are built through the factories, which keep the kind in step with the field that carries
 * the value.
 */
#include <cmath>
#include <iterator>

#include "host/names.hpp"
#include "macro/functions.hpp"
#include "text/number_format.hpp"

namespace host::macro {
namespace {

// A new function is a row here and a handler.
constexpr FunctionInfo kFunctions[] = {
    {"ABS", 1, 1, "N", &Abs, Served::No, kOfNumbers},
    {"ROUND", 1, 2, "N", &Round, Served::No, kOfNumbers},
    {"INT", 1, 1, "N", &Int, Served::No, kOfNumbers},
    {"SQRT", 1, 1, "N", &Sqrt, Served::No, kOfNumbers},
    {"EXP", 1, 1, "N", &Exp, Served::No, kOfNumbers},
    {"LOG", 1, 1, "N", &Log, Served::No, kOfNumbers},
    {"LOG10", 1, 1, "N", &Log10, Served::No, kOfNumbers},
    {"MIN", 2, kAnyCount, "N", &Min, Served::No, kOfNumbers},
    {"MAX", 2, kAnyCount, "N", &Max, Served::No, kOfNumbers},
    {"ARRAY", 1, 1, "N", &ZeroArray},
    {"STR$", 1, 1, "N", &Str},
    {"FORMAT$", 2, 2, "N", &Format},
    {"VAL", 1, 1, "T", &Val},
    {"LEFT$", 2, 2, "TN", &Left},
    {"RIGHT$", 2, 2, "TN", &Right},
    {"MID$", 2, 3, "TN", &Mid},
    {"INSTR", 2, 2, "T", &InStr},
    {"UPPER$", 1, 1, "T", &Upper},
    {"LOWER$", 1, 1, "T", &Lower},
    {"TRIM$", 1, 1, "T", &Trim},
    {"CHR$", 1, 1, "N", &Chr},
    {"LEN", 1, 1, "L", &Len, Served::No, kOfNumbers},
    {"ARRAY$", 1, 1, "N", &EmptyTexts},
    {"SPLIT$", 2, 2, "T", &Split},
    {"FILES$", 1, 1, "T", nullptr, Served::Files},
    {"EOF", 1, 1, "N", nullptr, Served::EndOfInput},
    {"ERRNUM", 0, 0, "", nullptr, Served::ErrorNumber},
    {"ERRTEXT$", 0, 0, "", nullptr, Served::ErrorText},
};

}  // namespace

const FunctionInfo* FindFunction(std::string_view name) {
  for (const FunctionInfo& f : kFunctions) {
    if (SameName(f.name, name)) return &f;
  }
  return nullptr;
}

// The index is not checked; it must come from FunctionIndex, which gives 0 for ABS, the first row.
const FunctionInfo& FunctionAt(int index) { return kFunctions[index]; }

// Takes the distance from the table's start, so the argument must be the table's own row, never a
// copy of it.
int FunctionIndex(const FunctionInfo& function) { return static_cast<int>(&function - std::begin(kFunctions)); }

// For MID$ with kinds "TN", position 0 gives 'T', position 1 gives 'N', and position 2 repeats the
// last, 'N'. A row with empty kinds, such as ERRNUM, must not be asked, since back() needs a
// character.
char ArgumentKind(const FunctionInfo& function, std::size_t position) {
  return position < function.kinds.size() ? function.kinds[position] : function.kinds.back();
}

// An overflow to infinity or a NaN becomes an Error here, so handlers returning through this need
// no check of their own.
FunctionResult FunctionResult::OfNumber(double v) {
  if (!std::isfinite(v)) return Failed("the result " + FormatNumber(v) + " is not a finite number");
  FunctionResult r;
  r.number = v;
  return r;
}

FunctionResult FunctionResult::OfText(std::string t) {
  FunctionResult r;
  r.kind = Kind::Text;
  r.text = std::move(t);
  return r;
}

FunctionResult FunctionResult::OfTexts(std::vector<std::string> t) {
  FunctionResult r;
  r.kind = Kind::Texts;
  r.texts = std::move(t);
  return r;
}

// The message shares the text field with Text results, so kind has to be read first.
FunctionResult FunctionResult::Failed(std::string what) {
  FunctionResult r;
  r.kind = Kind::Error;
  r.text = std::move(what);
  return r;
}

std::string ArgumentError(std::size_t position, const std::string& what) {
  return "argument " + std::to_string(position + 1) + ": " + what;
}

// Leaves error untouched on success; the argument at position must exist.
bool WholeInRange(std::span<const FunctionArgument> args, std::size_t position, double low, double high,
                  FunctionResult& error) {
  const double v = args[position].number;
  // NaN fails the comparison with its floor. Infinity equals its floor but exceeds even kNoLimit,
  // the largest finite double.
  if (v == std::floor(v) && v >= low && v <= high) return true;
  const std::string range =
      FormatNumber(low) + (high == kNoLimit ? std::string(" up") : " to " + FormatNumber(high));
  error = FunctionResult::Failed(
      ArgumentError(position, "expected a whole number from " + range + ", found " + FormatNumber(v)));
  return false;
}

}  // namespace host::macro
