// OPENIN h, name$, READLINE h, line$, EOF(h), CLOSEIN h: text files read a
// line at a time (macro/input_files.hpp). A file a macro reads by name is
// found in the macro's folder, as its data files are.
#include "files/macro_file_paths.hpp"
#include "macro/interpreter.hpp"

namespace host::macro {

void Interpreter::RunOpenIn(const Stmt& statement) {
  const Value name = Evaluate(*statement.value);
  line_ = statement.line;
  if (name.kind != Value::Kind::Text) FailArgument("OPENIN", 2, "a text (file name)", Describe(name));
  if (name.text.empty()) Fail("OPENIN: the file name is empty");
  std::string error;
  const int handle = NewHandle();
  if (!inputs_.Open(handle, files::ReadFilePath(folder_, name.text).string(), name.text, error)) Fail("OPENIN: " + error);
  const hostapi::Status status =
      processor_.SetNumberVariable(PlaceOf(statement.variable), statement.name, static_cast<double>(handle));
  if (status != hostapi::kOk) FailToSet(statement.name, status);
}

void Interpreter::RunReadLine(const Stmt& statement) {
  const int handle = HandleOf(statement, "READLINE", true);
  std::string line;
  std::string error;
  if (!inputs_.ReadLine(handle, line, error)) Fail("READLINE: " + error);
  const Variable* before = PlaceOf(statement.variable).get();
  MakeRoomFor(before != nullptr ? before->text.size() : 0, line.size());
  const hostapi::Status status = processor_.SetTextVariable(PlaceOf(statement.variable), statement.name, line);
  if (status != hostapi::kOk) FailToSet(statement.name, status);
}

void Interpreter::RunCloseIn(const Stmt& statement) {
  const int handle = HandleOf(statement, "CLOSEIN", true);
  std::string error;
  if (!inputs_.Close(handle, error)) Fail("CLOSEIN: " + error);
}

bool Interpreter::AtEndOfInput(double handle) {
  std::string error;
  const std::optional<bool> atEnd = inputs_.AtEnd(HandleNumber(handle, "EOF", true), error);
  if (!atEnd) Fail("EOF: " + error);
  return *atEnd;
}

}  // namespace host::macro
