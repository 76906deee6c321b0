#pragma once
// Positions found by name without regard to case, in one flat table: no
// allocation per name, and no copy of it (the caller keeps the names and
// tells the index how to see the one at a position). A name stored twice
// is found at the position stored first.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "profile/ascii_case.hpp"

namespace platform::profile {

class NameIndex {
 public:
  static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

  // `nameAt(position)` gives the name stored at a position.
  template <typename NameAt>
  std::size_t Find(std::string_view name, std::uint32_t hash, const NameAt& nameAt) const {
    if (slots_.empty()) return kNotFound;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& s = slots_[i];
      if (s.position == 0) return kNotFound;
      if (s.hash == hash && EqualsIgnoringCase(nameAt(s.position - 1), name)) return s.position - 1;
    }
  }

  // Stores `position` for a name not stored yet.
  void Insert(std::uint32_t hash, std::size_t position) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    Place(hash, static_cast<std::uint32_t>(position + 1));
    ++count_;
  }

  // Forgets `position`, stored under `hash`.
  void Erase(std::uint32_t hash, std::size_t position) {
    if (slots_.empty()) return;
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i].position != position + 1) {
      if (slots_[i].position == 0) return;
      i = (i + 1) & mask;
    }
    // Later slots of the same probe run move up, so that no search stops
    // early at the hole.
    for (std::size_t j = (i + 1) & mask; slots_[j].position != 0; j = (j + 1) & mask) {
      const std::size_t home = slots_[j].hash & mask;
      const bool homeInHole = i <= j ? (home <= i || home > j) : (home <= i && home > j);
      if (homeInHole) {
        slots_[i] = slots_[j];
        i = j;
      }
    }
    slots_[i] = Slot{};
    --count_;
  }

  void Clear() {
    slots_.clear();
    count_ = 0;
  }
  bool Empty() const { return count_ == 0; }

 private:
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t position = 0;  // position + 1; 0: free
  };

  void Place(std::uint32_t hash, std::uint32_t storedPosition) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i].position != 0) i = (i + 1) & mask;
    slots_[i] = Slot{hash, storedPosition};
  }

  void Grow() {
    std::vector<Slot> old(slots_.empty() ? 16 : slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& s : old) {
      if (s.position != 0) Place(s.hash, s.position);
    }
  }

  std::vector<Slot> slots_;  // a power of two in size, at most half full
  std::size_t count_ = 0;
};

}  // namespace platform::profile
