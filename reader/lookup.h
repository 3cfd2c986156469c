#pragma once
// Indexes that stand in for scanning a whole table. A scan applies every
// matching record in table order, so the last match decides; the indexes
// keep that: Last() is the highest matching index, and ForEach() visits every
// match in ascending order.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "text/hash.h"

namespace corvane {

struct TextHash {
  std::uint64_t operator()(std::string_view text) const { return HashText(text); }
};

// Chains of equal keys: for each key its first and last index, and for each
// index the next one with the same key. The keys sit in one array in the
// order they were first added; an open-addressed table of slots finds them.
//
// Added keys wait at the end of the array and go into the table all
// together before the first lookup that follows, each slot fetched from
// memory a few keys ahead of its use. A lookup may carry a hint: where the
// lookups before it found their keys. It tries first the key as far on from
// the last one found as that one was from the one before (the next key, or
// the next on a grid line, for things listed in the order of an earlier
// section), then the key right after the last one, then the last one again,
// and goes to the table only when none of them is the key.
template <class Key, class Hash = std::hash<Key>>
class ChainIndex {
 public:
  struct Hint {
    size_t last = 0;          // entry of the last key found
    std::ptrdiff_t step = 1;  // from the key found before it
  };

  // Prepares for the indices 0 to `highest_index`, forgetting every key.
  void Reset(std::int32_t highest_index) {
    const size_t count = highest_index < 0 ? 0 : static_cast<size_t>(highest_index) + 1;
    next_.assign(count, kEnd);
    entries_.clear();
    entries_.reserve(count);
    settled_ = 0;
    slots_.clear();
  }
  // Indices must be added in ascending order.
  void Add(const Key& key, std::int32_t index) {
    if (static_cast<size_t>(index) >= next_.size()) next_.resize(static_cast<size_t>(index) + 1, kEnd);
    entries_.push_back({key, MixBits(Hash{}(key)), index, index});
  }
  bool Contains(const Key& key) const { return Lookup(key, nullptr) != nullptr; }
  // The highest index with this key, or 0.
  std::int32_t Last(const Key& key) const {
    const Entry* entry = Lookup(key, nullptr);
    return entry ? entry->last : 0;
  }
  std::int32_t Last(const Key& key, Hint& hint) const {
    const Entry* entry = Lookup(key, &hint);
    return entry ? entry->last : 0;
  }
  template <class Visit>
  void ForEach(const Key& key, Visit visit) const {
    Visit_(Lookup(key, nullptr), visit);
  }
  template <class Visit>
  void ForEach(const Key& key, Visit visit, Hint& hint) const {
    Visit_(Lookup(key, &hint), visit);
  }

 private:
  static constexpr std::int32_t kEnd = -1;
  struct Entry {
    Key key;
    std::uint64_t hash;
    std::int32_t first, last;
  };

  template <class Visit>
  void Visit_(const Entry* entry, Visit& visit) const {
    if (!entry) return;
    for (std::int32_t i = entry->first; i != kEnd; i = next_[static_cast<size_t>(i)]) visit(i);
  }

  // At most half of the slots in use.
  static size_t SlotsFor(size_t keys) {
    size_t slots = 16;
    while (slots < keys * 2) slots *= 2;
    return slots;
  }
  void Resize(size_t slots) const {
    slots_.assign(slots, 0);
    for (size_t e = 0; e < settled_; ++e) {
      size_t s = static_cast<size_t>(entries_[e].hash) & (slots - 1);
      while (slots_[s] != 0) s = (s + 1) & (slots - 1);
      slots_[s] = static_cast<std::uint32_t>(e + 1);
    }
  }
  // The slot that holds the key, or the empty slot where it would go.
  size_t Probe(const Key& key, std::uint64_t hash) const {
    const size_t mask = slots_.size() - 1;
    size_t s = static_cast<size_t>(hash) & mask;
    while (slots_[s] != 0) {
      const Entry& entry = entries_[slots_[s] - 1];
      if (entry.hash == hash && entry.key == key) return s;
      s = (s + 1) & mask;
    }
    return s;
  }
  // Puts the waiting keys (the entries after the settled ones, one per key
  // added) into the table, in the order they were added: a new key's entry
  // moves down to follow the settled ones, a key already there adds its
  // index to that key's chain.
  void Settle() const {
    if (settled_ == entries_.size()) return;
    const size_t needed = SlotsFor(entries_.size());
    if (needed > slots_.size()) Resize(needed);
    constexpr size_t kAhead = 16;
    const size_t mask = slots_.size() - 1;
    size_t kept = settled_;
    for (size_t i = settled_; i < entries_.size(); ++i) {
#if defined(__GNUC__)
      if (i + kAhead < entries_.size()) __builtin_prefetch(&slots_[static_cast<size_t>(entries_[i + kAhead].hash) & mask]);
#endif
      const Entry added = entries_[i];
      std::uint32_t& slot = slots_[Probe(added.key, added.hash)];
      if (slot == 0) {
        entries_[kept] = added;
        slot = static_cast<std::uint32_t>(++kept);
      } else {
        Entry& entry = entries_[slot - 1];
        next_[static_cast<size_t>(entry.last)] = added.first;
        entry.last = added.first;
      }
    }
    entries_.resize(kept);
    settled_ = kept;
  }
  const Entry* Lookup(const Key& key, Hint* hint) const {
    Settle();
    if (entries_.empty()) return nullptr;
    if (hint) {
      // The guesses compare keys only: every key has one entry.
      const auto is_key = [&](size_t guess) { return guess < entries_.size() && entries_[guess].key == key; };
      const size_t last = hint->last;
      size_t found = entries_.size();
      if (is_key(last + static_cast<size_t>(hint->step))) {
        found = last + static_cast<size_t>(hint->step);
      } else if (hint->step != 1 && is_key(last + 1)) {
        found = last + 1;
      } else if (hint->step != 0 && is_key(last)) {
        found = last;
      }
      if (found < entries_.size()) {
        hint->step = static_cast<std::ptrdiff_t>(found) - static_cast<std::ptrdiff_t>(last);
        hint->last = found;
        return &entries_[found];
      }
    }
    const std::uint32_t slot = slots_[Probe(key, MixBits(Hash{}(key)))];
    if (slot == 0) return nullptr;
    if (hint) {
      const size_t found = slot - 1;
      hint->step = static_cast<std::ptrdiff_t>(found) - static_cast<std::ptrdiff_t>(hint->last);
      hint->last = found;
    }
    return &entries_[slot - 1];
  }

  // Filled as keys are added and looked up; an index is not shared between
  // threads.
  mutable std::vector<Entry> entries_;
  mutable size_t settled_ = 0;  // entries before this are in the table
  mutable std::vector<std::uint32_t> slots_;  // entry number + 1, 0 for an empty slot
  mutable std::vector<std::int32_t> next_;
};

// Names are looked up as views into the table they index, which must not
// change while the index is used.
using NameIndex = ChainIndex<std::string_view, TextHash>;

// A position compared by exact equality of its three Doubles.
struct Position {
  double x, y, z;
  bool operator==(const Position& other) const {
    return x == other.x && y == other.y && z == other.z;
  }
};

struct PositionHash {
  std::uint64_t operator()(const Position& p) const {
    // +0.0 and -0.0 compare equal, so they must hash alike.
    auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v == 0 ? 0.0 : v); };
    return MixBits(bits(p.x) ^ MixBits(bits(p.y) ^ MixBits(bits(p.z))));
  }
};

using JointIndex = ChainIndex<Position, PositionHash>;

}  // namespace corvane
