#pragma once
// Reads the tokens of one macro line: expressions, argument lists, and the
// few words the statements take apart themselves. The statements of a
// line are parsed by parser.cpp on top of this.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "macro/ast.hpp"
#include "macro/token.hpp"

namespace host::macro {

// Thrown inside the parser only; ParseMacro turns it into a SyntaxError
// on the line being read.
struct ParseFailure {
  std::string message;
};

class ExpressionParser {
 public:
  explicit ExpressionParser(const TokenLine& tokens) : tokens_(tokens) {}

  const Token& Peek() const { return tokens_[pos_]; }
  const Token& PeekAt(std::size_t ahead) const;
  const Token& Take();
  bool TakeIf(TokenKind kind);
  [[noreturn]] void Fail(const std::string& expected) const;
  void Expect(TokenKind kind, const std::string& what);
  // A keyword, named as the lexer spells it when it is missing.
  void Expect(TokenKind keyword) { Expect(keyword, std::string(KeywordSpelling(keyword))); }
  void ExpectEnd();

  // A variable's or loop counter's name (a keyword is none).
  std::string TakeVariableName(const std::string& what);

  // expr -> subexpr(0)
  ExprPtr ParseExpression();
  // list -> [ item { ',' item } ]   up to `close`
  // Every comma list of the language is read here: `item` reads the item at
  // each position, and a list that starts at `close` is empty. A ')' or ']'
  // must follow the last item and is taken; the end of the line is left to
  // the statement, which says what else it takes there.
  template <typename ReadItem>
  void CommaList(TokenKind close, ReadItem&& item) {
    if (Peek().kind != close) {
      do {
        item();
      } while (TakeIf(TokenKind::Comma));
    }
    if (close == TokenKind::End) return;
    Expect(close, close == TokenKind::RightBracket ? "',' or ']'" : "',' or ')'");
  }
  // exprs -> list of expr
  std::vector<ExprPtr> ParseExpressions(TokenKind close);
  // args -> list of [expr]   an empty position is left out
  std::vector<Argument> ParseArguments(TokenKind close);
  // params -> list of name   the names as Variables, each once
  std::vector<ExprPtr> ParseParameters();
  // Whether the line from here is name '[' ... ']' '=' ...: an element
  // set, not a command whose first argument is an array.
  bool IsElementAssignment() const;

 private:
  friend class NestingGuard;

  ExprPtr SubExpression(int limit);
  ExprPtr Operand(int limit);
  ExprPtr Postfix();
  ExprPtr MethodCall(ExprPtr self);
  // After name '.' name with no '(' next: the file name these tokens
  // spell when they look like one that lost its quotes.
  std::optional<std::string> UnquotedFileName() const;
  ExprPtr Primary();
  ExprPtr ArrayLiteral();
  ExprPtr Function();

  const TokenLine& tokens_;
  std::size_t pos_ = 0;
  int nesting_ = 0;
  bool inCommandArguments_ = false;
};

}  // namespace host::macro
