/*
 * Counts runs as they start and end and reports this to a stream, either as plain lines or as one
 * line redrawn in place. Draw leaves the cursor on the live line, without a line end, and sets
 * shown_. Clear wipes that line, so it has to come before other text is written.
 */
#include "batch/progress.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "platform/shown_text.hpp"

namespace quillet_host::batch {
namespace {

// The terminal's width, so that the live line never wraps (a wrapped line
// cannot be redrawn in place).
std::size_t TerminalWidth() {
  winsize size{};
  if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  // Without a terminal on standard error, or with a width reported as 0, 80 columns are assumed.
  return 80;
}

}  // namespace

Progress::Progress(std::size_t total, bool live, std::ostream& out)
    : total_(total), live_(live), out_(out), begin_(std::chrono::steady_clock::now()), drawn_(begin_) {}

std::string Progress::Clock(double seconds) {
  // Rounded before it is split, so 59.6 gives `1:00` and not `0:60`; 3725 gives `1:02:05`.
  const auto whole = static_cast<long long>(std::llround(std::max(0.0, seconds)));
  char text[32];
  if (whole >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  }
  return text;
}

void Progress::Started() {
  ++running_;
  if (live_) Draw();
}

void Progress::SetRunning(std::size_t running) {
  if (running == running_) return;
  running_ = running;
  if (live_) Draw();
}

void Progress::Finished(const BatchRun& run, const RunOutcome& outcome) {
  ++done_;
  // The count is unsigned, so a finish that comes while it is already 0, as after SetRunning(0),
  // must not lower it.
  if (running_ > 0) --running_;
  if (!outcome.succeeded()) ++failed_;
  const std::string name = platform::ShownText(run.given);
  if (!live_) {
    out_ << '[' << done_ << '/' << total_ << "] " << name << ": ";
    if (outcome.succeeded()) {
      out_ << "done, " << SecondsText(outcome.seconds) + " s" << '\n';
    } else {
      out_ << "failed (" << outcome.StatusText() << "), " << SecondsText(outcome.seconds) + " s";
      if (!outcome.firstError.empty()) out_ << ": " << platform::ShownText(outcome.firstError);
      out_ << '\n';
    }
    out_.flush();
    return;
  }
  if (!outcome.succeeded()) {
    // The failure takes the live line's place and stays; Draw then puts a new live line below it.
    Clear();
    out_ << name << ": failed (" << outcome.StatusText() << ")";
    if (!outcome.firstError.empty()) out_ << ": " << platform::ShownText(outcome.firstError);
    out_ << '\n';
  }
  Draw();
}

void Progress::Tick() {
  if (!live_) return;
  if (std::chrono::steady_clock::now() - drawn_ >= std::chrono::seconds(1)) Draw();
}

void Progress::Note(const std::string& line) {
  Clear();
  out_ << line << '\n';
  if (live_) Draw();
  out_.flush();
}

void Progress::End() {
  Clear();
  out_.flush();
}

void Progress::Clear() {
  if (!shown_) return;
  out_ << "\r\033[K";
  shown_ = false;
}

void Progress::Draw() {
  const auto now = std::chrono::steady_clock::now();
  drawn_ = now;
  const double elapsed = std::chrono::duration<double>(now - begin_).count();
  std::string line = std::to_string(done_) + " of " + std::to_string(total_) + " done, " + std::to_string(failed_) +
                     " failed, " + std::to_string(running_) + " running, " + Clock(elapsed) + " elapsed, ";
  // The runs left at the pace of those done so far.
  if (done_ == 0) {
    line += "time left not known yet";
  } else {
    // With 3 of 10 done after 60 s, 60 / 3 * 7 is 140 s, shown as `2:20`.
    line += "about " + Clock(elapsed / static_cast<double>(done_) * static_cast<double>(total_ - done_)) + " left";
  }
  const std::size_t width = TerminalWidth();
  // One column stays free: at 80 columns, 79 characters remain. The line is plain ASCII, so
  // cutting by bytes is cutting by places.
  if (line.size() >= width) line.resize(width - 1);
  out_ << "\r\033[K" << line;
  out_.flush();
  shown_ = true;
}

}  // namespace quillet_host::batch
