/*
 * Finds or frees a slot by source and file identity, using a call counter as the clock for
 * recency.
 */
#include "runs/run_memory.hpp"

#include <algorithm>

namespace host::runs {

std::shared_ptr<void>& RunMemory::Slot(std::string_view source, const FileIdentity& file) {
  ++uses_;
  for (Kept& k : kept_) {
    if (k.facts && k.source == source && k.file == file) {
      k.lastUsed = uses_;
      return k.facts;
    }
  }
  // An empty place, else the least recently used one.
  Kept& place = *std::min_element(kept_.begin(), kept_.end(), [](const Kept& a, const Kept& b) {
    // An empty place ranks 0 and a filled one at least 1, so nothing kept is dropped while a place
    // is empty.
    return (a.facts ? a.lastUsed + 1 : 0) < (b.facts ? b.lastUsed + 1 : 0);
  });
  place.source = source;
  place.file = file;
  place.facts.reset();
  place.lastUsed = uses_;
  return place.facts;
}

bool RunMemory::FirstTold(const FileIdentity& file, const std::string& note) {
  return told_.emplace(file, note).second;
}

}  // namespace host::runs
