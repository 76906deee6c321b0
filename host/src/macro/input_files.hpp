#pragma once
// The text files a macro reads line by line (OPENIN, READLINE, EOF,
// CLOSEIN): a sample list, a run list. Only a regular file is opened (a
// folder, a device, a pipe or a FIFO is refused, without waiting for a
// writer), as for every file a macro reads. A line ends at LF, and a CR
// before it (or at the end of the file) is no part of it; a last line
// without a line end is a line all the same. A line is at most as long as
// a text the macro holds, so a file without line ends cannot take all
// memory.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/opened_file.hpp"

namespace host::macro {

inline constexpr std::size_t kMostOpenInputs = 16;

class InputFiles {
 public:
  // Opens the file at `path` (named `shown` in messages) as input `handle`:
  // true, or false with the reason in `error`.
  bool Open(int handle, const std::string& path, const std::string& shown, std::string& error);
  // The next line into `line`: true, or false with the reason in `error`
  // (also when there is none left).
  bool ReadLine(int handle, std::string& line, std::string& error);
  // Whether no line is left; nothing, with the reason in `error`, when the
  // handle is not open or the file cannot be read.
  std::optional<bool> AtEnd(int handle, std::string& error);
  // Closes the file; false when the handle is not open.
  bool Close(int handle, std::string& error);
  void CloseAll() { open_.clear(); }

 private:
  struct Input {
    int handle;
    std::string shown;
    files::OpenedFile file;
    std::string buffer;     // read, not yet taken
    std::size_t taken = 0;  // bytes of `buffer` taken as lines
    bool ended = false;     // the file has been read to its end
    std::uintmax_t lines = 0;
  };

  Input* Find(int handle, std::string& error);
  // Reads more of the file into the buffer: false, with the reason, when
  // the read fails; at the end of the file it sets `ended`.
  bool Fill(Input& input, std::string& error);

  std::vector<Input> open_;
};

// "input 3 is not open"
std::string InputNotOpen(int handle);

}  // namespace host::macro
