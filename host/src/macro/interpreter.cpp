#include "macro/interpreter.hpp"

#include <cmath>
#include <new>
#include <ostream>
#include <stdexcept>
#include <utility>

#include "host/interrupted.hpp"
#include "host/macro/run_macro.hpp"
#include "host/objects.hpp"
#include "host/status.hpp"
#include "host/text_names.hpp"
#include "platform/dialog_front_end.hpp"
#include "text/number_format.hpp"

namespace host::macro {

Interpreter::Interpreter(CommandProcessor& processor, std::string displayName, std::filesystem::path folder,
                         const HostCallTable& hostCalls, commands::CommandContext& hostContext, std::ostream& out,
                         std::ostream& err, bool outputMeetsErrors)
    : processor_(processor),
      displayName_(std::move(displayName)),
      folder_(std::move(folder)),
      hostCalls_(hostCalls),
      hostContext_(hostContext),
      out_(out),
      err_(err),
      flushBeforeCommands_(outputMeetsErrors),
      interrupts_(platform::InterruptNote()) {}

namespace {

// Answers the plug-in's dialogs as the front end installed before the run
// does, after writing out what the macro printed: a dialog comes after the
// lines before it.
class FlushingFrontEnd final : public platform::DialogFrontEnd {
 public:
  explicit FlushingFrontEnd(std::ostream& out) : out_(out), inner_(platform::CurrentDialogFrontEnd()) {
    previous_ = platform::SetDialogFrontEnd(this);
  }
  ~FlushingFrontEnd() override { platform::SetDialogFrontEnd(previous_); }
  FlushingFrontEnd(const FlushingFrontEnd&) = delete;
  FlushingFrontEnd& operator=(const FlushingFrontEnd&) = delete;

  void RunModal(platform::DialogWindow& dialog) override {
    out_.flush();
    inner_.RunModal(dialog);
  }
  int AnswerMessageBox(const platform::MessageBoxRequest& request) override {
    out_.flush();
    return inner_.AnswerMessageBox(request);
  }
  std::optional<std::string> AnswerOpenFile(const platform::OpenFileRequest& request) override {
    out_.flush();
    return inner_.AnswerOpenFile(request);
  }
  std::optional<std::string> TakeFailure() override { return inner_.TakeFailure(); }

 private:
  std::ostream& out_;
  platform::DialogFrontEnd& inner_;
  platform::DialogFrontEnd* previous_ = nullptr;
};

}  // namespace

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

std::string Interpreter::Place() const {
  if (program_ == nullptr) return displayName_ + ':' + std::to_string(line_);
  const SourceLines::Place place = program_->lines().Locate(line_);
  return program_->lines().FileName(place.file) + ':' + std::to_string(place.line);
}

int Interpreter::Run(const Program& program) {
  const Running thisOne(this);
  // Each name is looked up once; from here on a reference is a place.
  program_ = &program;
  places_.clear();
  places_.reserve(program.variables().size());
  for (const std::string& name : program.variables()) places_.push_back(processor_.PlaceOf(name));
  sites_.clear();
  sites_.resize(program.callSites());
  const FlushingFrontEnd dialogsAfterPrintedLines(out_);
  try {
    RunBlock(program.statements());
  } catch (const Raised& error) {
    WriteError(error);
    EndReports(false);
    out_.flush();
    return kExitMacroError;
  } catch (const Stop& stop) {
    EndReports(false);
    out_.flush();
    return stop.exitStatus;
  } catch (const std::bad_alloc&) {
    EndReports(false);
    return OutOfMemory();
  } catch (const std::length_error&) {
    EndReports(false);
    return OutOfMemory();  // a text or list longer than the library can make
  }
  EndReports(true);
  out_.flush();
  return kExitOk;
}

int Interpreter::OutOfMemory() noexcept {
  // Written in pieces: what was in use when memory ran out has been given
  // back by now, but a long message made in one piece could fail again.
  try {
    out_.flush();
    if (program_ == nullptr) {
      err_ << displayName_ << ':' << line_ << ": error: out of memory\n";
    } else {
      const SourceLines::Place place = program_->lines().Locate(line_);
      err_ << program_->lines().FileName(place.file) << ':' << place.line << ": error: out of memory\n";
    }
    err_.flush();
  } catch (...) {
    // The exit status still tells.
  }
  return kExitMacroError;
}

// The statements of a block one after another; between every two, and
// after the last (each pass of a loop whose body is empty too), a look
// whether an interrupt has come.
Interpreter::Flow Interpreter::RunBlock(const Block& block) {
  for (const Stmt& statement : block) {
    StopIfInterrupted(interrupts_);
    line_ = statement.line;
    switch (statement.kind) {
      case StmtKind::Assign: RunAssign(statement); break;
      case StmtKind::AssignElement: RunAssignElement(statement); break;
      case StmtKind::Print: RunPrint(statement); break;
      case StmtKind::Command: RunCommand(statement); break;
      case StmtKind::Call: Evaluate(*statement.value); break;
      // The statements that may leave the block.
      case StmtKind::If:
        if (const Flow flow = RunIf(statement); flow != Flow::Next) return flow;
        break;
      case StmtKind::For:
        if (const Flow flow = RunFor(statement); flow != Flow::Next) return flow;
        break;
      case StmtKind::While:
        if (const Flow flow = RunWhile(statement); flow != Flow::Next) return flow;
        break;
      case StmtKind::Try:
        if (const Flow flow = RunTry(statement); flow != Flow::Next) return flow;
        break;
      case StmtKind::Return: return RunReturn(statement);
      case StmtKind::Exit: return statement.exits == LoopKind::For ? Flow::ExitFor : Flow::ExitWhile;
      case StmtKind::Sub:
      case StmtKind::Function: break;  // a definition: it runs when called
      case StmtKind::CallSub: RunCallSub(statement); break;
      case StmtKind::OpenOut: RunOpenOut(statement); break;
      case StmtKind::WriteLine:
      case StmtKind::WriteCsv: RunWrite(statement); break;
      case StmtKind::CloseOut: RunCloseOut(statement); break;
      case StmtKind::Sort: RunSort(statement); break;
      case StmtKind::OpenIn: RunOpenIn(statement); break;
      case StmtKind::ReadLine: RunReadLine(statement); break;
      case StmtKind::CloseIn: RunCloseIn(statement); break;
    }
  }
  StopIfInterrupted(interrupts_);
  return Flow::Next;
}

void Interpreter::RunAssign(const Stmt& statement) {
  if (statement.appendsInPlace) {
    const Variable* variable = PlaceOf(statement.variable).get();
    // What does not hold a text (no value, an array of texts) takes the
    // ordinary way to the ordinary error.
    if (variable != nullptr && variable->kind == VariableKind::Text) return RunAppend(statement);
  }
  double number = 0;
  std::optional<Value> other;
  const bool isNumber = Eval(*statement.value, number, other);
  line_ = statement.line;
  if (isNumber && !IsTextName(statement.name)) {
    const hostapi::Status status = processor_.SetNumberVariable(PlaceOf(statement.variable), statement.name, number);
    if (status != hostapi::kOk) FailToSet(statement.name, status);
    return;
  }
  Store(PlaceOf(statement.variable), statement.name, isNumber ? Value::OfNumber(number) : std::move(*other));
}

void Interpreter::RunAppend(const Stmt& statement) {
  const CommandProcessor::VariablePlace place = PlaceOf(statement.variable);
  const Variable* variable = place.get();
  // The parts, from the left: the right operands down the spine of '+'.
  std::vector<const Expr*> parts;
  for (const Expr* e = statement.value.get(); e->kind == ExprKind::Binary; e = e->operands[0].get()) {
    parts.push_back(e->operands[1].get());
  }
  // All are shown before any is added: a join that fails leaves the text
  // as it was, as an assignment that fails does.
  std::vector<std::string> shown;
  shown.reserve(parts.size());
  std::size_t length = variable->text.size();
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    Value part = Evaluate(**it);
    if (part.kind == Value::Kind::Object) Fail("'+' cannot combine a text with " + Describe(part));
    shown.push_back(part.kind == Value::Kind::Text ? std::move(part.text) : Show(part));
    if (shown.back().size() > kLongestText - std::min(length, kLongestText)) FailJoinTooLong();
    length += shown.back().size();
  }
  line_ = statement.line;
  MakeRoom(length - variable->text.size());
  const hostapi::Status status = processor_.AppendToTextVariable(place, shown);
  if (status != hostapi::kOk) FailToSet(statement.name, status);
}

void Interpreter::Store(CommandProcessor::VariablePlace place, const std::string& name, Value value) {
  const bool textName = IsTextName(name);
  if (textName != HoldsText(value)) {
    Fail(textName ? "the text variable " + name + " cannot hold " + Describe(value)
                  : "the variable " + name + " cannot hold " + Describe(value) + " (names of text variables end in $)");
  }
  hostapi::Status status = hostapi::kOk;
  switch (value.kind) {
    case Value::Kind::Number: status = processor_.SetNumberVariable(place, name, value.number); break;
    case Value::Kind::Text: {
      const Variable* before = place.get();
      MakeRoomFor(before != nullptr ? before->text.size() : 0, value.text.size());
      status = processor_.SetTextVariable(place, name, value.text);
      break;
    }
    case Value::Kind::Object: status = processor_.SetObjectVariable(place, name, std::move(value.object)); break;
  }
  if (status != hostapi::kOk) FailToSet(name, status);
}

void Interpreter::FailTooMuchHeld() {
  Fail("the macro's texts and arrays would hold more than " + std::to_string(processor_.MostHeldBytes()) + " bytes");
}

void Interpreter::FailToSet(const std::string& name, hostapi::Status status) {
  const char* text = HostStatusText(status);
  Fail("cannot set " + name + (text ? std::string(": ") + text : std::string()));
}

void Interpreter::RunPrint(const Stmt& statement) {
  const std::string line = ShowItems(statement.items);
  line_ = statement.line;
  out_ << line << '\n';
}

std::string Interpreter::ShowItems(const std::vector<ExprPtr>& items) {
  std::string line;
  bool first = true;
  ForEachShown(items, [&](const std::string& shown) {
    if (!first) line += ' ';
    line += shown;
    first = false;
  });
  return line;
}

Interpreter::Flow Interpreter::RunIf(const Stmt& statement) {
  if (EvaluateNumber(*statement.value, "an IF condition") != 0) return RunBlock(statement.body);
  for (const ElseIf& branch : statement.elseIfs) {
    line_ = branch.line;
    if (EvaluateNumber(*branch.condition, "an ELSEIF condition") != 0) return RunBlock(branch.body);
  }
  return RunBlock(statement.elseBody);
}

Interpreter::Flow Interpreter::RunWhile(const Stmt& statement) {
  while (true) {
    line_ = statement.line;
    if (EvaluateNumber(*statement.value, "a WHILE condition") == 0) return Flow::Next;
    const Flow flow = RunBlock(statement.body);
    if (flow == Flow::ExitWhile) return Flow::Next;
    if (flow != Flow::Next) return flow;
  }
}

Interpreter::Flow Interpreter::RunFor(const Stmt& statement) {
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
  const CommandProcessor::VariablePlace counter = PlaceOf(statement.variable);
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
    if (!more) return Flow::Next;
    const Flow flow = RunBlock(statement.body);
    if (flow == Flow::ExitFor) return Flow::Next;
    if (flow != Flow::Next) return flow;
  }
}

Interpreter::Flow Interpreter::RunTry(const Stmt& statement) {
  std::optional<Raised> error;
  try {
    return RunBlock(statement.body);
  } catch (Raised& raised) {
    error = std::move(raised);
  } catch (const std::bad_alloc&) {
    error = Raised{0, "out of memory", std::nullopt, line_};
  } catch (const std::length_error&) {
    error = Raised{0, "out of memory", std::nullopt, line_};  // a text or list longer than the library can make
  }
  // An error in the CATCH block goes to the TRY around this one.
  caught_.push_back(std::move(*error));
  struct Caught {
    std::vector<Raised>& errors;
    ~Caught() { errors.pop_back(); }
  } const caught{caught_};
  return RunBlock(statement.elseBody);
}

}  // namespace host::macro
