#include "dialogs/script_reader.hpp"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <sstream>

#include "platform/dialog_calls.hpp"

namespace platform::script {
namespace {

// Splits one line; an error text when a quote is not closed.
std::optional<std::string> SplitWords(const std::string& line, std::vector<ScriptWord>& words) {
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    // The carriage return counts as a blank, so texts with CRLF line ends read the same.
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // A comment starts only where a word could: "a#b" is one word, and a # in quotes is text.
    if (c == '#') break;
    if (c == '"') {
      std::string text;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        // A backslash is dropped only before a quote or another backslash, so the one in "C:\dir"
        // stays.
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
          text += line[i + 1];
          i += 2;
        } else if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        } else {
          text += line[i++];
        }
      }
      if (!closed) return std::string("a text in quotes is not closed");
      // Kept even when empty, so that "" can stand for an empty text.
      words.push_back(ScriptWord{std::move(text), true});
      continue;
    }
    std::size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
    words.push_back(ScriptWord{line.substr(i, end - i), false});
    i = end;
  }
  return std::nullopt;
}

// A quoted word never matches a keyword; this keeps a file named "Cancel" apart from the bare word
// that cancels.
bool Is(const ScriptWord& word, const char* name) { return !word.quoted && strcasecmp(word.text.c_str(), name) == 0; }

// Why the words do not make a line; nothing when they do.
std::optional<std::string> CheckLine(const std::vector<ScriptWord>& w) {
  // There must be at least one word here; ReadScript skips lines without any.
  const std::string verb = w[0].text;
  const auto count = [&](std::size_t n, const char* form) -> std::optional<std::string> {
    if (w.size() != n) return std::string("expected ") + form;
    return std::nullopt;
  };
  const auto control = [&](std::size_t at) -> std::optional<std::string> {
    if (!ControlId(w[at].text)) return "'" + w[at].text + "' names no control (a number, OK or Cancel)";
    return std::nullopt;
  };
  if (Is(w[0], "dialog")) {
    if (auto e = count(2, "dialog NUMBER")) return e;
    unsigned id = 0;
    const char* s = w[1].text.c_str();
    auto r = std::from_chars(s, s + w[1].text.size(), id);
    // from_chars stops at the first character that is no digit, so "12x" gives 12 with r.ptr at
    // the x, and only a full read counts. A minus sign or a number too large sets r.ec.
    if (r.ec != std::errc() || r.ptr != s + w[1].text.size()) return "'" + w[1].text + "' is not a dialog number";
    return std::nullopt;
  }
  if (Is(w[0], "click") || Is(w[0], "press") || Is(w[0], "focus")) {
    if (auto e = count(2, (verb + " CONTROL").c_str())) return e;
    return control(1);
  }
  if (Is(w[0], "type") || Is(w[0], "append")) {
    if (auto e = count(3, (verb + " CONTROL \"TEXT\"").c_str())) return e;
    return control(1);
  }
  if (Is(w[0], "enter")) return count(1, "enter");
  if (Is(w[0], "escape")) return count(1, "escape");
  if (Is(w[0], "message")) {
    if (auto e = count(2, "message BUTTON")) return e;
    if (!ButtonId(w[1].text)) return "'" + w[1].text + "' is no message-box button (OK, Cancel, Yes, No, Abort, Retry, Ignore)";
    return std::nullopt;
  }
  if (Is(w[0], "file")) return count(2, "file \"PATH\" or file Cancel");
  if (Is(w[0], "picture")) return count(2, "picture \"FILE.png\"");
  if (Is(w[0], "expect")) {
    // The second word is read next, before the check it names can count the rest.
    if (w.size() < 2) return std::string("expected expect WHAT ...");
    const ScriptWord& what = w[1];
    if (Is(what, "text") || Is(what, "selected")) {
      if (auto e = count(4, ("expect " + what.text + " CONTROL \"TEXT\"").c_str())) return e;
      return control(2);
    }
    if (Is(what, "checked") || Is(what, "unchecked") || Is(what, "enabled") || Is(what, "disabled") ||
        Is(what, "focus")) {
      if (auto e = count(3, ("expect " + what.text + " CONTROL").c_str())) return e;
      return control(2);
    }
    if (Is(what, "message")) return count(4, "expect message \"CAPTION\" \"TEXT\"");
    return "unknown check '" + what.text + "' (text, selected, checked, unchecked, enabled, disabled, focus, message)";
  }
  return "unknown action '" + verb + "' (dialog, click, press, enter, escape, type, append, focus, message, file, expect, picture)";
}

std::string TooLong(int line) { return std::to_string(line) + ": the line is longer than 1 MiB"; }

// Closes the descriptor on every way out.
struct OpenFile {
  int fd;
  ~OpenFile() {
    if (fd >= 0) ::close(fd);
  }
};

// Why the file open as `fd` is not one to read; empty when it is.
std::string NotAScript(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::string("cannot be read: ") + std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return "is a folder, not a file";
  if (!S_ISREG(st.st_mode)) return "is not a regular file (a device, a pipe or a FIFO is not read)";
  return {};
}

}  // namespace

std::optional<std::string> ReadScriptFile(const std::string& path, std::string* error) {
  const OpenFile file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  std::string why;
  if (file.fd < 0) {
    why = errno == ENOENT || errno == ENOTDIR ? "no such file" : std::string("cannot be read: ") + std::strerror(errno);
  } else {
    why = NotAScript(file.fd);
  }
  std::string text;
  int line = 1;
  std::size_t lineStart = 0;
  char buffer[1 << 16];
  while (why.empty()) {
    const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) why = std::string("cannot be read: ") + std::strerror(errno);
    if (got <= 0) break;
    for (ssize_t i = 0; i < got; ++i) {
      if (buffer[i] != '\n') continue;
      ++line;
      lineStart = text.size() + static_cast<std::size_t>(i) + 1;
    }
    text.append(buffer, static_cast<std::size_t>(got));
    if (text.size() - lineStart > kLongestLine + 1) why = TooLong(line);  // + 1: a CR before the line's end
  }
  if (why.empty()) return text;
  if (error != nullptr) *error = why;
  return std::nullopt;
}

std::optional<int> ControlId(const std::string& word) {
  if (strcasecmp(word.c_str(), "OK") == 0) return IDOK;
  if (strcasecmp(word.c_str(), "Cancel") == 0) return IDCANCEL;
  int id = 0;
  const char* s = word.c_str();
  auto r = std::from_chars(s, s + word.size(), id);
  // Negative numbers are refused, so -1 is never the id of a named control.
  if (r.ec != std::errc() || r.ptr != s + word.size() || id < 0) return std::nullopt;
  return id;
}

std::optional<int> ButtonId(const std::string& word) {
  for (int button : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO}) {
    // The words are compared with ButtonName, so a button added to this list needs its name there
    // too.
    if (strcasecmp(word.c_str(), ButtonName(button)) == 0) return button;
  }
  return std::nullopt;
}

std::optional<std::vector<ScriptLine>> ReadScript(const std::string& text, std::string* error) {
  std::vector<ScriptLine> lines;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.size() > kLongestLine + 1) {  // + 1: a CR before the line's end
      if (error != nullptr) *error = TooLong(number);
      return std::nullopt;
    }
    ScriptLine parsed{number, {}};
    std::optional<std::string> why = SplitWords(line, parsed.words);
    if (!why && parsed.words.empty()) continue;
    if (!why) why = CheckLine(parsed.words);
    if (why) {
      if (error != nullptr) *error = std::to_string(number) + ": " + *why;
      return std::nullopt;
    }
    lines.push_back(std::move(parsed));
  }
  return lines;
}

}  // namespace platform::script
