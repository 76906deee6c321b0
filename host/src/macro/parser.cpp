/*
 * Builds the program tree from macro source, one line at a time. MacroParser tokenizes each line,
 * chooses the statement kind from its first tokens and leaves expressions to a LineParser, a
 * recursive-descent parser with one method per precedence level. Finished statements go into the
 * innermost open IF or FOR block, tracked on a stack. Errors travel as ParseFailure up to Run,
 * which adds the line number and gives up at the first one. Only a program that parsed completely
 * has its variables numbered.
 */
#include "macro/parser.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "macro/lexer.hpp"
#include "host/text_names.hpp"
#include "macro/variable_numbers.hpp"

namespace host::macro {
namespace {

// Must be upper case, because the lookups compare canonical names. A word added here can no longer
// name a variable, a method or a command.
constexpr std::array<std::string_view, 13> kKeywords = {"PRINT", "IF",  "THEN", "ELSE", "ENDIF", "FOR", "TO",
                                                        "STEP",  "NEXT", "AND", "OR",   "NOT",   "LEN"};

// Thrown inside the parser only; ParseMacro turns it into a SyntaxError.
struct ParseFailure {
  std::string message;
};

// `word` must be given in upper case. A quoted "TO" is a Text token and never matches.
bool IsWord(const Token& token, std::string_view word) {
  return token.kind == TokenKind::Name && CanonicalName(token.text) == word;
}

// Gives 0 for no operands, so an empty array literal gets depth 1.
int DepthOf(const std::vector<ExprPtr>& operands) {
  int deepest = 0;
  for (const auto& e : operands) deepest = std::max(deepest, e->depth);
  return deepest;
}

// Parses the expressions of one line.
class LineParser {
 public:
  // Keeps a reference: the token line must outlive the parser and end with an End token.
  explicit LineParser(const TokenLine& tokens) : tokens_(tokens) {}

  const Token& Peek() const { return tokens_[pos_]; }
  // Looking past the line gives the last token, End, rather than reading out of range.
  const Token& PeekAt(std::size_t ahead) const { return tokens_[std::min(pos_ + ahead, tokens_.size() - 1)]; }
  const Token& Take() {
    const Token& t = tokens_[pos_];
    // End is never passed, so pos_ stays valid however often Take is called.
    if (t.kind != TokenKind::End) ++pos_;
    return t;
  }
  bool TakeIf(TokenKind kind) {
    if (Peek().kind != kind) return false;
    Take();
    return true;
  }
  bool TakeWordIf(std::string_view word) {
    if (!IsWord(Peek(), word)) return false;
    Take();
    return true;
  }
  // Describes the current token, so call it before taking the offending one.
  [[noreturn]] void Fail(const std::string& expected) const {
    throw ParseFailure{"expected " + expected + ", found " + DescribeToken(Peek())};
  }
  void Expect(TokenKind kind, const std::string& what) {
    if (!TakeIf(kind)) Fail(what);
  }
  void ExpectEnd() {
    if (Peek().kind != TokenKind::End) Fail("the end of the line");
  }

  // A variable's or loop counter's name: not a keyword.
  std::string TakeVariableName(const std::string& what) {
    if (Peek().kind != TokenKind::Name || IsKeyword(Peek().text)) Fail(what);
    return Take().text;
  }

  ExprPtr ParseExpression() {
    // Parentheses, indexes, array elements and arguments come back through here, so the guard
    // bounds the recursion before it can exhaust the stack.
    NestingGuard guard(*this);
    return ParseOr();
  }

  // Arguments between commas up to `close`; an empty position is left out.
  std::vector<Argument> ParseArguments(TokenKind close) {
    std::vector<Argument> arguments;
    // No arguments at all gives an empty list, not one empty argument. The closing token is left
    // for the caller to take.
    if (Peek().kind == close) return arguments;
    while (true) {
      Argument argument;
      // A skipped position is kept as an Argument without a value, so later ones keep their
      // places: "1,,3" gives three arguments, and "1," gives two, the second empty.
      if (Peek().kind != TokenKind::Comma && Peek().kind != close) argument.value = ParseExpression();
      arguments.push_back(std::move(argument));
      if (TakeIf(TokenKind::Comma)) continue;
      if (Peek().kind == close) return arguments;
      Fail(close == TokenKind::End ? "',' or the end of the line" : "',' or ')'");
    }
  }

 private:
  // Counts the live recursion levels of this line. If the constructor throws, the destructor does
  // not run and the count stays raised, which has no effect because the failure abandons the
  // parser.
  struct NestingGuard {
    explicit NestingGuard(LineParser& p) : parser(p) {
      if (++parser.nesting_ > kMaxExpressionDepth) {
        throw ParseFailure{"expression nested too deeply (at most " + std::to_string(kMaxExpressionDepth) +
                           " levels)"};
      }
    }
    ~NestingGuard() { --parser.nesting_; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
    LineParser& parser;
  };

  static ExprPtr Node(ExprKind kind, std::vector<ExprPtr> operands) {
    auto e = std::make_unique<Expr>();
    e->kind = kind;
    // Taken before the operands are moved away. Tree depth is limited apart from nesting_, because
    // a long a+b+c+... is parsed by a loop yet adds a tree level per operator, and code that walks
    // the tree recursively pays for it.
    e->depth = 1 + DepthOf(operands);
    e->operands = std::move(operands);
    if (e->depth > kMaxExpressionDepth) {
      throw ParseFailure{"expression nested too deeply (at most " + std::to_string(kMaxExpressionDepth) +
                         " levels)"};
    }
    return e;
  }
  static ExprPtr Binary(BinaryOp op, ExprPtr left, ExprPtr right) {
    std::vector<ExprPtr> operands;
    // The operands are pushed one by one because an initializer list would have to copy the owning
    // pointers.
    operands.push_back(std::move(left));
    operands.push_back(std::move(right));
    auto e = Node(ExprKind::Binary, std::move(operands));
    e->op = op;
    return e;
  }
  static ExprPtr Unary(ExprKind kind, ExprPtr operand) {
    std::vector<ExprPtr> operands;
    operands.push_back(std::move(operand));
    return Node(kind, std::move(operands));
  }

  // The loosest level; each method below binds tighter, so "a OR b AND c" becomes a OR (b AND c).
  ExprPtr ParseOr() {
    ExprPtr left = ParseAnd();
    while (TakeWordIf("OR")) left = Binary(BinaryOp::Or, std::move(left), ParseAnd());
    return left;
  }
  ExprPtr ParseAnd() {
    ExprPtr left = ParseNot();
    while (TakeWordIf("AND")) left = Binary(BinaryOp::And, std::move(left), ParseNot());
    return left;
  }
  // NOT sits above comparison: "NOT a = b" negates the whole comparison, and "a = NOT b" is
  // refused because NOT cannot start an operand there.
  ExprPtr ParseNot() {
    if (TakeWordIf("NOT")) {
      // NOT calls itself without passing ParseExpression, so a run of NOTs needs its own guard.
      NestingGuard guard(*this);
      return Unary(ExprKind::Not, ParseNot());
    }
    return ParseComparison();
  }
  // Comparisons chain to the left: "1 < 2 < 3" is read as (1 < 2) < 3.
  ExprPtr ParseComparison() {
    ExprPtr left = ParseAdditive();
    while (true) {
      std::optional<BinaryOp> op;
      switch (Peek().kind) {
        case TokenKind::Equal: op = BinaryOp::Equal; break;
        case TokenKind::NotEqual: op = BinaryOp::NotEqual; break;
        case TokenKind::Less: op = BinaryOp::Less; break;
        case TokenKind::LessEqual: op = BinaryOp::LessEqual; break;
        case TokenKind::Greater: op = BinaryOp::Greater; break;
        case TokenKind::GreaterEqual: op = BinaryOp::GreaterEqual; break;
        default: return left;
      }
      Take();
      left = Binary(*op, std::move(left), ParseAdditive());
    }
  }
  // The loop makes the operators left-associative: "10 - 4 - 3" becomes (10 - 4) - 3, which is 3.
  ExprPtr ParseAdditive() {
    ExprPtr left = ParseMultiplicative();
    while (true) {
      if (TakeIf(TokenKind::Plus)) {
        left = Binary(BinaryOp::Add, std::move(left), ParseMultiplicative());
      } else if (TakeIf(TokenKind::Minus)) {
        left = Binary(BinaryOp::Subtract, std::move(left), ParseMultiplicative());
      } else {
        return left;
      }
    }
  }
  ExprPtr ParseMultiplicative() {
    ExprPtr left = ParseUnary();
    while (true) {
      if (TakeIf(TokenKind::Star)) {
        left = Binary(BinaryOp::Multiply, std::move(left), ParseUnary());
      } else if (TakeIf(TokenKind::Slash)) {
        left = Binary(BinaryOp::Divide, std::move(left), ParseUnary());
      } else {
        return left;
      }
    }
  }
  // Signs bind looser than postfix forms, so "-x[1]" negates the element, and tighter than '*', so
  // "2 * -3" needs no parentheses.
  ExprPtr ParseUnary() {
    if (TakeIf(TokenKind::Minus)) {
      NestingGuard guard(*this);
      return Unary(ExprKind::Negate, ParseUnary());
    }
    // A unary plus leaves no node: "+x" gives the same tree as "x".
    if (TakeIf(TokenKind::Plus)) {
      NestingGuard guard(*this);
      return ParseUnary();
    }
    return ParsePostfix();
  }
  // Applies calls and indexes from left to right, each wrapping what came before: "a.B(1)[2]"
  // indexes the result of the call.
  ExprPtr ParsePostfix() {
    ExprPtr e = ParsePrimary();
    while (true) {
      if (TakeIf(TokenKind::Dot)) {
        if (Peek().kind != TokenKind::Name || IsKeyword(Peek().text)) Fail("a method name after '.'");
        std::string method = Take().text;
        Expect(TokenKind::LeftParen, "'(' after the method name " + method);
        std::vector<Argument> arguments = ParseArguments(TokenKind::RightParen);
        Expect(TokenKind::RightParen, "')'");
        // Arguments are not operands, so Node does not count them. With a receiver of depth 1 and
        // an argument of depth 3, Node gives 2 and the call ends up with 4. The receiver's depth
        // must be read before it is moved.
        int deepest = e->depth;
        for (const auto& a : arguments) {
          if (a.value) deepest = std::max(deepest, a.value->depth);
        }
        std::vector<ExprPtr> operands;
        operands.push_back(std::move(e));
        e = Node(ExprKind::MethodCall, std::move(operands));
        e->depth = std::max(e->depth, deepest + 1);
        e->name = std::move(method);
        e->arguments = std::move(arguments);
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
  ExprPtr ParsePrimary() {
    // The reference points into the token line, so it stays usable after Take.
    const Token& t = Peek();
    switch (t.kind) {
      case TokenKind::Number: {
        auto e = std::make_unique<Expr>();
        e->kind = ExprKind::Number;
        e->number = Take().number;
        return e;
      }
      case TokenKind::Text: {
        auto e = std::make_unique<Expr>();
        e->kind = ExprKind::Text;
        e->text = Take().text;
        return e;
      }
      case TokenKind::LeftParen: {
        Take();
        ExprPtr inner = ParseExpression();
        Expect(TokenKind::RightParen, "')'");
        // Parentheses leave no node of their own; they only shape the tree.
        return inner;
      }
      case TokenKind::LeftBracket: {
        Take();
        std::vector<ExprPtr> elements;
        // "[]" is an empty array. A trailing comma as in "[1,]" is refused, since an expression
        // must follow each comma.
        if (!TakeIf(TokenKind::RightBracket)) {
          while (true) {
            elements.push_back(ParseExpression());
            if (TakeIf(TokenKind::Comma)) continue;
            Expect(TokenKind::RightBracket, "',' or ']'");
            break;
          }
        }
        return Node(ExprKind::ArrayLiteral, std::move(elements));
      }
      case TokenKind::Name: {
        // Must come before the keyword test, which would refuse LEN as well.
        if (IsWord(t, "LEN")) {
          Take();
          Expect(TokenKind::LeftParen, "'(' after LEN");
          ExprPtr operand = ParseExpression();
          Expect(TokenKind::RightParen, "')'");
          return Unary(ExprKind::Length, std::move(operand));
        }
        if (IsKeyword(t.text)) Fail("an expression");
        auto e = std::make_unique<Expr>();
        e->kind = ExprKind::Variable;
        e->name = Take().text;
        return e;
      }
      default: Fail("an expression");
    }
  }

  const TokenLine& tokens_;
  std::size_t pos_ = 0;
  int nesting_ = 0;
};

// Builds the statement tree line by line; open IF and FOR blocks are kept
// on a stack, so block nesting costs no recursion while parsing.
class MacroParser {
 public:
  std::variant<Program, SyntaxError> Run(std::string_view source) {
    int lineNumber = 0;
    std::size_t start = 0;
    // The test is <= so that the empty line after a final newline is still visited: for "A\n"
    // start becomes 2, equal to the size, and the next step to 3 ends the loop. An empty source
    // gives an empty program.
    while (start <= source.size()) {
      std::size_t end = source.find('\n', start);
      if (end == std::string_view::npos) end = source.size();
      ++lineNumber;
      try {
        ParseLine(source.substr(start, end - start), lineNumber);
      } catch (const ParseFailure& failure) {
        return SyntaxError{lineNumber, failure.message};
      }
      start = end + 1;
    }
    // Blames the line that opened the innermost block rather than the end of the source.
    if (!open_.empty()) {
      const Open& innermost = open_.back();
      return SyntaxError{innermost.statement->line, innermost.statement->kind == StmtKind::If
                                                        ? "IF has no matching ENDIF"
                                                        : "FOR has no matching NEXT"};
    }
    // Moves the tree out of the member, so a MacroParser serves for one Run.
    return std::move(program_);
  }

 private:
  // An IF or FOR still waiting for its end. The statement belongs to the tree in program_; inElse
  // tells which of its two blocks receives new statements.
  struct Open {
    Stmt* statement;
    bool inElse;
  };

  Block& Current() {
    if (open_.empty()) return program_.statements;
    Open& top = open_.back();
    return top.inElse ? top.statement->elseBody : top.statement->body;
  }

  void ParseLine(std::string_view text, int lineNumber) {
    // Has to live until the end of the method, because `tokens` and `p` refer into it.
    auto lexed = TokenizeLine(text);
    if (auto* error = std::get_if<LexError>(&lexed)) throw ParseFailure{error->message};
    const TokenLine& tokens = std::get<TokenLine>(lexed);
    LineParser p(tokens);
    // Blank lines and lines with only a comment produce no statement.
    if (p.Peek().kind == TokenKind::End) return;
    if (p.Peek().kind != TokenKind::Name) p.Fail("a statement");

    Stmt s;
    s.line = lineNumber;
    // Keywords are tested before the assignment form, so "PRINT = 3" is a faulty PRINT, not an
    // assignment.
    const std::string word = CanonicalName(p.Peek().text);
    if (word == "PRINT") {
      p.Take();
      s.kind = StmtKind::Print;
      // PRINT alone is valid and has no items; after a comma another expression is required.
      if (p.Peek().kind != TokenKind::End) {
        while (true) {
          s.items.push_back(p.ParseExpression());
          if (!p.TakeIf(TokenKind::Comma)) break;
        }
      }
      p.ExpectEnd();
    } else if (word == "IF") {
      p.Take();
      s.kind = StmtKind::If;
      s.value = p.ParseExpression();
      if (!p.TakeWordIf("THEN")) p.Fail("THEN");
      p.ExpectEnd();
      OpenBlock(std::move(s));
      // OpenBlock has already stored the statement; going on to the end of the method would append
      // the moved-from one again.
      return;
    } else if (word == "ELSE") {
      p.Take();
      p.ExpectEnd();
      if (open_.empty() || open_.back().statement->kind != StmtKind::If) throw ParseFailure{"ELSE without IF"};
      if (open_.back().inElse) throw ParseFailure{"a second ELSE for the same IF"};
      // From here on Current gives the else block of the same statement.
      open_.back().inElse = true;
      return;
    } else if (word == "ENDIF") {
      p.Take();
      p.ExpectEnd();
      // Only the innermost block can be closed, so an ENDIF inside an open FOR is an error even
      // when an IF encloses both.
      if (open_.empty() || open_.back().statement->kind != StmtKind::If) {
        throw ParseFailure{open_.empty() ? "ENDIF without IF" : "ENDIF where NEXT was expected"};
      }
      open_.pop_back();
      return;
    } else if (word == "FOR") {
      p.Take();
      s.kind = StmtKind::For;
      s.name = p.TakeVariableName("the name of the loop counter");
      if (IsTextName(s.name)) throw ParseFailure{"the loop counter " + s.name + " names a text variable"};
      p.Expect(TokenKind::Equal, "'='");
      s.value = p.ParseExpression();
      if (!p.TakeWordIf("TO")) p.Fail("TO");
      s.limit = p.ParseExpression();
      if (p.TakeWordIf("STEP")) s.step = p.ParseExpression();
      p.ExpectEnd();
      OpenBlock(std::move(s));
      return;
    } else if (word == "NEXT") {
      p.Take();
      if (open_.empty() || open_.back().statement->kind != StmtKind::For) {
        throw ParseFailure{open_.empty() ? "NEXT without FOR" : "NEXT where ENDIF was expected"};
      }
      if (p.Peek().kind != TokenKind::End) {
        const std::string counter = p.TakeVariableName("the loop counter's name or the end of the line");
        // The name after NEXT is optional and only checked, without regard to case: "NEXT i"
        // closes "FOR I".
        if (CanonicalName(counter) != CanonicalName(open_.back().statement->name)) {
          throw ParseFailure{"NEXT " + counter + " closes FOR " + open_.back().statement->name};
        }
      }
      p.ExpectEnd();
      open_.pop_back();
      // The words left over, such as THEN, TO and LEN, cannot begin a statement.
      return;
    } else if (IsKeyword(word)) {
      // The words left over, such as THEN, TO and LEN, cannot begin a statement.
      p.Fail("a statement");
    } else if (p.PeekAt(1).kind == TokenKind::Equal) {
      // The second token tells the remaining forms apart: '=' means assignment, '.' a method call,
      // anything else a command.
      s.kind = StmtKind::Assign;
      s.name = p.Take().text;
      p.Take();
      s.value = p.ParseExpression();
      p.ExpectEnd();
    } else if (p.PeekAt(1).kind == TokenKind::Dot) {
      s.kind = StmtKind::Call;
      s.value = p.ParseExpression();
      // The outermost node must be the call: "a.B() + 1" or "a.B()[1]" would compute a value and
      // lose it.
      if (s.value->kind != ExprKind::MethodCall) throw ParseFailure{"a value that is not kept; assign it with '='"};
      p.ExpectEnd();
    } else {
      // Whether the command exists is not decided here; FindUnknownName checks that on the
      // finished program.
      s.kind = StmtKind::Command;
      s.name = p.Take().text;
      s.arguments = p.ParseArguments(TokenKind::End);
      p.ExpectEnd();
    }
    Current().push_back(std::move(s));
  }

  void OpenBlock(Stmt s) {
    // Checked before the statement is stored. The limit also bounds the recursion of code that
    // walks nested blocks, such as the name checker.
    if (static_cast<int>(open_.size()) >= kMaxBlockDepth) {
      throw ParseFailure{"blocks nested too deeply (at most " + std::to_string(kMaxBlockDepth) + " levels)"};
    }
    Block& block = Current();
    block.push_back(std::move(s));
    // The enclosing block does not grow while this one is open, so the
    // address stays valid until the block is closed.
    open_.push_back(Open{&block.back(), false});
  }

  Program program_;
  std::vector<Open> open_;
};

}  // namespace

// Accepts any case, since it converts the name first.
bool IsKeyword(std::string_view name) {
  const std::string canonical = CanonicalName(name);
  return std::find(kKeywords.begin(), kKeywords.end(), canonical) != kKeywords.end();
}

std::string CanonicalName(std::string_view name) {
  std::string out(name);
  // Works byte by byte under the current C locale; the cast keeps bytes above 0x7F valid for
  // std::toupper.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::variant<Program, SyntaxError> ParseMacro(std::string_view source) {
  auto parsed = MacroParser().Run(source);
  // Works in place on the whole tree, and is skipped when parsing gave a SyntaxError.
  if (Program* program = std::get_if<Program>(&parsed)) NumberVariables(*program);
  return parsed;
}

}  // namespace host::macro
