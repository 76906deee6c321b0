/*
 * Turns one line of a macro into a flat list of tokens closed by an End token, or into the first
 * error met. TokenizeLine gives the line to a LineLexer, whose loop skips blanks, stops at the end
 * or at a ';', and lets the first character of each token choose its reader. The readers share the
 * position pos_: each starts with it on the token's first character and, on success, leaves it
 * just past the last. Names are checked against the keyword table as they are read, while the
 * functions at the end turn kinds and tokens back into words.
 */
#include "macro/lexer.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <system_error>

#include "host/macro/run_macro.hpp"
#include "host/names.hpp"
#include "text/nearest_double.hpp"

namespace host::macro {
namespace {

// Names are ASCII, whatever the C locale says a letter is.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c); }

struct Keyword {
  std::string_view word;  // upper case
  TokenKind kind;
};

// The one spelling of each of the language's words.
constexpr Keyword kKeywords[] = {
    {"PRINT", TokenKind::Print},
    {"IF", TokenKind::If},
    {"THEN", TokenKind::Then},
    {"ELSE", TokenKind::Else},
    {"ELSEIF", TokenKind::ElseIf},
    {"ENDIF", TokenKind::EndIf},
    {"FOR", TokenKind::For},
    {"TO", TokenKind::To},
    {"STEP", TokenKind::Step},
    {"NEXT", TokenKind::Next},
    {"WHILE", TokenKind::While},
    {"ENDWHILE", TokenKind::EndWhile},
    {"EXIT", TokenKind::Exit},
    {"SUB", TokenKind::Sub},
    {"ENDSUB", TokenKind::EndSub},
    {"CALL", TokenKind::Call},
    {"RETURN", TokenKind::Return},
    {"AND", TokenKind::And},
    {"OR", TokenKind::Or},
    {"NOT", TokenKind::Not},
    {"MOD", TokenKind::Mod},
    {"OPENOUT", TokenKind::OpenOut},
    {"WRITELINE", TokenKind::WriteLine},
    {"WRITECSV", TokenKind::WriteCsv},
    {"CLOSEOUT", TokenKind::CloseOut},
    {"TRY", TokenKind::Try},
    {"CATCH", TokenKind::Catch},
    {"ENDTRY", TokenKind::EndTry},
    {"FUNCTION", TokenKind::Function},
    {"ENDFUNCTION", TokenKind::EndFunction},
    {"SORT", TokenKind::Sort},
    {"OPENIN", TokenKind::OpenIn},
    {"READLINE", TokenKind::ReadLine},
    {"CLOSEIN", TokenKind::CloseIn},
    {"INCLUDE", TokenKind::Include},
};

// The cast matters where char is signed: byte 0xE9 would otherwise be negative and print with its
// sign extended. A tab gives "byte 0x09", a '#' is shown in quotes.
std::string ShowChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 0x20 && u < 0x7F) return std::string("'") + c + "'";
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "0x%02X", u);
  return std::string("byte ") + buffer;
}

class LineLexer {
 public:
  explicit LineLexer(std::string_view line) : line_(line) {}

  std::variant<TokenLine, LexError> Run() {
    TokenLine tokens;
    while (true) {
      SkipBlanks();
      // A ';' inside a text never reaches this test, since ReadText has consumed the text whole.
      if (pos_ >= line_.size() || line_[pos_] == ';') break;
      Token token;
      if (auto error = Next(token)) return LexError{*error};
      tokens.push_back(std::move(token));
    }
    // Even an empty line or a bare comment yields this one token, so the list is never empty.
    tokens.push_back(Token{TokenKind::End, "", 0});
    return tokens;
  }

 private:
  void SkipBlanks() {
    while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t' || line_[pos_] == '\r')) ++pos_;
  }

  // Reads one token at pos_; gives an error text when the line cannot be read.
  std::optional<std::string> Next(Token& token) {
    // Run has skipped the blanks and checked the end, so there is a character at pos_ to read.
    const char c = line_[pos_];
    if (IsNameStart(c)) return ReadName(token);
    // A '.' starts a number only when a digit follows: ".5" is a number, while "a.b" gives a name,
    // a Dot and a name.
    if (IsDigit(c) || (c == '.' && pos_ + 1 < line_.size() && IsDigit(line_[pos_ + 1]))) return ReadNumber(token);
    if (c == '"') return ReadText(token);
    return ReadPunctuation(token);
  }

  std::optional<std::string> ReadName(Token& token) {
    const std::size_t start = pos_;
    while (pos_ < line_.size() && IsNameChar(line_[pos_])) ++pos_;
    // One '$' may end a name and belongs to it, so "t$x" reads as the two names "t$" and "x". It
    // is taken before the keyword lookup, which therefore sees it too.
    if (pos_ < line_.size() && line_[pos_] == '$') ++pos_;
    token.text = std::string(line_.substr(start, pos_ - start));
    token.kind = KeywordKind(token.text);
    return std::nullopt;
  }

  std::optional<std::string> ReadNumber(Token& token) {
    const std::size_t start = pos_;
    while (pos_ < line_.size() && IsDigit(line_[pos_])) ++pos_;
    if (pos_ < line_.size() && line_[pos_] == '.') {
      ++pos_;
      while (pos_ < line_.size() && IsDigit(line_[pos_])) ++pos_;
    }
    if (pos_ < line_.size() && (line_[pos_] == 'e' || line_[pos_] == 'E')) {
      // Looks ahead without moving pos_, so that "1e+" can be refused with the part read so far,
      // '1e+', in the message.
      std::size_t look = pos_ + 1;
      if (look < line_.size() && (line_[look] == '+' || line_[look] == '-')) ++look;
      if (look >= line_.size() || !IsDigit(line_[look])) {
        return "a number's exponent needs digits after '" + std::string(line_.substr(start, look - start)) + "'";
      }
      pos_ = look;
      while (pos_ < line_.size() && IsDigit(line_[pos_])) ++pos_;
    }
    // A number must not run into a name or a second point. "12abc" is refused at 'a', and "1.2.3"
    // at the second '.', after the number 1.2, instead of being split into several tokens.
    if (pos_ < line_.size() && (IsNameStart(line_[pos_]) || line_[pos_] == '.')) {
      return "unexpected " + ShowChar(line_[pos_]) + " after the number " +
             std::string(line_.substr(start, pos_ - start));
    }
    const std::string_view spelling = line_.substr(start, pos_ - start);
    double value = 0;
    // A number too small for a double is the nearest one (zero), not out of range.
    const auto [end, ec] = FromCharsNearest(spelling.data(), spelling.data() + spelling.size(), value);
    // The conversion must use the whole spelling and give a finite value, which "1e999" does not.
    // A sign is never part of the spelling: "-3" is a Minus token followed by the number 3.
    if (ec != std::errc() || end != spelling.data() + spelling.size() || !std::isfinite(value)) {
      return "the number " + std::string(spelling) + " is out of range";
    }
    token.kind = TokenKind::Number;
    token.text = std::string(spelling);
    token.number = value;
    return std::nullopt;
  }

  std::optional<std::string> ReadText(Token& token) {
    ++pos_;  // opening quote
    std::string content;
    while (true) {
      if (pos_ >= line_.size()) return std::string("text has no closing '\"'");
      const char c = line_[pos_++];
      if (c == '"') {
        // pos_ is already past the quote just read, so this looks at the character after it. Two
        // quotes in a row stand for one inside the text: "a""b" holds a"b, and "" alone is the
        // empty text.
        if (pos_ < line_.size() && line_[pos_] == '"') {
          content += '"';
          ++pos_;
          continue;
        }
        break;
      }
      if (c == '\0') return std::string("text holds the byte 0x00");
      if (content.size() == kLongestText) return "a text longer than " + std::to_string(kLongestText) + " bytes";
      content += c;
    }
    token.kind = TokenKind::Text;
    token.text = std::move(content);
    return std::nullopt;
  }

  std::optional<std::string> ReadPunctuation(Token& token) {
    const char c = line_[pos_];
    // The zero byte stands for "no next character"; it matches none of the second characters
    // tested below.
    const char next = pos_ + 1 < line_.size() ? line_[pos_ + 1] : '\0';
    auto one = [&](TokenKind kind) {
      token.kind = kind;
      token.text = std::string(1, c);
      pos_ += 1;
      return std::nullopt;
    };
    auto two = [&](TokenKind kind) {
      token.kind = kind;
      token.text = std::string(line_.substr(pos_, 2));
      pos_ += 2;
      return std::nullopt;
    };
    switch (c) {
      case ',': return one(TokenKind::Comma);
      case '(': return one(TokenKind::LeftParen);
      case ')': return one(TokenKind::RightParen);
      case '[': return one(TokenKind::LeftBracket);
      case ']': return one(TokenKind::RightBracket);
      case '.': return one(TokenKind::Dot);
      case '+': return one(TokenKind::Plus);
      case '-': return one(TokenKind::Minus);
      case '*': return one(TokenKind::Star);
      case '/': return one(TokenKind::Slash);
      case '=': return one(TokenKind::Equal);
      // The longer operators are tried first, otherwise "<=" would come out as Less and Equal.
      // With a blank between, "< =" does give those two tokens.
      case '<':
        if (next == '>') return two(TokenKind::NotEqual);
        if (next == '=') return two(TokenKind::LessEqual);
        return one(TokenKind::Less);
      case '>':
        if (next == '=') return two(TokenKind::GreaterEqual);
        return one(TokenKind::Greater);
      default: return "unexpected " + ShowChar(c);
    }
  }

  // Only a view, so the line must outlive the lexer; the tokens hold copies of their text and do
  // not depend on it.
  std::string_view line_;
  std::size_t pos_ = 0;
};

}  // namespace

// Each call starts afresh, so nothing carries over from one line to the next and a text must close
// on its own line.
std::variant<TokenLine, LexError> TokenizeLine(std::string_view line) { return LineLexer(line).Run(); }

TokenKind KeywordKind(std::string_view word) {
  for (const Keyword& keyword : kKeywords) {
    if (SameName(keyword.word, word)) return keyword.kind;
  }
  return TokenKind::Name;
}

// Gives an empty view for a kind outside the table, such as Name or Comma.
std::string_view KeywordSpelling(TokenKind keyword) {
  for (const Keyword& k : kKeywords) {
    if (k.kind == keyword) return k.word;
  }
  return {};
}

// Keywords and numbers appear as the macro spelled them, but a text's content is left out. End
// needs its own case because its text is empty and would show as ''.
std::string DescribeToken(const Token& token) {
  switch (token.kind) {
    case TokenKind::Name: return "'" + token.text + "'";
    case TokenKind::Number: return "the number " + token.text;
    case TokenKind::Text: return "a text";
    case TokenKind::End: return "the end of the line";
    default: return "'" + token.text + "'";
  }
}

}  // namespace host::macro
