#include "text/fitted_text.hpp"

#include <cstdint>

namespace host {

namespace {

const std::string kEllipsis = "\u2026";

// Where each character of `text` begins.
std::vector<std::size_t> CharacterStarts(std::string_view text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  return starts;
}

// The most characters, from 0 to `count`, for which `fits` holds, where it
// holds for 0 and, once it fails, fails for every larger count. Found by
// halving, so a long text costs few measurements.
template <typename Fits>
std::size_t MostThatFit(std::size_t count, const Fits& fits) {
  std::size_t fitting = 0, tooMany = count + 1;
  while (tooMany - fitting > 1) {
    const std::size_t middle = fitting + (tooMany - fitting) / 2;
    if (fits(middle))
      fitting = middle;
    else
      tooMany = middle;
  }
  return fitting;
}

// The code point that begins at text[i] (the byte itself for a stray one).
std::uint32_t CodePointAt(std::string_view text, std::size_t i, std::size_t* length) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  if (i + static_cast<std::size_t>(extra) >= text.size()) extra = 0;  // cut short: a byte alone
  std::uint32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (byte(i + static_cast<std::size_t>(k)) & 0x3F);
  *length = 1 + static_cast<std::size_t>(extra);
  return cp;
}

// Ideographs, kana, Hangul, and their punctuation and full-width forms:
// a line may break before or after any of them.
bool BreaksAround(std::uint32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

// The pieces a line is made of: runs of spaces, words, single CJK characters.
struct Piece {
  std::string_view text;
  bool space;
};

std::vector<Piece> PiecesOf(std::string_view line) {
  std::vector<Piece> pieces;
  std::size_t i = 0;
  while (i < line.size()) {
    const std::size_t start = i;
    std::size_t length = 0;
    if (line[i] == ' ') {
      while (i < line.size() && line[i] == ' ') ++i;
      pieces.push_back({line.substr(start, i - start), true});
      continue;
    }
    if (BreaksAround(CodePointAt(line, i, &length))) {
      pieces.push_back({line.substr(start, length), false});
      i += length;
      continue;
    }
    while (i < line.size() && line[i] != ' ' && !BreaksAround(CodePointAt(line, i, &length))) i += length;
    pieces.push_back({line.substr(start, i - start), false});
  }
  return pieces;
}

// Wraps one line (no line ends in it) into `lines`.
void WrapLine(std::string_view line, int width, const TextMeasure& measure, std::vector<std::string>& lines) {
  const std::size_t first = lines.size();
  std::string current;  // the line so far: its indent, then whole words
  std::string spaces;   // after its last word
  bool hasWord = false;
  for (const Piece& piece : PiecesOf(line)) {
    if (piece.space) {
      // The first line keeps its indent; where a line breaks, spaces go.
      if (hasWord) {
        spaces += piece.text;
      } else if (lines.size() == first) {
        current += piece.text;
      }
      continue;
    }
    std::string word(piece.text);
    if (hasWord && measure(current + spaces + word) > width) {
      lines.push_back(current);
      current.clear();
      hasWord = false;
    }
    if (hasWord) current += spaces;
    spaces.clear();
    // A word wider than a line of its own is broken between its
    // characters, at least one character a line however narrow the width.
    while (measure(current + word) > width) {
      const std::vector<std::size_t> starts = CharacterStarts(word);
      auto prefix = [&](std::size_t n) { return word.substr(0, n < starts.size() ? starts[n] : word.size()); };
      const std::size_t fit =
          MostThatFit(starts.size(), [&](std::size_t n) { return measure(current + prefix(n)) <= width; });
      const std::string head = prefix(fit == 0 ? 1 : fit);
      lines.push_back(current + head);
      current.clear();
      word.erase(0, head.size());
    }
    current += word;
    hasWord = hasWord || !word.empty();
  }
  if (hasWord || lines.size() == first) lines.push_back(current);
}

}  // namespace

std::string FitWithEllipsis(const std::string& text, int width, const TextMeasure& measure) {
  if (measure(text) <= width) return text;
  const std::vector<std::size_t> starts = CharacterStarts(text);
  auto beginning = [&](std::size_t characters) {
    std::string kept = text.substr(0, characters < starts.size() ? starts[characters] : text.size());
    while (!kept.empty() && kept.back() == ' ') kept.pop_back();
    return kept + kEllipsis;
  };
  // Fewer characters than the whole text (which did not fit).
  const std::size_t most = starts.empty() ? 0 : starts.size() - 1;
  return beginning(MostThatFit(most, [&](std::size_t n) { return measure(beginning(n)) <= width; }));
}

std::vector<std::string> WrapToWidth(std::string_view text, int width, const TextMeasure& measure) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string> wrapped;
    WrapLine(line, width, measure, wrapped);
    lines.insert(lines.end(), wrapped.begin(), wrapped.end());
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace host
