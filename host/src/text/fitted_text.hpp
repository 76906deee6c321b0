#pragma once
// Texts fitted to a width as a font measures them: one line shortened with
// an ellipsis, or a paragraph wrapped into lines. Whole characters only: a
// UTF-8 sequence is never split.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The width of a text in the font it is drawn in.
using TextMeasure = std::function<int(const std::string& text)>;

// `text` as it is when it fits `width`, else its longest beginning that
// fits with "…" after it (trailing spaces dropped before it).
std::string FitWithEllipsis(const std::string& text, int width, const TextMeasure& measure);

// `text` in lines no wider than `width`. A line end ("\n", "\r\n") starts a
// new line; a line breaks at spaces, which it drops there, and beside any
// CJK character (those texts have no spaces between their words); a word
// wider than the whole line is broken between its characters. An empty
// text, or an empty line of it, is one empty line.
std::vector<std::string> WrapToWidth(std::string_view text, int width, const TextMeasure& measure);

}  // namespace host
