// What the interpreter writes: diagnostics on the error stream, values for
// PRINT and descriptions of values in refusals.
#include <ostream>

#include "host/macro/run_macro.hpp"
#include "host/objects.hpp"
#include "macro/interpreter.hpp"
#include "text/number_format.hpp"
#include "platform/shown_text.hpp"

namespace host::macro {

void Interpreter::WriteDiagnostic(const std::string& severity, const std::string& text) {
  out_.flush();  // what PRINT wrote before stands before the diagnostic
  // A message may carry what a macro, a data file or a dialog script held.
  err_ << platform::ShownText(Place()) << ": " << severity << ": " << platform::ShownText(text) << '\n';
  err_.flush();
}

void Interpreter::Emit(const CommandReport& report, const std::optional<std::string>& note) {
  for (const RaisedMessage& warning : report.warnings) {
    WriteDiagnostic("warning " + std::to_string(warning.number), warning.text);
  }
  if (report.error) throw Raised{report.error->number, report.error->text, note, line_};
}

void Interpreter::Fail(const std::string& text) { throw Raised{0, text, std::nullopt, line_}; }

void Interpreter::FailForGood(const std::string& text) {
  WriteDiagnostic("error", text);
  throw Stop{kExitMacroError};
}

void Interpreter::WriteError(const Raised& error) {
  line_ = error.line;
  WriteDiagnostic(error.number != 0 ? "error " + std::to_string(error.number) : std::string("error"), error.text);
  if (error.note) WriteDiagnostic("note", *error.note);
}

std::string Interpreter::DescribeCode(std::uint8_t code) const {
  switch (code) {
    case hostapi::kParamNumber: return "a number";
    case hostapi::kParamString: return "a text";
    case hostapi::kParamVarName: return "a variable name";
    case kMsTypeId: return "a spectrum (MS)";
    case kCgramTypeId: return "a chromatogram (CGRAM)";
    case kArrayTypeId: return "an array (ARRAY)";
    case kTextArrayTypeId: return "a text array (ARRAY$)";
    default: return "an object of type " + processor_.TypeName(code);
  }
}

std::string Interpreter::DescribeDecl(const ParamDecl& decl) const {
  std::string kind;
  switch (decl.kind) {
    case ParamKind::Number: kind = DescribeCode(hostapi::kParamNumber); break;
    case ParamKind::Text: kind = DescribeCode(hostapi::kParamString); break;
    case ParamKind::VariableName: kind = DescribeCode(hostapi::kParamVarName); break;
    case ParamKind::Object: kind = DescribeCode(decl.typeId); break;
    case ParamKind::DataObject: kind = "a spectrum or a chromatogram"; break;
    case ParamKind::NumberOrArray: kind = "a number or an array (ARRAY)"; break;
  }
  return decl.label.empty() ? kind : kind + " (" + decl.label + ")";
}

std::string Interpreter::DescribeHeld(VariableKind kind, const hostapi::OBJ_BASECLASS* object) const {
  switch (kind) {
    case VariableKind::Number: return "a number";
    case VariableKind::Text: return "a text";
    case VariableKind::Object: break;
  }
  return DescribeCode(object->typeId);
}

std::string Interpreter::Describe(const Value& value) const {
  switch (value.kind) {
    case Value::Kind::Number: return "a number";
    case Value::Kind::Text: return "a text";
    case Value::Kind::Object: return DescribeCode(value.object.typeId());
  }
  return "a value";
}

// Gives the text that PRINT writes and that '+' joins, so a change here alters both.
std::string Interpreter::Show(const Value& value) const {
  switch (value.kind) {
    case Value::Kind::Number: return FormatNumber(value.number);
    case Value::Kind::Text: return value.text;
    case Value::Kind::Object: break;
  }
  const hostapi::OBJ_BASECLASS* object = value.object.get();
  if (const hostapi::ArrayObject* array = AsArray(object)) {
    std::string out = "[";
    // The elements come untyped, so they are read as doubles only once the element kind says they
    // are.
    if (array->elementKind == hostapi::kArrayElementDouble) {
      const auto* elements = static_cast<const double*>(array->elements);
      for (std::uint32_t i = 0; i < array->count; ++i) {
        // The separator goes before each element but the first, so an empty array shows as "[]".
        if (i > 0) out += ", ";
        out += FormatNumber(elements[i]);
      }
    }
    return out + "]";
  }
  const std::string type = processor_.TypeName(value.object.typeId());
  if (const DataContent* data = processor_.DataOf(object)) {
    const unsigned peaks = data->GetPeakCount();
    // With T for the type name, one peak and a trace of 600 points give <T "blank", 1 peak, trace
    // of 600 points>. An empty description or a missing trace is left out with its comma or space.
    std::string out = "<" + type;
    if (!data->description().empty()) out += " \"" + data->description() + "\"";
    out += ", " + std::to_string(peaks) + (peaks == 1 ? " peak" : " peaks");
    if (data->set().trace) out += ", trace of " + std::to_string(data->set().trace->times.size()) + " points";
    return out + ">";
  }
  return "<" + type + ">";
}

}  // namespace host::macro
