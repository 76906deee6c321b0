#pragma once
// Reading a dialog script: lines of words, texts in double quotes (with \\"
// and \\\\ inside), "#" to the end of the line a comment. Each line is checked
// against the verbs and their arguments when it is read.
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog_front_ends.hpp"

namespace platform::script {

// No line of a script may be longer than this (a line is one action).
inline constexpr std::size_t kLongestLine = std::size_t{1} << 20;  // 1 MiB

// The lines that hold something; nothing when one does not read, with
// "LINE: why" in `error`.
std::optional<std::vector<ScriptLine>> ReadScript(const std::string& text, std::string* error);

// The text of the script file `path`; nothing, with why in `error` ("no
// such file", "is not a regular file (...)", "LINE: the line is longer than
// 1 MiB", ...), when it is not one to read. Only a regular file is read,
// opened without waiting (a FIFO is refused at once), and the reading stops
// at the first line over the limit, so no more than that is held for it.
std::optional<std::string> ReadScriptFile(const std::string& path, std::string* error);

// The control a word names: a number, or OK (1) and Cancel (2).
std::optional<int> ControlId(const std::string& word);
// The button a word names (OK, Cancel, Yes, No, Abort, Retry, Ignore).
std::optional<int> ButtonId(const std::string& word);

}  // namespace platform::script
