#pragma once
// The two sorted item lists of a result. Each list is one array in a moveable,
// zero-filled local-memory block, grown by exactly one element per insertion
// and locked only for the length of one access. Every allocation failure is
// reported as message 11077 with its own locator.
#include <cstdint>

#include "hostapi/client_processor.hpp"
#include "hostapi/status.hpp"
#include "results/result_records.hpp"

namespace quillet {

// Where an insertion put the new item: its index, or kNotInserted when the
// item duplicated one already present (the list is unchanged).
inline constexpr std::int32_t kNotInserted = -1;

// Inserts `item` into the MW list (descending molecular weight, then
// descending abundance; an item equal in both to a stored one is not added).
// On success `block` and `count` are updated and `*position` (when given)
// tells where the item went. Locators 5 (allocate), 6 (lock new block),
// 7 (grow), 8 (lock grown block).
hostapi::Status InsertMWItem(const MWItem& item, HLOCAL& block, std::int32_t& count, hostapi::CCommandProcessor* cp,
                             std::int32_t* position = nullptr);

// Inserts `item` into the ion list (descending mass; a mass already present
// is not added again). Locators 1 (allocate), 2 (lock new block), 3 (grow),
// 4 (lock grown block).
hostapi::Status InsertIonItem(const IonItem& item, HLOCAL& block, std::int32_t& count, hostapi::CCommandProcessor* cp,
                              std::int32_t* position = nullptr);

// Undoes a successful insertion that could not be kept (the changed result
// could not be stored back): takes the item at `position` out again and
// gives the list back its former size, so the stored result that shares the
// block reads exactly as before. `count` is the count after the insertion.
void TakeBackMWItem(HLOCAL& block, std::int32_t count, std::int32_t position);
void TakeBackIonItem(HLOCAL& block, std::int32_t count, std::int32_t position);

// Which list a copy is made of; it decides the locators.
enum class ItemList { MW, Ion };

// A block of its own holding the `count` items of `source`; null for an empty
// list (no block or count 0). Locators MW: 19 (allocate), 20 (lock the copy),
// 21 (lock the source); ion: 16, 17, 18.
hostapi::Status CopyItemList(ItemList list, std::int32_t count, HLOCAL source, hostapi::CCommandProcessor* cp,
                             HLOCAL* copy);

// Frees both blocks of `record` (where present) and clears its handles and counts.
void FreeItemLists(RetResult& record);

}  // namespace quillet
