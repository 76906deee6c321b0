/*
 * Walks from chromatogram to label to store to key, and reports one message wherever that path
 * ends early.
 */
#include "results/result_lookup.hpp"

#include "results/chromatogram_label.hpp"
#include "results/result_key.hpp"
#include "server/instance_data.hpp"
#include "server/messages.hpp"

namespace quillet {

hostapi::Status FindResult(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS* chromatogram, double retentionTime,
                           FoundResult& found) {
  const ChromatogramLabel* label = FindChromatogramLabel(client, chromatogram);
  if (label != nullptr && label->store != nullptr) {
    if (auto stored = label->store->Find(MakeResultKey(retentionTime))) {
      found.store = label->store;
      // The copy holds the same block handles as the stored record, so its lists are shared, not
      // duplicated.
      found.copy = *stored;
      return hostapi::kOk;
    }
  }
  return Report(ProcessorOf(client), msg::kMustAddResultFirst);
}

}  // namespace quillet
