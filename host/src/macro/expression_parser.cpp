#include "macro/expression_parser.hpp"

#include <algorithm>
#include <optional>

#include "host/names.hpp"
#include "macro/functions.hpp"
#include "macro/parser.hpp"

namespace host::macro {
namespace {

// The binary operators, each with its priority: a higher one binds tighter.
// All of them group to the left. A new operator is a row here.
struct BinaryRow {
  TokenKind token;
  BinaryOp op;
  int priority;
};

constexpr BinaryRow kBinaryOperators[] = {
    {TokenKind::Or, BinaryOp::Or, 1},
    {TokenKind::And, BinaryOp::And, 2},
    {TokenKind::Equal, BinaryOp::Equal, 4},
    {TokenKind::NotEqual, BinaryOp::NotEqual, 4},
    {TokenKind::Less, BinaryOp::Less, 4},
    {TokenKind::LessEqual, BinaryOp::LessEqual, 4},
    {TokenKind::Greater, BinaryOp::Greater, 4},
    {TokenKind::GreaterEqual, BinaryOp::GreaterEqual, 4},
    {TokenKind::Plus, BinaryOp::Add, 5},
    {TokenKind::Minus, BinaryOp::Subtract, 5},
    {TokenKind::Star, BinaryOp::Multiply, 6},
    {TokenKind::Slash, BinaryOp::Divide, 6},
    {TokenKind::Mod, BinaryOp::Mod, 6},
};
// NOT takes a comparison (NOT a = b is NOT (a = b)), and may stand only
// where a comparison may begin: first, after AND or OR, or after NOT.
constexpr int kNotPriority = 3;
// A sign takes one operand, tighter than any binary operator.
constexpr int kSignPriority = 7;

const BinaryRow* BinaryOperatorOf(TokenKind kind) {
  for (const BinaryRow& row : kBinaryOperators) {
    if (row.token == kind) return &row;
  }
  return nullptr;
}

[[noreturn]] void FailTooDeep() {
  throw ParseFailure{"expression nested too deeply (at most " + std::to_string(kMaxExpressionDepth) + " levels)"};
}

// "1 argument", "1 or 2 arguments", "2 or more arguments".
std::string DescribeCount(const FunctionInfo& f) {
  const std::string fewest = std::to_string(f.fewest);
  if (f.most == kAnyCount) return fewest + " or more arguments";
  if (f.most == f.fewest) return fewest + (f.fewest == 1 ? " argument" : " arguments");
  return fewest + " or " + std::to_string(f.most) + " arguments";
}

int DepthOf(const std::vector<ExprPtr>& operands) {
  int deepest = 0;
  for (const auto& e : operands) deepest = std::max(deepest, e->depth);
  return deepest;
}

ExprPtr Node(ExprKind kind, std::vector<ExprPtr> operands) {
  auto e = std::make_unique<Expr>();
  e->kind = kind;
  e->depth = 1 + DepthOf(operands);
  e->operands = std::move(operands);
  if (e->depth > kMaxExpressionDepth) FailTooDeep();
  return e;
}

ExprPtr Unary(ExprKind kind, ExprPtr operand) {
  std::vector<ExprPtr> operands;
  operands.push_back(std::move(operand));
  return Node(kind, std::move(operands));
}

ExprPtr Binary(BinaryOp op, ExprPtr left, ExprPtr right) {
  std::vector<ExprPtr> operands;
  operands.push_back(std::move(left));
  operands.push_back(std::move(right));
  auto e = Node(ExprKind::Binary, std::move(operands));
  e->op = op;
  return e;
}

ExprPtr Leaf(ExprKind kind) {
  auto e = std::make_unique<Expr>();
  e->kind = kind;
  return e;
}

}  // namespace

// Counts the parser's own recursion (parentheses, arguments, signs and
// NOT in a row), so that no line can exhaust the stack.
class NestingGuard {
 public:
  explicit NestingGuard(ExpressionParser& p) : parser_(p) {
    if (++parser_.nesting_ > kMaxExpressionDepth) FailTooDeep();
  }
  ~NestingGuard() { --parser_.nesting_; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

 private:
  ExpressionParser& parser_;
};

const Token& ExpressionParser::PeekAt(std::size_t ahead) const {
  return tokens_[std::min(pos_ + ahead, tokens_.size() - 1)];
}

const Token& ExpressionParser::Take() {
  const Token& t = tokens_[pos_];
  if (t.kind != TokenKind::End) ++pos_;
  return t;
}

bool ExpressionParser::TakeIf(TokenKind kind) {
  if (Peek().kind != kind) return false;
  Take();
  return true;
}

void ExpressionParser::Fail(const std::string& expected) const {
  throw ParseFailure{"expected " + expected + ", found " + DescribeToken(Peek())};
}

void ExpressionParser::Expect(TokenKind kind, const std::string& what) {
  if (!TakeIf(kind)) Fail(what);
}

void ExpressionParser::ExpectEnd() {
  if (Peek().kind != TokenKind::End) Fail("the end of the line");
}

std::string ExpressionParser::TakeVariableName(const std::string& what) {
  if (Peek().kind != TokenKind::Name) Fail(what);
  return Take().text;
}

ExprPtr ExpressionParser::ParseExpression() {
  NestingGuard guard(*this);
  return SubExpression(0);
}

// subexpr(limit) -> operand { binop subexpr(priority of binop) }
//   taking only the operators whose priority is above `limit`
ExprPtr ExpressionParser::SubExpression(int limit) {
  ExprPtr left = Operand(limit);
  while (const BinaryRow* row = BinaryOperatorOf(Peek().kind)) {
    if (row->priority <= limit) break;
    Take();
    left = Binary(row->op, std::move(left), SubExpression(row->priority));
  }
  return left;
}

// operand -> NOT subexpr(NOT) | '-' subexpr(sign) | '+' subexpr(sign) | postfix
ExprPtr ExpressionParser::Operand(int limit) {
  if (limit <= kNotPriority && TakeIf(TokenKind::Not)) {
    NestingGuard guard(*this);
    return Unary(ExprKind::Not, SubExpression(kNotPriority));
  }
  if (TakeIf(TokenKind::Minus)) {
    NestingGuard guard(*this);
    return Unary(ExprKind::Negate, SubExpression(kSignPriority));
  }
  if (TakeIf(TokenKind::Plus)) {
    NestingGuard guard(*this);
    return SubExpression(kSignPriority);
  }
  return Postfix();
}

// postfix -> primary { '.' name '(' args ')' | '[' expr ']' }
ExprPtr ExpressionParser::Postfix() {
  ExprPtr e = Primary();
  while (true) {
    if (TakeIf(TokenKind::Dot)) {
      e = MethodCall(std::move(e));
    } else if (TakeIf(TokenKind::LeftBracket)) {
      ExprPtr index = ParseExpression();
      Expect(TokenKind::RightBracket, "']'");
      std::vector<ExprPtr> operands;
      operands.push_back(std::move(e));
      operands.push_back(std::move(index));
      e = Node(ExprKind::Index, std::move(operands));
    } else {
      return e;
    }
  }
}

// A bare word with a dot that ends an argument (LOADCGRAM c, lcms-run.mzML)
// is most often a file name whose quotes were forgotten. The word is put
// back together from its tokens: names and numbers joined by '-', '/' and
// '.' (the blanks between them are lost).
std::optional<std::string> ExpressionParser::UnquotedFileName() const {
  const auto word = [](TokenKind kind) { return kind == TokenKind::Name || kind == TokenKind::Number; };
  const auto join = [](TokenKind kind) {
    return kind == TokenKind::Minus || kind == TokenKind::Slash || kind == TokenKind::Dot;
  };
  // tokens_[pos_ - 1] is the method's name, tokens_[pos_ - 3] what stands before the '.'.
  if (pos_ < 3 || tokens_[pos_ - 3].kind != TokenKind::Name) return std::nullopt;
  std::size_t first = pos_ - 3, end = pos_;
  while (first >= 2 && join(tokens_[first - 1].kind) && word(tokens_[first - 2].kind)) first -= 2;
  while (join(PeekAt(end - pos_).kind) && word(PeekAt(end - pos_ + 1).kind)) end += 2;
  const TokenKind after = PeekAt(end - pos_).kind;
  if (after != TokenKind::End && after != TokenKind::Comma && after != TokenKind::RightParen) return std::nullopt;
  std::string spelt;
  for (std::size_t k = first; k < end; ++k) spelt += tokens_[k].text;
  return spelt;
}

// The part after the '.': name '(' args ')'
ExprPtr ExpressionParser::MethodCall(ExprPtr self) {
  if (Peek().kind != TokenKind::Name) Fail("a method name after '.'");
  std::string method = Take().text;
  if (Peek().kind != TokenKind::LeftParen) {
    // A command's argument is where a newcomer writes a file name; elsewhere
    // a method call that lost its parentheses is as likely.
    if (const auto file = UnquotedFileName(); file && inCommandArguments_) {
      throw ParseFailure{"a file name needs quotes: write \"" + *file + "\" (unquoted, ." + method +
                         " reads as a method call, which needs '(')"};
    } else if (file) {
      throw ParseFailure{"expected '(' after the method name " + method + ", found " + DescribeToken(Peek()) +
                         " (a file name needs quotes: \"" + *file + "\")"};
    }
  }
  Expect(TokenKind::LeftParen, "'(' after the method name " + method);
  std::vector<Argument> arguments = ParseArguments(TokenKind::RightParen);
  int deepest = self->depth;
  for (const auto& a : arguments) {
    if (a.value) deepest = std::max(deepest, a.value->depth);
  }
  ExprPtr e = Unary(ExprKind::MethodCall, std::move(self));
  e->depth = std::max(e->depth, deepest + 1);
  e->name = std::move(method);
  e->arguments = std::move(arguments);
  return e;
}

// primary -> number | text | name | function | '(' expr ')' | array
ExprPtr ExpressionParser::Primary() {
  switch (Peek().kind) {
    case TokenKind::Number: {
      ExprPtr e = Leaf(ExprKind::Number);
      e->number = Take().number;
      return e;
    }
    case TokenKind::Text: {
      ExprPtr e = Leaf(ExprKind::Text);
      e->text = Take().text;
      return e;
    }
    case TokenKind::Name: {
      if (PeekAt(1).kind == TokenKind::LeftParen) return Function();
      ExprPtr e = Leaf(ExprKind::Variable);
      e->name = Take().text;
      return e;
    }
    case TokenKind::LeftParen: {
      Take();
      ExprPtr inner = ParseExpression();
      Expect(TokenKind::RightParen, "')'");
      return inner;
    }
    case TokenKind::LeftBracket: return ArrayLiteral();
    default: Fail("an expression");
  }
}

// array -> '[' exprs ']'
ExprPtr ExpressionParser::ArrayLiteral() {
  Expect(TokenKind::LeftBracket, "'['");
  return Node(ExprKind::ArrayLiteral, ParseExpressions(TokenKind::RightBracket));
}

// function -> name '(' exprs ')'   (a name of functions.hpp, or of a FUNCTION of the macro)
ExprPtr ExpressionParser::Function() {
  const std::string name = Take().text;
  Expect(TokenKind::LeftParen, "'('");
  std::vector<ExprPtr> operands = ParseExpressions(TokenKind::RightParen);
  const FunctionInfo* function = FindFunction(name);
  if (function == nullptr) {
    // The macro's own, which may stand further down: the resolve step finds it.
    ExprPtr e = Node(ExprKind::Call, std::move(operands));
    e->name = name;
    return e;
  }
  const int count = static_cast<int>(operands.size());
  if (count < function->fewest || (function->most != kAnyCount && count > function->most)) {
    throw ParseFailure{std::string(function->name) + " takes " + DescribeCount(*function) + ", found " +
                       std::to_string(count)};
  }
  ExprPtr e = Node(ExprKind::Function, std::move(operands));
  e->name = name;
  e->function = FunctionIndex(*function);
  return e;
}

std::vector<ExprPtr> ExpressionParser::ParseExpressions(TokenKind close) {
  std::vector<ExprPtr> items;
  CommaList(close, [&] { items.push_back(ParseExpression()); });
  return items;
}

std::vector<ExprPtr> ExpressionParser::ParseParameters() {
  std::vector<ExprPtr> parameters;
  CommaList(TokenKind::RightParen, [&] {
    const std::string name = TakeVariableName("a parameter's name");
    for (const ExprPtr& earlier : parameters) {
      if (SameName(earlier->name, name)) throw ParseFailure{"the parameter " + name + " is named twice"};
    }
    ExprPtr e = Leaf(ExprKind::Variable);
    e->name = name;
    parameters.push_back(std::move(e));
  });
  return parameters;
}

bool ExpressionParser::IsElementAssignment() const {
  int depth = 0;
  for (std::size_t i = pos_ + 1; i < tokens_.size(); ++i) {
    const TokenKind kind = tokens_[i].kind;
    if (kind == TokenKind::LeftBracket) ++depth;
    if (kind == TokenKind::RightBracket && --depth == 0) {
      return i + 1 < tokens_.size() && tokens_[i + 1].kind == TokenKind::Equal;
    }
  }
  return false;
}

std::vector<Argument> ExpressionParser::ParseArguments(TokenKind close) {
  if (close == TokenKind::End) inCommandArguments_ = true;  // to the end of the line
  std::vector<Argument> arguments;
  CommaList(close, [&] {
    Argument argument;
    if (Peek().kind != TokenKind::Comma && Peek().kind != close) argument.value = ParseExpression();
    arguments.push_back(std::move(argument));
  });
  if (Peek().kind != TokenKind::End && close == TokenKind::End) Fail("',' or the end of the line");
  return arguments;
}

}  // namespace host::macro
