// The text of one result's label.
#include <cstdio>
#include <new>
#include <string>

#include "platform/faults.hpp"
#include "platform/local_memory.hpp"
#include "results/label_drawing.hpp"
#include "results/locked_block.hpp"

namespace quillet {

namespace {

std::string OneDecimal(double value) {
  char buffer[64];
  const int n = std::snprintf(buffer, sizeof buffer, "%.*lf", 1, value);
  if (n < 0) return {};
  if (static_cast<std::size_t>(n) < sizeof buffer) return std::string(buffer, static_cast<std::size_t>(n));
  std::string big(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), "%.*lf", 1, value);
  big.resize(static_cast<std::size_t>(n));
  return big;
}

// How many of `count` items the block really holds: a count larger than the
// block is never read past the block's end.
template <typename Item>
std::int32_t ReadableCount(HLOCAL block, std::int32_t count) {
  const auto capacity = LocalSize(block) / sizeof(Item);
  return capacity < static_cast<std::size_t>(count) ? static_cast<std::int32_t>(capacity) : count;
}

// Index of the most abundant item, the first one on ties; -1 for none.
template <typename Item>
std::int32_t MostAbundant(const Item* items, std::int32_t count) {
  std::int32_t best = -1;
  for (std::int32_t i = 0; i < count; ++i) {
    if (best < 0 || items[i].abundance > items[best].abundance) best = i;
  }
  return best;
}

// The label text; throws std::bad_alloc when a text too long for the string's
// own buffer cannot get memory.
std::string LabelTextOf(const RetResult& result) {
  if (result.mwCount > 0) {
    LockedBlock<MWItem> items(result.mwItems);
    if (!items) return {};
    const std::int32_t best = MostAbundant(items.data(), ReadableCount<MWItem>(result.mwItems, result.mwCount));
    if (best < 0) return {};
    std::string text = OneDecimal(items[static_cast<std::size_t>(best)].molecularWeight) + " M";
    if (result.mwCount > 1 || result.ionCount > 0) text += '*';
    return text;
  }
  if (result.ionCount > 0) {
    LockedBlock<IonItem> ions(result.ionItems);
    if (!ions) return {};
    const std::int32_t best = MostAbundant(ions.data(), ReadableCount<IonItem>(result.ionItems, result.ionCount));
    if (best < 0) return {};
    std::string text = OneDecimal(ions[static_cast<std::size_t>(best)].ionMass) + " I";
    if (result.ionCount > 1) text += '*';
    return text;
  }
  return {};
}

}  // namespace

std::string BuildLabelText(const RetResult& result) noexcept {
  // The draw operator reports nothing and must not throw: a text that
  // cannot be made is drawn empty, like one whose items cannot be locked.
  platform::faults::BenignFailures drawnWithoutText;
  try {
    return LabelTextOf(result);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace quillet
