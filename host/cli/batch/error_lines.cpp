#include "batch/error_lines.hpp"

namespace quillet_host::batch {
namespace {

// Longer lines are cut: a summary shows a line, not a data dump.
constexpr std::size_t kLongestLine = 1000;

bool IsErrorLine(std::string_view line) {
  for (std::size_t at = line.find(": error"); at != std::string_view::npos; at = line.find(": error", at + 1)) {
    const std::size_t after = at + 7;
    if (after == line.size() || line[after] == ' ' || line[after] == ':') return true;
  }
  return line.find(": syntax error:") != std::string_view::npos;
}

}  // namespace

void ErrorLines::Add(std::string_view bytes) {
  for (const char c : bytes) {
    if (c == '\n') {
      EndLine();
    } else if (line_.size() < kLongestLine) {
      line_ += c;
    }
  }
}

void ErrorLines::EndLine() {
  if (!line_.empty() && line_.back() == '\r') line_.pop_back();
  if (!line_.empty()) {
    if (firstError_.empty() && IsErrorLine(line_)) firstError_ = line_;
    lastLine_ = line_;
  }
  line_.clear();
}

std::string ErrorLines::Chosen() const {
  if (!firstError_.empty()) return firstError_;
  // A last line without its line end is the last line all the same.
  return line_.empty() ? lastLine_ : line_;
}

}  // namespace quillet_host::batch
