#pragma once
// Where the lines of a program come from. Every line read, of the macro and
// of the files it INCLUDEs, has a number of its own in the program, in the
// order the lines were read: a statement's `line` is that number, and
// messages name the file and the file's own line.
#include <algorithm>
#include <string>
#include <vector>

namespace host::macro {

class SourceLines {
 public:
  struct Place {
    int file = 0;  // by number: 0 is the macro itself
    int line = 0;  // the file's own line
  };

  // A file read into the program, named `shown` in messages; its number.
  int AddFile(std::string shown) {
    files_.push_back(std::move(shown));
    return static_cast<int>(files_.size()) - 1;
  }
  // From program line `programLine` on, the lines are file `file`'s from its
  // line `fileLine` on.
  void Continue(int programLine, int file, int fileLine) { runs_.push_back(Run{programLine, file, fileLine}); }

  Place Locate(int programLine) const {
    const auto after = std::upper_bound(runs_.begin(), runs_.end(), programLine,
                                        [](int line, const Run& run) { return line < run.programLine; });
    if (after == runs_.begin()) return Place{0, programLine};
    const Run& run = *(after - 1);
    return Place{run.file, run.fileLine + (programLine - run.programLine)};
  }
  const std::string& FileName(int file) const { return files_[static_cast<std::size_t>(file)]; }
  // How the statement on program line `programLine` names the line `other`:
  // "line 12", or "line 12 of lib.mac" in another file.
  std::string LineName(int other, int programLine) const {
    const Place there = Locate(other);
    const std::string line = "line " + std::to_string(there.line);
    return there.file == Locate(programLine).file ? line : line + " of " + FileName(there.file);
  }

 private:
  struct Run {
    int programLine;
    int file;
    int fileLine;
  };
  std::vector<std::string> files_;
  std::vector<Run> runs_;  // by programLine
};

}  // namespace host::macro
