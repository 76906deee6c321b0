/*
 * Edits, copies and frees the item arrays of a result, with one template for inserting and one for
 * undoing, shared by both item types. An insertion first grows the block by one element, then
 * locks it, finds the place and shifts the tail; a duplicate gives the extra room back. Blocks are
 * resized or freed only once their lock has ended or has failed, which is why locks sit in braces
 * of their own. The handle and the count describe the list together and must stay in step.
 */
#include "results/item_lists.hpp"

#include <cstring>
#include <limits>

#include "platform/local_memory.hpp"
#include "results/locked_block.hpp"
#include "server/messages.hpp"

namespace quillet {
namespace {

// Both list kinds: moveable and zero-filled.
constexpr UINT kListFlags = LMEM_MOVEABLE | LMEM_ZEROINIT;

// Insert is shared by both lists, so the caller hands in the locators that tell in the report
// which list and which step failed.
struct InsertLocators {
  std::int32_t firstAlloc;
  std::int32_t firstLock;
  std::int32_t grow;
  std::int32_t grownLock;
};
constexpr InsertLocators kMwInsert{locator::kMwItemFirstAlloc, locator::kMwItemFirstLock, locator::kMwItemGrow,
                                   locator::kMwItemGrownLock};
constexpr InsertLocators kIonInsert{locator::kIonItemFirstAlloc, locator::kIonItemFirstLock, locator::kIonItemGrow,
                                    locator::kIonItemGrownLock};

// Gives a block back the size it had; a block that cannot shrink keeps a
// little unused room at its end, which no count ever reaches.
void ShrinkTo(HLOCAL& block, SIZE_T bytes) {
  // A failed LocalReAlloc leaves the old block valid, so the handle is replaced only on success.
  if (HLOCAL shrunk = LocalReAlloc(block, bytes, LMEM_MOVEABLE); shrunk != nullptr) block = shrunk;
}

// Where a new MW item goes, or kNotInserted for one equal in weight and
// abundance to a stored item.
std::int32_t PlaceOf(const MWItem* items, std::int32_t count, const MWItem& item) {
  // With stored weight/abundance 900/10, 800/50, 800/20, 700/5 and a new 800/30, the first loop
  // stops at 1, the second passes 800/50 and stops at 2, and the item goes there. A new 800/20
  // also stops at 2, but matches and is refused.
  std::int32_t j = 0;
  while (j < count && items[j].molecularWeight > item.molecularWeight) ++j;
  while (j < count && items[j].molecularWeight == item.molecularWeight && items[j].abundance > item.abundance) ++j;
  if (j < count && items[j].molecularWeight == item.molecularWeight && items[j].abundance == item.abundance)
    return kNotInserted;
  return j;
}

// Where a new ion goes, or kNotInserted for a mass already present.
std::int32_t PlaceOf(const IonItem* items, std::int32_t count, const IonItem& item) {
  std::int32_t j = 0;
  while (j < count && items[j].ionMass > item.ionMass) ++j;
  // The loop stops at the first mass not greater than the new one, so in a descending list an
  // equal mass can only be here.
  if (j < count && items[j].ionMass == item.ionMass) return kNotInserted;
  return j;
}

template <typename Item>
hostapi::Status Insert(const Item& item, HLOCAL& block, std::int32_t& count, hostapi::CCommandProcessor* cp,
                       const InsertLocators& locators, std::int32_t* position) {
  // Set before any step can fail, so a caller never reads a stale position after an error.
  if (position != nullptr) *position = kNotInserted;

  if (block == nullptr) {
    HLOCAL fresh = LocalAlloc(kListFlags, sizeof(Item));
    if (fresh == nullptr) return ReportAllocationFailure(cp, locators.firstAlloc);
    {
      // The braces unlock the block before its handle reaches the caller. When the lock failed,
      // the destructor has nothing to unlock and the block can be freed inside them.
      LockedBlock<Item> items(fresh);
      if (!items) {
        LocalFree(fresh);
        return ReportAllocationFailure(cp, locators.firstLock);
      }
      items[0] = item;
    }
    block = fresh;
    count = 1;
    if (position != nullptr) *position = 0;
    return hostapi::kOk;
  }

  // A count at the top of its range cannot take one more.
  if (count < 0 || count == std::numeric_limits<std::int32_t>::max())
    return ReportAllocationFailure(cp, locators.grow);
  // The size before growth is kept because both the failed lock and the duplicate shrink the block
  // back to it.
  const SIZE_T oldBytes = static_cast<SIZE_T>(count) * sizeof(Item);
  HLOCAL grown = LocalReAlloc(block, oldBytes + sizeof(Item), kListFlags);
  if (grown == nullptr) return ReportAllocationFailure(cp, locators.grow);
  // Growing may change the handle, so the caller's is updated before the next step can fail; the
  // count still excludes the new element.
  block = grown;

  std::int32_t at = kNotInserted;
  {
    LockedBlock<Item> items(block);
    if (!items) {
      ShrinkTo(block, oldBytes);
      return ReportAllocationFailure(cp, locators.grownLock);
    }
    at = PlaceOf(items.data(), count, item);
    if (at != kNotInserted) {
      // The ranges overlap, hence memmove. With count 4 and place 2, items 2 and 3 move to 3 and
      // 4, the last being the element just added.
      std::memmove(items.data() + at + 1, items.data() + at, static_cast<SIZE_T>(count - at) * sizeof(Item));
      items[static_cast<std::size_t>(at)] = item;
      ++count;
    }
  }
  // A duplicate changes nothing, not even the size of the list's block.
  if (at == kNotInserted) ShrinkTo(block, oldBytes);
  if (position != nullptr) *position = at;
  return hostapi::kOk;
}

template <typename Item>
void TakeBack(HLOCAL& block, std::int32_t count, std::int32_t position) {
  // The position -1 of a refused duplicate ends here, so undoing an insertion that added nothing
  // is harmless.
  if (block == nullptr || position < 0 || position >= count) return;
  if (count == 1) {
    // The insertion made the block: the stored result had none.
    LocalFree(block);
    block = nullptr;
    return;
  }
  {
    LockedBlock<Item> items(block);
    if (!items) return;
    // With count 4 and position 1, items 2 and 3 move down to 1 and 2, and the block then shrinks
    // to three elements. The count comes by value, so the caller must restore its own.
    std::memmove(items.data() + position, items.data() + position + 1,
                 static_cast<SIZE_T>(count - 1 - position) * sizeof(Item));
  }
  ShrinkTo(block, static_cast<SIZE_T>(count - 1) * sizeof(Item));
}

}  // namespace

hostapi::Status InsertMWItem(const MWItem& item, HLOCAL& block, std::int32_t& count, hostapi::CCommandProcessor* cp,
                             std::int32_t* position) {
  return Insert(item, block, count, cp, kMwInsert, position);
}

hostapi::Status InsertIonItem(const IonItem& item, HLOCAL& block, std::int32_t& count, hostapi::CCommandProcessor* cp,
                              std::int32_t* position) {
  return Insert(item, block, count, cp, kIonInsert, position);
}

void TakeBackMWItem(HLOCAL& block, std::int32_t count, std::int32_t position) {
  TakeBack<MWItem>(block, count, position);
}

void TakeBackIonItem(HLOCAL& block, std::int32_t count, std::int32_t position) {
  TakeBack<IonItem>(block, count, position);
}

hostapi::Status CopyItemList(ItemList list, std::int32_t count, HLOCAL source, hostapi::CCommandProcessor* cp,
                             HLOCAL* copy) {
  *copy = nullptr;
  // An empty list counts as success with a null copy, matching the rule that a list without
  // elements has no block.
  if (source == nullptr || count <= 0) return hostapi::kOk;

  const bool mw = list == ItemList::MW;
  const SIZE_T bytes = static_cast<SIZE_T>(count) * (mw ? sizeof(MWItem) : sizeof(IonItem));
  HLOCAL fresh = LocalAlloc(kListFlags, bytes);
  if (fresh == nullptr)
    return ReportAllocationFailure(cp, mw ? locator::kCopyMwListAlloc : locator::kCopyIonListAlloc);
  // Both blocks are unlocked again before the copy is given up.
  std::int32_t failure = 0;
  {
    // Bytes suffice for both item types, as they are plain data without handles of their own.
    LockedBlock<unsigned char> target(fresh);
    if (!target) {
      failure = mw ? locator::kCopyMwListLockCopy : locator::kCopyIonListLockCopy;
    } else {
      LockedBlock<const unsigned char> from(source);
      if (!from)
        failure = mw ? locator::kCopyMwListLockSource : locator::kCopyIonListLockSource;
      else
        std::memcpy(target.data(), from.data(), bytes);
    }
  }
  // Zero means that both locks held and the bytes were copied; otherwise the new block is freed
  // here and the caller's copy stays null.
  if (failure != 0) {
    LocalFree(fresh);
    return ReportAllocationFailure(cp, failure);
  }
  *copy = fresh;
  return hostapi::kOk;
}

// Clearing the handles makes a second call on the same record harmless, but other copies of the
// record still hold the freed handles.
void FreeItemLists(RetResult& record) {
  if (record.mwItems != nullptr) LocalFree(record.mwItems);
  if (record.ionItems != nullptr) LocalFree(record.ionItems);
  record.mwItems = nullptr;
  record.mwCount = 0;
  record.ionItems = nullptr;
  record.ionCount = 0;
}

}  // namespace quillet
