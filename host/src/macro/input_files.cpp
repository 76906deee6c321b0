/*
 * Reads text files line by line through a buffer kept for each open handle. ReadLine and AtEnd
 * look the handle up and call Fill when the bytes from `taken` on do not settle the answer.
 * Failures come back as a false or empty result with the reason in `error`, and a failed read
 * keeps the bytes not yet taken.
 */
#include "macro/input_files.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <variant>

#include "files/macro_file_paths.hpp"
#include "host/macro/run_macro.hpp"

namespace host::macro {
namespace {
// The file is read in pieces of this size.
constexpr std::size_t kPieceBytes = 64 * 1024;
}  // namespace

std::string InputNotOpen(int handle) { return "input " + std::to_string(handle) + " is not open"; }

bool InputFiles::Open(int handle, const std::string& path, const std::string& shown, std::string& error) {
  if (open_.size() >= kMostOpenInputs) {
    error = "more than " + std::to_string(kMostOpenInputs) + " input files would be open at once; close one first";
    return false;
  }
  auto opened = files::OpenRegularFile(path);
  if (auto* failure = std::get_if<files::ReadFailure>(&opened)) {
    error = shown + ": " + files::DescribeNamedReadFailure(shown, path, files::NameRule::MacroFolder, *failure);
    return false;
  }
  open_.push_back(Input{handle, shown, std::move(std::get<files::OpenedFile>(opened)), {}, 0, false, 0});
  return true;
}

// The pointer leads into open_, so it holds only until Open or Close changes that vector.
InputFiles::Input* InputFiles::Find(int handle, std::string& error) {
  const auto it = std::find_if(open_.begin(), open_.end(), [&](const Input& i) { return i.handle == handle; });
  if (it != open_.end()) return &*it;
  error = InputNotOpen(handle);
  return nullptr;
}

bool InputFiles::Fill(Input& input, std::string& error) {
  // What was taken goes first, so the buffer holds at most a line and a piece.
  input.buffer.erase(0, input.taken);
  input.taken = 0;
  const std::size_t had = input.buffer.size();
  input.buffer.resize(had + kPieceBytes);
  const long long read = files::ReadFully(input.file.fd(), input.buffer.data() + had, kPieceBytes);
  if (read < 0) {
    // Saved first, since the calls that follow may change errno.
    const int cause = errno;
    input.buffer.resize(had);
    error = "cannot read " + input.shown + ": " + std::strerror(cause);
    return false;
  }
  input.buffer.resize(had + static_cast<std::size_t>(read));
  // Only a read of zero bytes marks the end; a short last piece needs one more Fill to show it.
  if (read == 0) input.ended = true;
  return true;
}

bool InputFiles::ReadLine(int handle, std::string& line, std::string& error) {
  Input* input = Find(handle, error);
  if (input == nullptr) return false;
  std::size_t searched = input->taken;
  while (true) {
    const std::size_t end = input->buffer.find('\n', searched);
    // With the file ended, the bytes left over form the last line: "a\nb" gives "a", then "b", and
    // a third call is refused because nothing remains.
    const bool last = end == std::string::npos && input->ended;
    if (end != std::string::npos || last) {
      const std::size_t stop = end == std::string::npos ? input->buffer.size() : end;
      if (last && stop == input->taken) {
        error =
            input->shown + " has no line after line " + std::to_string(input->lines) + " (EOF tells when none is left)";
        return false;
      }
      std::size_t length = stop - input->taken;
      // The CR goes before the length check, so a line of exactly kLongestText bytes may still end
      // in CR LF; the extra byte allowed below is for that CR.
      if (length > 0 && input->buffer[stop - 1] == '\r') --length;
      if (length > kLongestText) break;
      line.assign(input->buffer, input->taken, length);
      input->taken = end == std::string::npos ? stop : end + 1;
      ++input->lines;
      return true;
    }
    // No line end yet: a line longer than any text is refused before it
    // is held whole.
    if (input->buffer.size() - input->taken > kLongestText + 1) break;
    // Fill moves the untaken bytes to the front, so the search resumes at their count: with 10 of
    // 25 bytes taken, at 15.
    searched = input->buffer.size() - input->taken;
    if (!Fill(*input, error)) return false;
  }
  // Nothing was taken, so another call meets the same line again.
  error = "line " + std::to_string(input->lines + 1) + " of " + input->shown + " is longer than " +
          std::to_string(kLongestText) + " bytes";
  return false;
}

std::optional<bool> InputFiles::AtEnd(int handle, std::string& error) {
  Input* input = Find(handle, error);
  if (input == nullptr) return std::nullopt;
  // May read ahead to learn whether anything follows; those bytes stay buffered for ReadLine.
  while (input->taken == input->buffer.size() && !input->ended) {
    if (!Fill(*input, error)) return std::nullopt;
  }
  return input->taken == input->buffer.size();
}

bool InputFiles::Close(int handle, std::string& error) {
  if (Find(handle, error) == nullptr) return false;
  std::erase_if(open_, [&](const Input& i) { return i.handle == handle; });
  return true;
}

}  // namespace host::macro
