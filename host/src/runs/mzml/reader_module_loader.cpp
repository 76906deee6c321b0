/*
 * Keeps the opened module table in a function-local static; a failed open leaves it null, so the
 * next call tries again, and `why` is written only on failure.
 */
#include "runs/mzml/reader_module_loader.hpp"

#include "host/module_anchor.hpp"
#include "platform/module_opening.hpp"

namespace host::runs::mzml {

const ReaderModule* Reader(std::string& why) {
  static const ReaderModule* opened = nullptr;
  if (opened != nullptr) return opened;
  std::string reason;
  opened =
      platform::OpenModuleTable<const ReaderModule>(kReaderModuleFile, kReaderModuleEntry, HostModuleAnchor(), &reason);
  if (opened == nullptr) why = "the mzML reader cannot be opened: " + reason;
  return opened;
}

}  // namespace host::runs::mzml
