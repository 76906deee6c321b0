#include "macro/parser.hpp"

#include <optional>
#include <set>

#include "host/names.hpp"
#include "host/text_names.hpp"
#include "macro/expression_parser.hpp"
#include "macro/functions.hpp"
#include "macro/lexer.hpp"
#include "macro/resolve.hpp"

namespace host::macro {
namespace {

// The keywords that open and close each kind of block. A new block is a
// row here.
struct BlockWords {
  StmtKind block;
  TokenKind opener;
  TokenKind closer;
};

constexpr BlockWords kBlocks[] = {
    {StmtKind::If, TokenKind::If, TokenKind::EndIf},
    {StmtKind::For, TokenKind::For, TokenKind::Next},
    {StmtKind::While, TokenKind::While, TokenKind::EndWhile},
    {StmtKind::Sub, TokenKind::Sub, TokenKind::EndSub},
    {StmtKind::Try, TokenKind::Try, TokenKind::EndTry},
    {StmtKind::Function, TokenKind::Function, TokenKind::EndFunction},
};

const BlockWords& WordsOf(StmtKind block) {
  for (const BlockWords& row : kBlocks) {
    if (row.block == block) return row;
  }
  return kBlocks[0];  // every block kind has its row
}

// As the lexer spells them.
std::string Opener(StmtKind block) { return std::string(KeywordSpelling(WordsOf(block).opener)); }
std::string Closer(StmtKind block) { return std::string(KeywordSpelling(WordsOf(block).closer)); }

// Builds the statement tree line by line. Open blocks are kept on a stack,
// so block nesting costs no recursion while parsing.
//
// statement -> printstat | ifstat | elseifstat | elsestat | endifstat
//            | forstat | nextstat | whilestat | endwhilestat | exitstat
//            | substat | endsubstat | callstat | returnstat
//            | openoutstat | writestat | closeoutstat
//            | trystat | catchstat | endtrystat | functionstat | endfunctionstat
//            | sortstat | openinstat | readlinestat | closeinstat | includestat
//            | assignment | elementassignment | methodstat | commandstat
class MacroParser {
 public:
  explicit MacroParser(const IncludeFinder* finder) : finder_(finder) {}
  std::variant<ParseTree, SyntaxError> Run(const SourceFile& macro);

 private:
  // A file being read, and its line being read.
  struct Reading {
    const SourceFile* file;
    int number;  // in the tree's SourceLines
    int line;
  };
  // An error in an included file, which each file that includes it passes
  // on as it is.
  struct IncludedError {
    SyntaxError error;
  };

  struct Open {
    Stmt* statement;
    Block* block;  // the block being filled: the body, an ELSEIF's or the ELSE's
    bool inElse;
  };

  std::optional<SyntaxError> ReadFile(const SourceFile& file, int number);
  void Include(ExpressionParser& p);
  void Statement(std::string_view text, int line);
  void Keyword(ExpressionParser& p, Stmt s);
  void NameStatement(ExpressionParser& p, Stmt s);
  void ElementAssignment(ExpressionParser& p, Stmt s);
  void Print(ExpressionParser& p, Stmt s);
  void If(ExpressionParser& p, Stmt s);
  void ElseIf(ExpressionParser& p, int line);
  void Else(ExpressionParser& p);
  void For(ExpressionParser& p, Stmt s);
  void Next(ExpressionParser& p);
  void While(ExpressionParser& p, Stmt s);
  void Exit(ExpressionParser& p, Stmt s);
  void Definition(ExpressionParser& p, Stmt s, StmtKind kind);
  void Call(ExpressionParser& p, Stmt s);
  void Return(ExpressionParser& p, Stmt s);
  void OpenFile(ExpressionParser& p, Stmt s);
  void ReadLine(ExpressionParser& p, Stmt s);
  void Write(ExpressionParser& p, Stmt s);
  void CloseOut(ExpressionParser& p, Stmt s, StmtKind kind);
  void Try(ExpressionParser& p, Stmt s);
  void Catch(ExpressionParser& p);
  void EndTry(ExpressionParser& p);
  void Sort(ExpressionParser& p, Stmt s);

  Block& Current() { return open_.empty() ? tree_.statements : *open_.back().block; }
  void Add(Stmt s) { Current().push_back(std::move(s)); }
  void OpenBlock(Stmt s);
  void CloseBlock(ExpressionParser& p, StmtKind kind);
  [[noreturn]] void MisplacedCloser(StmtKind kind) const;
  // The innermost open statement of `kind` within the current SUB or
  // FUNCTION, or null.
  const Stmt* Enclosing(StmtKind kind) const;
  // The SUB or FUNCTION being read, or null.
  const Stmt* Definition() const;

  ParseTree tree_;
  std::vector<Open> open_;
  int line_ = 0;                  // the program line being read (source_lines.hpp)
  const IncludeFinder* finder_;   // null: nothing can be included
  std::vector<Reading> reading_;  // the macro, then each file included from the one before
  std::set<std::string> read_;    // the identities of the files read
};

std::variant<ParseTree, SyntaxError> MacroParser::Run(const SourceFile& macro) {
  if (auto error = ReadFile(macro, tree_.lines.AddFile(macro.shown))) return std::move(*error);
  return std::move(tree_);
}

std::optional<SyntaxError> MacroParser::ReadFile(const SourceFile& file, int number) {
  reading_.push_back(Reading{&file, number, 0});
  read_.insert(file.identity);
  tree_.lines.Continue(line_ + 1, number, 1);
  const std::string_view source = file.text;
  std::size_t start = 0;
  while (start <= source.size()) {
    std::size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    ++line_;
    ++reading_.back().line;
    try {
      Statement(source.substr(start, end - start), line_);
    } catch (const ParseFailure& failure) {
      return ErrorAt(tree_.lines, line_, failure.message);
    } catch (IncludedError& included) {
      return std::move(included.error);
    }
    start = end + 1;
  }
  // An INCLUDE stands at the top level, so what is open was opened here.
  if (!open_.empty()) {
    const Stmt& s = *open_.back().statement;
    return ErrorAt(tree_.lines, s.line, Opener(s.kind) + " has no matching " + Closer(s.kind));
  }
  reading_.pop_back();
  return std::nullopt;
}

// includestat -> INCLUDE text   (at the top level: the file's SUBs,
// FUNCTIONs and statements stand in its place, the first time it is named)
void MacroParser::Include(ExpressionParser& p) {
  p.Take();
  if (p.Peek().kind != TokenKind::Text) p.Fail("the name of the file to include, in quotes");
  const std::string name = p.Take().text;
  p.ExpectEnd();
  const std::string what = "INCLUDE \"" + name + "\"";
  if (!open_.empty()) {
    throw ParseFailure{what + " inside " + Opener(open_.back().statement->kind) +
                       "; INCLUDE stands at the top level of the macro"};
  }
  if (finder_ == nullptr) throw ParseFailure{what + ": this macro can include no file"};
  auto found = (*finder_)(name, *reading_.back().file);
  if (auto* why = std::get_if<std::string>(&found)) throw ParseFailure{what + ": " + *why};
  const SourceFile& file = std::get<SourceFile>(found);
  for (const Reading& outer : reading_) {
    if (outer.file->identity != file.identity) continue;
    std::string chain;
    for (const Reading& r : reading_) chain += r.file->shown + " includes ";
    throw ParseFailure{what + ": a cycle of INCLUDEs: " + chain + file.shown};
  }
  if (read_.count(file.identity) != 0) return;  // each file once
  if (static_cast<int>(reading_.size()) > kMaxIncludeDepth) {
    throw ParseFailure{what + ": INCLUDEs nested too deeply (at most " + std::to_string(kMaxIncludeDepth) +
                       " files inside each other)"};
  }
  if (auto error = ReadFile(file, tree_.lines.AddFile(file.shown))) throw IncludedError{std::move(*error)};
  // The including file goes on after its INCLUDE.
  tree_.lines.Continue(line_ + 1, reading_.back().number, reading_.back().line + 1);
}

void MacroParser::Statement(std::string_view text, int line) {
  auto lexed = TokenizeLine(text);
  if (auto* error = std::get_if<LexError>(&lexed)) throw ParseFailure{error->message};
  ExpressionParser p(std::get<TokenLine>(lexed));
  if (p.Peek().kind == TokenKind::End) return;  // a blank line or a comment
  Stmt s;
  s.line = line;
  if (p.Peek().kind == TokenKind::Name) return NameStatement(p, std::move(s));
  Keyword(p, std::move(s));
}

void MacroParser::Keyword(ExpressionParser& p, Stmt s) {
  switch (p.Peek().kind) {
    case TokenKind::Print: return Print(p, std::move(s));
    case TokenKind::If: return If(p, std::move(s));
    case TokenKind::ElseIf: return ElseIf(p, s.line);
    case TokenKind::Else: return Else(p);
    case TokenKind::EndIf: return CloseBlock(p, StmtKind::If);
    case TokenKind::For: return For(p, std::move(s));
    case TokenKind::Next: return Next(p);
    case TokenKind::While: return While(p, std::move(s));
    case TokenKind::EndWhile: return CloseBlock(p, StmtKind::While);
    case TokenKind::Exit: return Exit(p, std::move(s));
    case TokenKind::Sub: return Definition(p, std::move(s), StmtKind::Sub);
    case TokenKind::EndSub: return CloseBlock(p, StmtKind::Sub);
    case TokenKind::Call: return Call(p, std::move(s));
    case TokenKind::Return: return Return(p, std::move(s));
    case TokenKind::OpenOut:
    case TokenKind::OpenIn: return OpenFile(p, std::move(s));
    case TokenKind::WriteLine:
    case TokenKind::WriteCsv: return Write(p, std::move(s));
    case TokenKind::CloseOut: return CloseOut(p, std::move(s), StmtKind::CloseOut);
    case TokenKind::ReadLine: return ReadLine(p, std::move(s));
    case TokenKind::CloseIn: return CloseOut(p, std::move(s), StmtKind::CloseIn);
    case TokenKind::Try: return Try(p, std::move(s));
    case TokenKind::Catch: return Catch(p);
    case TokenKind::EndTry: return EndTry(p);
    case TokenKind::Function: return Definition(p, std::move(s), StmtKind::Function);
    case TokenKind::EndFunction: return CloseBlock(p, StmtKind::Function);
    case TokenKind::Sort: return Sort(p, std::move(s));
    case TokenKind::Include: return Include(p);
    default: p.Fail("a statement");
  }
}

// assignment  -> name '=' expr
// methodstat  -> postfix                  (a method call whose value is dropped)
// commandstat -> name args
void MacroParser::NameStatement(ExpressionParser& p, Stmt s) {
  if (p.PeekAt(1).kind == TokenKind::Equal) {
    s.kind = StmtKind::Assign;
    s.name = p.Take().text;
    p.Take();
    s.value = p.ParseExpression();
  } else if (p.PeekAt(1).kind == TokenKind::LeftBracket && p.IsElementAssignment()) {
    return ElementAssignment(p, std::move(s));
  } else if (p.PeekAt(1).kind == TokenKind::Dot) {
    s.kind = StmtKind::Call;
    s.value = p.ParseExpression();
    if (s.value->kind != ExprKind::MethodCall) throw ParseFailure{"a value that is not kept; assign it with '='"};
  } else {
    s.kind = StmtKind::Command;
    s.name = p.Take().text;
    s.arguments = p.ParseArguments(TokenKind::End);
  }
  p.ExpectEnd();
  Add(std::move(s));
}

// elementassignment -> name '[' expr ']' '=' expr
void MacroParser::ElementAssignment(ExpressionParser& p, Stmt s) {
  s.kind = StmtKind::AssignElement;
  s.name = p.Take().text;
  p.Expect(TokenKind::LeftBracket, "'['");
  s.index = p.ParseExpression();
  p.Expect(TokenKind::RightBracket, "']'");
  p.Expect(TokenKind::Equal, "'='");
  s.value = p.ParseExpression();
  p.ExpectEnd();
  Add(std::move(s));
}

// printstat -> PRINT exprs
void MacroParser::Print(ExpressionParser& p, Stmt s) {
  p.Take();
  s.kind = StmtKind::Print;
  s.items = p.ParseExpressions(TokenKind::End);
  p.ExpectEnd();
  Add(std::move(s));
}

// ifstat -> IF expr THEN   (opens the block up to ELSEIF, ELSE or ENDIF)
void MacroParser::If(ExpressionParser& p, Stmt s) {
  p.Take();
  s.kind = StmtKind::If;
  s.value = p.ParseExpression();
  p.Expect(TokenKind::Then);
  p.ExpectEnd();
  OpenBlock(std::move(s));
}

// elseifstat -> ELSEIF expr THEN   (closes the block before it, opens its own)
void MacroParser::ElseIf(ExpressionParser& p, int line) {
  p.Take();
  macro::ElseIf branch;
  branch.line = line;
  branch.condition = p.ParseExpression();
  p.Expect(TokenKind::Then);
  p.ExpectEnd();
  if (open_.empty() || open_.back().statement->kind != StmtKind::If) throw ParseFailure{"ELSEIF without IF"};
  if (open_.back().inElse) throw ParseFailure{"ELSEIF after the ELSE of the same IF"};
  std::vector<macro::ElseIf>& branches = open_.back().statement->elseIfs;
  branches.push_back(std::move(branch));
  open_.back().block = &branches.back().body;
}

// elsestat -> ELSE
void MacroParser::Else(ExpressionParser& p) {
  p.Take();
  p.ExpectEnd();
  if (open_.empty() || open_.back().statement->kind != StmtKind::If) throw ParseFailure{"ELSE without IF"};
  if (open_.back().inElse) throw ParseFailure{"a second ELSE for the same IF"};
  open_.back().inElse = true;
  open_.back().block = &open_.back().statement->elseBody;
}

// forstat -> FOR name '=' expr TO expr [ STEP expr ]   (opens the block up to NEXT)
void MacroParser::For(ExpressionParser& p, Stmt s) {
  p.Take();
  s.kind = StmtKind::For;
  s.name = p.TakeVariableName("the name of the loop counter");
  if (IsTextName(s.name)) throw ParseFailure{"the loop counter " + s.name + " names a text variable"};
  p.Expect(TokenKind::Equal, "'='");
  s.value = p.ParseExpression();
  p.Expect(TokenKind::To);
  s.limit = p.ParseExpression();
  if (p.TakeIf(TokenKind::Step)) s.step = p.ParseExpression();
  p.ExpectEnd();
  OpenBlock(std::move(s));
}

// nextstat -> NEXT [ name ]
void MacroParser::Next(ExpressionParser& p) {
  p.Take();
  if (open_.empty() || open_.back().statement->kind != StmtKind::For) MisplacedCloser(StmtKind::For);
  const Stmt& loop = *open_.back().statement;
  if (p.Peek().kind != TokenKind::End) {
    const std::string counter = p.TakeVariableName("the loop counter's name or the end of the line");
    if (!SameName(counter, loop.name)) throw ParseFailure{"NEXT " + counter + " closes FOR " + loop.name};
  }
  p.ExpectEnd();
  open_.pop_back();
}

// whilestat -> WHILE expr   (opens the block up to ENDWHILE)
void MacroParser::While(ExpressionParser& p, Stmt s) {
  p.Take();
  s.kind = StmtKind::While;
  s.value = p.ParseExpression();
  p.ExpectEnd();
  OpenBlock(std::move(s));
}

// exitstat -> EXIT FOR | EXIT WHILE   (within such a loop of the same SUB)
void MacroParser::Exit(ExpressionParser& p, Stmt s) {
  p.Take();
  s.kind = StmtKind::Exit;
  if (p.TakeIf(TokenKind::For)) {
    s.exits = LoopKind::For;
  } else if (p.TakeIf(TokenKind::While)) {
    s.exits = LoopKind::While;
  } else {
    p.Fail("FOR or WHILE after EXIT");
  }
  p.ExpectEnd();
  const StmtKind loop = s.exits == LoopKind::For ? StmtKind::For : StmtKind::While;
  if (Enclosing(loop) == nullptr) {
    throw ParseFailure{"EXIT " + Opener(loop) + " outside a " + Opener(loop) + " loop"};
  }
  Add(std::move(s));
}

// substat -> SUB name '(' params ')'             (at the top level; opens the block up to ENDSUB)
// functionstat -> FUNCTION name '(' params ')'   (at the top level; opens the block up to ENDFUNCTION)
void MacroParser::Definition(ExpressionParser& p, Stmt s, StmtKind kind) {
  p.Take();
  s.kind = kind;
  const std::string what = Opener(kind);
  s.name = p.TakeVariableName("the name of the " + what);
  p.Expect(TokenKind::LeftParen, "'(' after the name of the " + what);
  s.items = p.ParseParameters();
  p.ExpectEnd();
  if (const Stmt* outer = Definition()) throw ParseFailure{"a " + what + " inside a " + Opener(outer->kind)};
  if (!open_.empty()) {
    throw ParseFailure{"a " + what + " inside " + Opener(open_.back().statement->kind) + "; a " + what +
                       " is defined at the top level of the macro"};
  }
  if (kind == StmtKind::Function && FindFunction(s.name) != nullptr) {
    throw ParseFailure{"FUNCTION " + s.name + ": " + std::string(FindFunction(s.name)->name) +
                       " is a function of the language"};
  }
  // SUBs and FUNCTIONs share their names, and the names of their parameters.
  for (const std::vector<std::size_t>* definitions : {&tree_.subs, &tree_.functions}) {
    for (std::size_t at : *definitions) {
      const Stmt& other = tree_.statements[at];
      if (!SameName(other.name, s.name)) continue;
      const std::string there = tree_.lines.LineName(other.line, s.line);
      throw ParseFailure{other.kind == kind
                             ? "a second " + what + " " + s.name + " (the first is on " + there + ")"
                             : what + " " + s.name + ": a " + Opener(other.kind) + " of that name is on " + there};
    }
  }
  (kind == StmtKind::Sub ? tree_.subs : tree_.functions).push_back(tree_.statements.size());
  OpenBlock(std::move(s));
}

// callstat -> CALL name [ '(' exprs ')' ]
void MacroParser::Call(ExpressionParser& p, Stmt s) {
  p.Take();
  s.kind = StmtKind::CallSub;
  s.name = p.TakeVariableName("the name of a SUB");
  if (p.TakeIf(TokenKind::LeftParen)) s.items = p.ParseExpressions(TokenKind::RightParen);
  p.ExpectEnd();
  Add(std::move(s));
}

// returnstat -> RETURN [ expr ]   (within a SUB, or with the value within a FUNCTION)
void MacroParser::Return(ExpressionParser& p, Stmt s) {
  p.Take();
  s.kind = StmtKind::Return;
  if (p.Peek().kind != TokenKind::End) s.value = p.ParseExpression();
  p.ExpectEnd();
  const Stmt* definition = Definition();
  if (definition == nullptr) throw ParseFailure{"RETURN outside a SUB or FUNCTION"};
  if (definition->kind == StmtKind::Function) {
    if (!s.value) throw ParseFailure{"RETURN in FUNCTION " + definition->name + " needs the value it gives"};
    s.name = definition->name;
  } else if (s.value) {
    throw ParseFailure{"RETURN with a value in SUB " + definition->name + "; a SUB gives none, a FUNCTION does"};
  }
  Add(std::move(s));
}

// openoutstat -> OPENOUT name ',' expr [ ',' expr ]
// openinstat -> OPENIN name ',' expr
void MacroParser::OpenFile(ExpressionParser& p, Stmt s) {
  const bool report = p.Take().kind == TokenKind::OpenOut;
  s.kind = report ? StmtKind::OpenOut : StmtKind::OpenIn;
  const std::string what = report ? "report" : "input";
  s.name = p.TakeVariableName("the name of the variable for the " + what + "'s handle");
  if (IsTextName(s.name)) {
    throw ParseFailure{std::string(report ? "OPENOUT" : "OPENIN") + ": the handle " + s.name + " names a text variable"};
  }
  p.Expect(TokenKind::Comma, "',' and the " + what + "'s file name");
  s.value = p.ParseExpression();
  if (report && p.TakeIf(TokenKind::Comma)) s.limit = p.ParseExpression();
  p.ExpectEnd();
  Add(std::move(s));
}

// writestat -> ( WRITELINE | WRITECSV ) exprs   (the first is the report's handle)
void MacroParser::Write(ExpressionParser& p, Stmt s) {
  s.kind = p.Take().kind == TokenKind::WriteLine ? StmtKind::WriteLine : StmtKind::WriteCsv;
  s.items = p.ParseExpressions(TokenKind::End);
  if (s.items.empty()) p.Fail("an expression");
  p.ExpectEnd();
  s.value = std::move(s.items.front());
  s.items.erase(s.items.begin());
  Add(std::move(s));
}

// readlinestat -> READLINE expr ',' name
void MacroParser::ReadLine(ExpressionParser& p, Stmt s) {
  p.Take();
  s.kind = StmtKind::ReadLine;
  s.value = p.ParseExpression();
  p.Expect(TokenKind::Comma, "',' and the text variable for the line");
  s.name = p.TakeVariableName("the name of the text variable for the line");
  if (!IsTextName(s.name))
    throw ParseFailure{"READLINE: the line goes into a text variable, and " + s.name + " names none"};
  p.ExpectEnd();
  Add(std::move(s));
}

// closeoutstat -> CLOSEOUT expr    closeinstat -> CLOSEIN expr
void MacroParser::CloseOut(ExpressionParser& p, Stmt s, StmtKind kind) {
  p.Take();
  s.kind = kind;
  s.value = p.ParseExpression();
  p.ExpectEnd();
  Add(std::move(s));
}

// trystat -> TRY   (opens the block up to CATCH)
void MacroParser::Try(ExpressionParser& p, Stmt s) {
  p.Take();
  p.ExpectEnd();
  s.kind = StmtKind::Try;
  OpenBlock(std::move(s));
}

// catchstat -> CATCH   (closes the TRY's block, opens its own up to ENDTRY)
void MacroParser::Catch(ExpressionParser& p) {
  p.Take();
  p.ExpectEnd();
  if (open_.empty() || open_.back().statement->kind != StmtKind::Try) throw ParseFailure{"CATCH without TRY"};
  if (open_.back().inElse) throw ParseFailure{"a second CATCH for the same TRY"};
  open_.back().inElse = true;
  open_.back().block = &open_.back().statement->elseBody;
}

// endtrystat -> ENDTRY   (after the CATCH: a TRY always says what an error does)
void MacroParser::EndTry(ExpressionParser& p) {
  if (!open_.empty() && open_.back().statement->kind == StmtKind::Try && !open_.back().inElse) {
    throw ParseFailure{"ENDTRY before the CATCH of its TRY"};
  }
  CloseBlock(p, StmtKind::Try);
}

// sortstat -> SORT name
void MacroParser::Sort(ExpressionParser& p, Stmt s) {
  p.Take();
  s.kind = StmtKind::Sort;
  s.name = p.TakeVariableName("the name of the array to sort");
  p.ExpectEnd();
  Add(std::move(s));
}

// endifstat -> ENDIF    endwhilestat -> ENDWHILE    endsubstat -> ENDSUB
void MacroParser::CloseBlock(ExpressionParser& p, StmtKind kind) {
  p.Take();
  p.ExpectEnd();
  if (open_.empty() || open_.back().statement->kind != kind) MisplacedCloser(kind);
  open_.back().statement->endLine = line_;
  open_.pop_back();
}

void MacroParser::MisplacedCloser(StmtKind kind) const {
  throw ParseFailure{open_.empty() ? Closer(kind) + " without " + Opener(kind)
                                   : Closer(kind) + " where " + Closer(open_.back().statement->kind) + " was expected"};
}

const Stmt* MacroParser::Enclosing(StmtKind kind) const {
  for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
    if (it->statement->kind == kind) return it->statement;
    if (it->statement->kind == StmtKind::Sub || it->statement->kind == StmtKind::Function) break;
  }
  return nullptr;
}

const Stmt* MacroParser::Definition() const {
  // SUBs and FUNCTIONs stand at the top level, so only the first open block can be one.
  if (open_.empty()) return nullptr;
  const Stmt* first = open_.front().statement;
  return first->kind == StmtKind::Sub || first->kind == StmtKind::Function ? first : nullptr;
}

void MacroParser::OpenBlock(Stmt s) {
  if (static_cast<int>(open_.size()) >= kMaxBlockDepth) {
    throw ParseFailure{"blocks nested too deeply (at most " + std::to_string(kMaxBlockDepth) + " levels)"};
  }
  Block& block = Current();
  block.push_back(std::move(s));
  // The enclosing block does not grow while this one is open, so the
  // address stays valid until the block is closed.
  open_.push_back(Open{&block.back(), &block.back().body, false});
}

}  // namespace

SyntaxError ErrorAt(const SourceLines& lines, int line, std::string message) {
  const SourceLines::Place place = lines.Locate(line);
  return SyntaxError{place.line, std::move(message), place.file == 0 ? std::string() : lines.FileName(place.file)};
}

std::variant<Program, SyntaxError> ParseMacro(const SourceFile& macro, const IncludeFinder& finder) {
  auto parsed = MacroParser(&finder).Run(macro);
  if (auto* error = std::get_if<SyntaxError>(&parsed)) return std::move(*error);
  return Resolve(std::get<ParseTree>(std::move(parsed)));
}

std::variant<Program, SyntaxError> ParseMacro(std::string_view source) {
  auto parsed = MacroParser(nullptr).Run(SourceFile{{}, {}, {}, std::string(source)});
  if (auto* error = std::get_if<SyntaxError>(&parsed)) return std::move(*error);
  return Resolve(std::get<ParseTree>(std::move(parsed)));
}

}  // namespace host::macro
