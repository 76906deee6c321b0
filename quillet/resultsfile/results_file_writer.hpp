#pragma once
// Formats the keys of a results file straight into the file's text, in the
// file's fixed form and the number forms of the format: one line with the
// section's name in brackets, then one "KEY=VALUE" line per key, every line
// ending in CR LF, as the private-profile writer writes them. The "Header"
// section stands first in the file, with its keys in the order written
// (NumPeaks, known only at the end, joins it last); each "Peak" section is
// written whole, one after the other, after it. The first key that cannot
// be taken stops the writer: every later call is refused, so the command can
// stop and report it.
//
// Fault site "quillet.results-text" (argument: the key) makes a key fail as
// one does when the text cannot grow.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "resultsfile/text_buffer.hpp"

namespace quillet::resultsfile {

class ResultsFileWriter {
 public:
  // Makes room for `expectedBytes` of text at once (the text grows past
  // it if need be): a file's text is not copied as it grows. Throws
  // std::bad_alloc when not even that can be had.
  explicit ResultsFileWriter(std::size_t expectedBytes);

  // The n-th "Peak" section ("Peak %d"), or the "Header" section, made
  // current for the keys that follow.
  void BeginPeakSection(std::size_t n);
  void BeginHeader();

  // Each key is formatted straight into the file's text: its name, "=",
  // the value and the line end.
  bool Text(std::string_view key, std::string_view value);
  bool Empty(std::string_view key) { return Text(key, {}); }
  // "%.*lf" at `precision` digits after the point.
  bool Number(std::string_view key, double value, int precision);
  bool Count(std::string_view key, long long value);  // "%d" / "%u"
  // "MW%d" = "%s,%d:%d" of the molecular weight at precision 15 and the charges.
  bool MolecularWeight(std::size_t n, double molecularWeight, int lowCharge, int highCharge);
  // "Ion%d" = the ion mass at precision 2.
  bool Ion(std::size_t n, double ionMass);

  // Stops the writer for a failure that is not the text's: an item list
  // that could not be locked (`locator` names which one).
  void FailWithLocator(std::int32_t locator) {
    failed_ = true;
    if (locator_ == 0) locator_ = locator;
  }
  bool failed() const { return failed_; }
  // The locator of FailWithLocator; 0 when the writer did not stop so.
  std::int32_t locator() const { return locator_; }

  // The whole text of the file: the "Header" section, then the others.
  // Valid until the next key.
  std::string_view FileText();

 private:
  // Where the value of `key` goes, with room for `valueRoom` bytes and the
  // line end: the section's line (when it is the section's first key),
  // the key's name and "=" are written. Null when the key cannot be taken;
  // the writer is then stopped.
  char* BeginKey(std::string_view key, std::size_t valueRoom);
  // The key's value ends at `end`: the line end follows it.
  bool EndKey(char* end);
  // The same for a key named by a prefix and a number ("MW1", "Ion2").
  char* BeginNumberedKey(std::string_view prefix, std::size_t n, std::size_t valueRoom);

  // The header's keys are gathered apart and put in front of the other
  // sections at the end, in room kept free at the beginning of `text_`.
  TextBuffer header_;
  TextBuffer text_;
  TextBuffer* into_ = &text_;   // the current section's
  std::size_t section_ = 0;     // the current "Peak" section's number
  bool sectionStarted_ = true;  // its line is written (the header's is written at the end)
  bool failed_ = false;
  std::int32_t locator_ = 0;
};

// About how many bytes the file of these results takes: `results` result
// sections holding `mwItems` and `ions` items in all, and `lcPeaks` LC
// peaks at most. A little more than most files need; room that is kept
// but never written costs no memory.
std::size_t ExpectedFileBytes(std::size_t results, std::size_t mwItems, std::size_t ions, std::size_t lcPeaks);

}  // namespace quillet::resultsfile
