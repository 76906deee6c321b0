// The operator entry of the object type "GCLAB": the host destroys, names,
// copies and draws a chromatogram's label through it.
#include <string>

#include "hostapi/label_draw.hpp"
#include "hostapi/operators.hpp"
#include "platform/module.hpp"
#include "platform/ole_strings.hpp"
#include "results/chromatogram_label.hpp"
#include "results/label_drawing.hpp"
#include "results/store_copy.hpp"
#include "server/entry_guard.hpp"
#include "server/handlers.hpp"
#include "server/instance_data.hpp"
#include "server/messages.hpp"

namespace quillet {
namespace {

// Text 11078 from our own string table, whole: the buffer grows until the
// text fits with room to spare. A cut text fills the buffer to one short of
// its end, or two short when the cut would have split a surrogate pair, so
// only a text shorter than that is known to be whole.
bool LoadDisplayName(std::u16string& text) {
  try {
    for (std::size_t size = 64;; size *= 2) {
      text.assign(size, u'\0');
      const int stored = LoadStringW(ModuleInstance(), msg::kLabelDisplayName, text.data(), static_cast<int>(size));
      if (stored < 0) return false;
      if (static_cast<std::size_t>(stored) + 2 < size) {
        text.resize(static_cast<std::size_t>(stored));
        return true;
      }
      if (size > (std::size_t{1} << 20)) return false;
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
}

hostapi::Status GiveDisplayName(hostapi::CCommandProcessor* cp, BSTR* name) {
  if (name == nullptr) return hostapi::kOk;  // nowhere to put it
  *name = nullptr;
  std::u16string text;
  if (!LoadDisplayName(text)) return ReportAllocationFailure(cp, locator::kLabelDisplayName);
  *name = SysAllocString(text.c_str());
  if (*name == nullptr) return ReportAllocationFailure(cp, locator::kLabelDisplayName);
  return hostapi::kOk;
}

hostapi::Status CopyLabel(hostapi::CCpClient* client, const ChromatogramLabel* label,
                          hostapi::OBJ_BASECLASS** copy) {
  hostapi::CCommandProcessor* cp = ProcessorOf(client);
  if (copy == nullptr) return hostapi::kOk;  // nowhere to put a copy: make none
  RetResultStore* store = nullptr;
  if (const hostapi::Status status = CopyResultStore(cp, label != nullptr ? label->store : nullptr, &store);
      status != hostapi::kOk)
    return status;
  ChromatogramLabel* twin = nullptr;
  const hostapi::Status status = CreateChromatogramLabel(client, store, &twin);
  if (twin != nullptr)
    *copy = twin;
  else
    FreeResultStore(store);
  return status;
}

}  // namespace
}  // namespace quillet

QUILLET_EXPORT hostapi::Status GCMSLabelObjOpCall(hostapi::OBJ_BASECLASS* object, std::uint16_t operatorCode,
                                                  std::intptr_t a, std::intptr_t /*b*/, hostapi::CCpClient* client) {
  using namespace quillet;
  EntryGuard guard(kEveryVariant);
  auto* label = static_cast<ChromatogramLabel*>(object);
  switch (operatorCode) {
    case hostapi::kOperatorDestroy:
      DestroyChromatogramLabel(label);
      return hostapi::kOk;
    case hostapi::kOperatorDisplayName:
      return GiveDisplayName(ProcessorOf(client), reinterpret_cast<BSTR*>(a));
    case hostapi::kOperatorCopy:
      return CopyLabel(client, label, reinterpret_cast<hostapi::OBJ_BASECLASS**>(a));
    case hostapi::kOperatorDraw:
      if (label != nullptr && label->store != nullptr && a != 0)
        DrawLabels(*label->store, *reinterpret_cast<const hostapi::LabelDrawRequest*>(a));
      return hostapi::kOk;
    default:
      return Report(ProcessorOf(client), msg::kOperatorNotDefined);
  }
}
