#pragma once
// The macro language's functions of numbers and texts (ABS, ROUND, LEFT$,
// ...): a table of their names, how many arguments each takes and of what
// kind, and what each computes. The parser finds a function here by its
// name and checks the count; the interpreter checks the kinds and calls it.
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host::macro {

// One argument as a function sees it: a number or a text; for an argument
// of kind 'L', its length in `number`.
struct FunctionArgument {
  bool isText = false;
  double number = 0;
  std::string_view text;
};

struct FunctionResult {
  enum class Kind { Number, Text, ZeroArray, Texts, Error };
  Kind kind = Kind::Number;
  double number = 0;  // the number; for ZeroArray the count of zeros
  std::string text;   // the text; for Error what was wrong ("argument 2: ...")
  std::vector<std::string> texts;  // for Texts: the elements of an array of texts

  static FunctionResult OfNumber(double v);  // an Error unless `v` is finite
  static FunctionResult OfText(std::string t);
  static FunctionResult OfTexts(std::vector<std::string> t);
  static FunctionResult Failed(std::string what);
};

using FunctionHandler = FunctionResult (*)(std::span<const FunctionArgument> args);

// A function that reads what the run holds (the error a CATCH caught, the
// files it has open) is served by the interpreter itself; its row says which
// it is, and has no handler.
enum class Served { No, ErrorNumber, ErrorText, Files, EndOfInput };

struct FunctionInfo {
  std::string_view name;  // upper case, as documented
  int fewest;             // arguments at least
  int most;               // at most; kAnyCount for no limit
  // The kind of each argument, 'N' (number), 'T' (text) or 'L' (a text or
  // an array, of which the function is given the length: its bytes or its
  // elements); the last one stands for any further arguments.
  std::string_view kinds;
  FunctionHandler handler;  // null where `served`
  Served served = Served::No;
  // It takes numbers (or lengths) and gives a number made of them alone,
  // and so is computed on the numeric fast path (number_code.hpp).
  bool ofNumbers = false;
};

// The mark of a row whose function is `ofNumbers`.
inline constexpr bool kOfNumbers = true;

inline constexpr int kAnyCount = -1;

// The function of that name (not case-sensitive), or null.
const FunctionInfo* FindFunction(std::string_view name);
// The function at `index` of the table (Expr::function).
const FunctionInfo& FunctionAt(int index);
int FunctionIndex(const FunctionInfo& function);
// 'N', 'T' or 'L': the kind argument `position` (from 0) of `function` takes
// (a function of no arguments takes none).
char ArgumentKind(const FunctionInfo& function, std::size_t position);

// The handlers, by their kind (number_functions.cpp, text_functions.cpp,
// list_functions.cpp).
FunctionResult Abs(std::span<const FunctionArgument> args);
FunctionResult Round(std::span<const FunctionArgument> args);
FunctionResult Int(std::span<const FunctionArgument> args);
FunctionResult Sqrt(std::span<const FunctionArgument> args);
FunctionResult Exp(std::span<const FunctionArgument> args);
FunctionResult Log(std::span<const FunctionArgument> args);
FunctionResult Log10(std::span<const FunctionArgument> args);
FunctionResult Min(std::span<const FunctionArgument> args);
FunctionResult Max(std::span<const FunctionArgument> args);
FunctionResult ZeroArray(std::span<const FunctionArgument> args);
FunctionResult Str(std::span<const FunctionArgument> args);
FunctionResult Format(std::span<const FunctionArgument> args);
FunctionResult Val(std::span<const FunctionArgument> args);
FunctionResult Left(std::span<const FunctionArgument> args);
FunctionResult Right(std::span<const FunctionArgument> args);
FunctionResult Mid(std::span<const FunctionArgument> args);
FunctionResult InStr(std::span<const FunctionArgument> args);
FunctionResult Upper(std::span<const FunctionArgument> args);
FunctionResult Lower(std::span<const FunctionArgument> args);
FunctionResult Trim(std::span<const FunctionArgument> args);
FunctionResult Chr(std::span<const FunctionArgument> args);
FunctionResult Len(std::span<const FunctionArgument> args);
FunctionResult EmptyTexts(std::span<const FunctionArgument> args);
FunctionResult Split(std::span<const FunctionArgument> args);

// Checks shared by the handlers: argument `position` (from 0) must be a
// whole number from `low` to `high` (kNoLimit: any). False with the Error
// to return in `error`.
inline constexpr double kNoLimit = std::numeric_limits<double>::max();
bool WholeInRange(std::span<const FunctionArgument> args, std::size_t position, double low, double high,
                  FunctionResult& error);
std::string ArgumentError(std::size_t position, const std::string& what);

// The longest array ARRAY and ARRAY$ make.
inline constexpr double kLargestArray = 1'000'000;

// `value` rounded half away from zero to `decimals` places (0 to 15), as its
// digits are written: 2.675 to 2.68, though the double nearest 2.675 lies a
// little below it.
double RoundHalfAway(double value, int decimals);

}  // namespace host::macro
