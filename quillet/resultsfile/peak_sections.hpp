#pragma once
// The merge of a chromatogram's results with the peaks of an LC
// chromatogram into the "Peak" sections of a results file.
#include <cstddef>
#include <vector>

#include "results/result_records.hpp"
#include "results/result_store.hpp"
#include "resultsfile/peak_values.hpp"
#include "resultsfile/results_file_writer.hpp"

namespace quillet::resultsfile {

struct MergeInputs {
  // The store's walk (ascending retention time), copied out of it. (Not a
  // span: its range helpers would be unique symbols that keep the plug-in
  // from being unloaded.)
  const std::vector<RetResult>& results;
  const RetResultStore& store;  // the older host reads its results from it by position
  const PeakList& ms;           // its peak i gives the i-th result's "MSArea"
  const PeakList& comparison;   // its peak times are matched with the results
  const PeakList& reportedLc;   // its peak with the same number is written
  double tolerance;             // >= 0: window in minutes; < 0: -tolerance x retention time
};

// Writes "Peak 1", "Peak 2", ... : one section per result and one per LC
// peak that no result claimed, in time order. Gives the number of sections
// begun; stops at the first key the writer could not write, and at an item
// list that cannot be locked (the writer is then stopped with the list's
// locator: a count key without its items would contradict them).
std::size_t WritePeakSections(ResultsFileWriter& writer, const MergeInputs& in);

}  // namespace quillet::resultsfile
