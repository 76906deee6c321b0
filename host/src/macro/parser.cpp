#include "macro/parser.hpp"

#include "host/names.hpp"
#include "host/text_names.hpp"
#include "macro/expression_parser.hpp"
#include "macro/lexer.hpp"
#include "macro/variable_numbers.hpp"

namespace host::macro {
namespace {

// Builds the statement tree line by line. Open blocks are kept on a stack,
// so block nesting costs no recursion while parsing.
//
// statement -> printstat | ifstat | elsestat | endifstat | forstat | nextstat
//            | assignment | methodstat | commandstat
class MacroParser {
 public:
  std::variant<Program, SyntaxError> Run(std::string_view source);

 private:
  struct Open {
    Stmt* statement;
    bool inElse;
  };

  void Statement(std::string_view text, int line);
  void NameStatement(ExpressionParser& p, Stmt s);
  void Print(ExpressionParser& p, Stmt s);
  void If(ExpressionParser& p, Stmt s);
  void Else(ExpressionParser& p);
  void EndIf(ExpressionParser& p);
  void For(ExpressionParser& p, Stmt s);
  void Next(ExpressionParser& p);

  Block& Current();
  void Add(Stmt s) { Current().push_back(std::move(s)); }
  void OpenBlock(Stmt s);
  std::string Unclosed(const Stmt& s) const;

  Program program_;
  std::vector<Open> open_;
};

std::variant<Program, SyntaxError> MacroParser::Run(std::string_view source) {
  int line = 0;
  std::size_t start = 0;
  while (start <= source.size()) {
    std::size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    ++line;
    try {
      Statement(source.substr(start, end - start), line);
    } catch (const ParseFailure& failure) {
      return SyntaxError{line, failure.message};
    }
    start = end + 1;
  }
  if (!open_.empty()) return SyntaxError{open_.back().statement->line, Unclosed(*open_.back().statement)};
  return std::move(program_);
}

std::string MacroParser::Unclosed(const Stmt& s) const {
  return s.kind == StmtKind::If ? "IF has no matching ENDIF" : "FOR has no matching NEXT";
}

void MacroParser::Statement(std::string_view text, int line) {
  auto lexed = TokenizeLine(text);
  if (auto* error = std::get_if<LexError>(&lexed)) throw ParseFailure{error->message};
  ExpressionParser p(std::get<TokenLine>(lexed));
  Stmt s;
  s.line = line;
  switch (p.Peek().kind) {
    case TokenKind::End: return;  // a blank line or a comment
    case TokenKind::Name: return NameStatement(p, std::move(s));
    case TokenKind::Print: return Print(p, std::move(s));
    case TokenKind::If: return If(p, std::move(s));
    case TokenKind::Else: return Else(p);
    case TokenKind::EndIf: return EndIf(p);
    case TokenKind::For: return For(p, std::move(s));
    case TokenKind::Next: return Next(p);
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

// printstat -> PRINT [ expr { ',' expr } ]
void MacroParser::Print(ExpressionParser& p, Stmt s) {
  p.Take();
  s.kind = StmtKind::Print;
  if (p.Peek().kind != TokenKind::End) {
    do {
      s.items.push_back(p.ParseExpression());
    } while (p.TakeIf(TokenKind::Comma));
  }
  p.ExpectEnd();
  Add(std::move(s));
}

// ifstat -> IF expr THEN   (opens the block up to ELSE or ENDIF)
void MacroParser::If(ExpressionParser& p, Stmt s) {
  p.Take();
  s.kind = StmtKind::If;
  s.value = p.ParseExpression();
  p.Expect(TokenKind::Then, "THEN");
  p.ExpectEnd();
  OpenBlock(std::move(s));
}

// elsestat -> ELSE
void MacroParser::Else(ExpressionParser& p) {
  p.Take();
  p.ExpectEnd();
  if (open_.empty() || open_.back().statement->kind != StmtKind::If) throw ParseFailure{"ELSE without IF"};
  if (open_.back().inElse) throw ParseFailure{"a second ELSE for the same IF"};
  open_.back().inElse = true;
}

// endifstat -> ENDIF
void MacroParser::EndIf(ExpressionParser& p) {
  p.Take();
  p.ExpectEnd();
  if (open_.empty() || open_.back().statement->kind != StmtKind::If) {
    throw ParseFailure{open_.empty() ? "ENDIF without IF" : "ENDIF where NEXT was expected"};
  }
  open_.pop_back();
}

// forstat -> FOR name '=' expr TO expr [ STEP expr ]   (opens the block up to NEXT)
void MacroParser::For(ExpressionParser& p, Stmt s) {
  p.Take();
  s.kind = StmtKind::For;
  s.name = p.TakeVariableName("the name of the loop counter");
  if (IsTextName(s.name)) throw ParseFailure{"the loop counter " + s.name + " names a text variable"};
  p.Expect(TokenKind::Equal, "'='");
  s.value = p.ParseExpression();
  p.Expect(TokenKind::To, "TO");
  s.limit = p.ParseExpression();
  if (p.TakeIf(TokenKind::Step)) s.step = p.ParseExpression();
  p.ExpectEnd();
  OpenBlock(std::move(s));
}

// nextstat -> NEXT [ name ]
void MacroParser::Next(ExpressionParser& p) {
  p.Take();
  if (open_.empty() || open_.back().statement->kind != StmtKind::For) {
    throw ParseFailure{open_.empty() ? "NEXT without FOR" : "NEXT where ENDIF was expected"};
  }
  const Stmt& loop = *open_.back().statement;
  if (p.Peek().kind != TokenKind::End) {
    const std::string counter = p.TakeVariableName("the loop counter's name or the end of the line");
    if (!SameName(counter, loop.name)) throw ParseFailure{"NEXT " + counter + " closes FOR " + loop.name};
  }
  p.ExpectEnd();
  open_.pop_back();
}

Block& MacroParser::Current() {
  if (open_.empty()) return program_.statements;
  Open& top = open_.back();
  return top.inElse ? top.statement->elseBody : top.statement->body;
}

void MacroParser::OpenBlock(Stmt s) {
  if (static_cast<int>(open_.size()) >= kMaxBlockDepth) {
    throw ParseFailure{"blocks nested too deeply (at most " + std::to_string(kMaxBlockDepth) + " levels)"};
  }
  Block& block = Current();
  block.push_back(std::move(s));
  // The enclosing block does not grow while this one is open, so the
  // address stays valid until the block is closed.
  open_.push_back(Open{&block.back(), false});
}

}  // namespace

std::variant<Program, SyntaxError> ParseMacro(std::string_view source) {
  auto parsed = MacroParser().Run(source);
  if (Program* program = std::get_if<Program>(&parsed)) NumberVariables(*program);
  return parsed;
}

}  // namespace host::macro
