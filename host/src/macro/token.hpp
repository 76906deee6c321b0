#pragma once
// The words of one macro line.
#include <string>
#include <string_view>
#include <vector>

namespace host::macro {

enum class TokenKind {
  Name,    // letters, digits and '_', optionally ending in '$'; kept as written; no keyword
  Number,  // a numeric literal; its value in `number`
  Text,    // a quoted text; its content (quotes removed, "" made ") in `text`
  Comma,
  LeftParen,
  RightParen,
  LeftBracket,
  RightBracket,
  Dot,
  Plus,
  Minus,
  Star,
  Slash,
  Equal,
  NotEqual,
  Less,
  LessEqual,
  Greater,
  GreaterEqual,
  End,  // end of the line (or a comment)
  // The language's own words, whatever their case; `text` keeps the spelling.
  Print,
  If,
  Then,
  Else,
  EndIf,
  For,
  To,
  Step,
  Next,
  And,
  Or,
  Not,
  Mod,
  ElseIf,
  While,
  EndWhile,
  Exit,
  Sub,
  EndSub,
  Call,
  Return,
  OpenOut,
  WriteLine,
  WriteCsv,
  CloseOut,
  Try,
  Catch,
  EndTry,
  Function,
  EndFunction,
  Sort,
  OpenIn,
  ReadLine,
  CloseIn,
  Include,
};

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;  // the name or the text's content; the spelling otherwise
  double number = 0;
};

using TokenLine = std::vector<Token>;  // always ends with an End token

// How a token is named in "expected ..., found ..." messages.
std::string DescribeToken(const Token& token);

// The keyword a word spells, or Name for any other word.
TokenKind KeywordKind(std::string_view word);
// How a keyword is spelt, in upper case ("ENDIF"); the language's one
// spelling of each of its words, for the parser's messages too.
std::string_view KeywordSpelling(TokenKind keyword);

}  // namespace host::macro
