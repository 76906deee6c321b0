#pragma once
// The mzML reader's module (reader_module.hpp), opened the first time a run
// is read and kept to the end of the process (platform/module_opening.hpp).
#include <string>

#include "runs/mzml/reader_module.hpp"

namespace host::runs::mzml {

// The module, opened now if it is not yet (and tried again after a failure,
// which may have been memory that was short then); null with `why` set to
// the reason, which is then the read's refusal.
const ReaderModule* Reader(std::string& why);

}  // namespace host::runs::mzml
