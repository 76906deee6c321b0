#pragma once
// The step every item command starts with: the result stored at a retention
// time on a chromatogram, as a copy to read or change.
#include "hostapi/objects.hpp"
#include "hostapi/server.hpp"
#include "hostapi/status.hpp"
#include "results/result_records.hpp"
#include "results/result_store.hpp"

namespace quillet {

struct FoundResult {
  RetResultStore* store = nullptr;
  RetResult copy;
};

// 0 and the result, or message 11012 when the chromatogram has no label, its
// label no store, or its store no result at that time.
hostapi::Status FindResult(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS* chromatogram, double retentionTime,
                           FoundResult& found);

}  // namespace quillet
