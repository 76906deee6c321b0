#pragma once
// Reading a dialog script: lines of words, texts in double quotes (with \\"
// and \\\\ inside), "#" to the end of the line a comment. Each line is checked
// against the verbs and their arguments when it is read.
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog_front_ends.hpp"

namespace platform::script {

// The lines that hold something; nothing when one does not read, with
// "LINE: why" in `error`.
std::optional<std::vector<ScriptLine>> ReadScript(const std::string& text, std::string* error);

// The control a word names: a number, or OK (1) and Cancel (2).
std::optional<int> ControlId(const std::string& word);
// The button a word names (OK, Cancel, Yes, No, Abort, Retry, Ignore).
std::optional<int> ButtonId(const std::string& word);

}  // namespace platform::script
