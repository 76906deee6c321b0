#include "macro/interpreter.hpp"

#include <cmath>
#include <new>
#include <ostream>
#include <stdexcept>
#include <utility>

#include "host/macro/run_macro.hpp"
#include "host/status.hpp"
#include "host/text_names.hpp"
#include "macro/number_format.hpp"

namespace host::macro {

Interpreter::Interpreter(CommandProcessor& processor, std::string displayName, std::filesystem::path folder,
                         std::ostream& out, std::ostream& err)
    : processor_(processor),
      displayName_(std::move(displayName)),
      hostContext_(processor, std::move(folder), out),
      out_(out),
      err_(err) {}

namespace {

thread_local const Interpreter* running = nullptr;

// This interpreter is the one running while it lives; an outer one again after.
class Running {
 public:
  explicit Running(const Interpreter* interpreter) : previous_(std::exchange(running, interpreter)) {}
  ~Running() { running = previous_; }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

 private:
  const Interpreter* previous_;
};

}  // namespace

std::string RunningStatementPlace() { return running == nullptr ? std::string() : running->Place(); }

std::string Interpreter::Place() const { return displayName_ + ':' + std::to_string(line_); }

int Interpreter::Run(const Program& program) {
  const Running thisOne(this);
  // Each name is looked up once; from here on a reference is a place.
  places_.clear();
  places_.reserve(program.variables.size());
  for (const std::string& name : program.variables) places_.push_back(processor_.PlaceOf(name));
  try {
    RunBlock(program.statements);
  } catch (const Stop& stop) {
    out_.flush();
    return stop.exitStatus;
  } catch (const std::bad_alloc&) {
    return OutOfMemory();
  } catch (const std::length_error&) {
    return OutOfMemory();  // a text or list longer than the library can make
  }
  out_.flush();
  return kExitOk;
}

int Interpreter::OutOfMemory() noexcept {
  // Written in pieces: what was in use when memory ran out has been given
  // back by now, but a long message made in one piece could fail again.
  try {
    out_.flush();
    err_ << displayName_ << ':' << line_ << ": error: out of memory\n";
    err_.flush();
  } catch (...) {
    // The exit status still tells.
  }
  return kExitMacroError;
}

void Interpreter::RunBlock(const Block& block) {
  for (const Stmt& statement : block) RunStatement(statement);
}

void Interpreter::RunStatement(const Stmt& statement) {
  line_ = statement.line;
  switch (statement.kind) {
    case StmtKind::Assign: RunAssign(statement); break;
    case StmtKind::Print: RunPrint(statement); break;
    case StmtKind::Command: RunCommand(statement); break;
    case StmtKind::Call: Evaluate(*statement.value); break;
    case StmtKind::If: RunIf(statement); break;
    case StmtKind::For: RunFor(statement); break;
  }
}

void Interpreter::RunAssign(const Stmt& statement) {
  const bool textName = IsTextName(statement.name);
  double quick = 0;
  if (!textName && TryNumber(*statement.value, quick)) {
    line_ = statement.line;
    const hostapi::Status status =
        processor_.SetNumberVariable(PlaceOf(statement.variable, statement.name), statement.name, quick);
    if (status != hostapi::kOk) FailToSet(statement.name, status);
    return;
  }
  Value value = Evaluate(*statement.value);
  line_ = statement.line;
  if (textName != (value.kind == Value::Kind::Text)) {
    Fail(textName ? "the text variable " + statement.name + " cannot hold " + Describe(value)
                  : "the variable " + statement.name + " cannot hold a text (names of text variables end in $)");
  }
  const CommandProcessor::VariablePlace place = PlaceOf(statement.variable, statement.name);
  hostapi::Status status = hostapi::kOk;
  switch (value.kind) {
    case Value::Kind::Number: status = processor_.SetNumberVariable(place, statement.name, value.number); break;
    case Value::Kind::Text: status = processor_.SetTextVariable(place, statement.name, value.text); break;
    case Value::Kind::Object:
      status = processor_.SetObjectVariable(place, statement.name, std::move(value.object));
      break;
  }
  if (status != hostapi::kOk) FailToSet(statement.name, status);
}

void Interpreter::FailToSet(const std::string& name, hostapi::Status status) {
  const char* text = HostStatusText(status);
  Fail("cannot set " + name + (text ? std::string(": ") + text : std::string()));
}

void Interpreter::RunPrint(const Stmt& statement) {
  std::string line;
  for (std::size_t i = 0; i < statement.items.size(); ++i) {
    Value value = Evaluate(*statement.items[i]);
    if (i > 0) line += ' ';
    line += Show(value);
  }
  line_ = statement.line;
  out_ << line << '\n';
}

void Interpreter::RunIf(const Stmt& statement) {
  const double condition = EvaluateNumber(*statement.value, "an IF condition");
  RunBlock(condition != 0 ? statement.body : statement.elseBody);
}

void Interpreter::RunFor(const Stmt& statement) {
  const double start = EvaluateNumber(*statement.value, "the start of a FOR loop");
  const double limit = EvaluateNumber(*statement.limit, "the end of a FOR loop");
  const double step = statement.step ? EvaluateNumber(*statement.step, "the STEP of a FOR loop") : 1.0;
  line_ = statement.line;
  if (step == 0) Fail("a FOR loop with STEP 0 never ends");

  // The counter takes start + k * step at pass k: no rounding drift builds
  // up, and a body that changes the counter does not change the passes. A
  // pass whose value misses the end only by rounding (0.1 * 3 against 0.3)
  // still runs.
  const double slack = std::fabs(step) * 1e-9;
  const CommandProcessor::VariablePlace counter = PlaceOf(statement.variable, statement.name);
  for (double pass = 0;; ++pass) {
    const double value = start + pass * step;
    const bool more = step > 0 ? value <= limit + slack : value >= limit - slack;
    line_ = statement.line;
    // The counter is a number like any other: past the largest double it
    // is an error, not infinity handed on to the commands that read it.
    if (!std::isfinite(value)) {
      Fail("the loop counter " + statement.name + " would take " + FormatNumber(value) + ", not a finite number");
    }
    if (processor_.SetNumberVariable(counter, statement.name, value) != hostapi::kOk) {
      Fail("cannot set the loop counter " + statement.name);
    }
    if (!more) break;
    RunBlock(statement.body);
  }
}

}  // namespace host::macro
