#pragma once
// The line of a run's error output that says why it failed: the first
// error diagnostic ("m.mac:3: error 11001: ...", "m.mac:2: syntax error:
// ...", "quillet-host: the plug-in did not start: error ..."), or, where
// there is none, the last line it wrote ("m.mac: cannot read the macro:
// no such file", "m.mac:7: interrupted (SIGTERM)"). Read as the output
// comes, holding only those two lines.
#include <string>
#include <string_view>

namespace quillet_host::batch {

class ErrorLines {
 public:
  void Add(std::string_view bytes);
  // The first error line, else the last line; "" when nothing was written.
  std::string Chosen() const;

 private:
  void EndLine();

  std::string line_;  // the line being read, cut at kLongestLine
  std::string firstError_;
  std::string lastLine_;
};

}  // namespace quillet_host::batch
