#pragma once
// Indexes that stand in for scanning a whole table. A scan applies every
// matching record in table order, so the last match decides; the indexes
// keep that: Last() is the highest matching index, and ForEach() visits every
// match in ascending order.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/model.h"

namespace corvane {

// Chains of equal keys: for each key its first and last index, and for each
// index the next one with the same key.
template <class Key, class Hash = std::hash<Key>>
class ChainIndex {
 public:
  void Reset(std::int32_t highest_index) {
    ends_.clear();
    next_.assign(static_cast<size_t>(highest_index < 0 ? 0 : highest_index) + 1, 0);
  }
  // Indices must be added in ascending order.
  void Add(const Key& key, std::int32_t index) {
    auto [it, inserted] = ends_.try_emplace(key, Ends{index, index});
    if (!inserted) {
      next_[static_cast<size_t>(it->second.last)] = index;
      it->second.last = index;
    }
  }
  bool Contains(const Key& key) const { return ends_.count(key) != 0; }
  // The highest index with this key, or 0.
  std::int32_t Last(const Key& key) const {
    auto it = ends_.find(key);
    return it == ends_.end() ? 0 : it->second.last;
  }
  template <class Visit>
  void ForEach(const Key& key, Visit visit) const {
    auto it = ends_.find(key);
    if (it == ends_.end()) return;
    for (std::int32_t i = it->second.first; i != 0; i = next_[static_cast<size_t>(i)]) visit(i);
  }

 private:
  struct Ends {
    std::int32_t first, last;
  };
  std::unordered_map<Key, Ends, Hash> ends_;
  std::vector<std::int32_t> next_;
};

// Names are looked up as views into the table they index, which must not
// change while the index is used.
using NameIndex = ChainIndex<std::string_view>;

template <class Record>
NameIndex IndexNames(const Table<Record>& table, std::int32_t from, std::int32_t to) {
  NameIndex index;
  index.Reset(to);
  for (std::int32_t i = from; i <= to; ++i) index.Add(table[i].name, i);
  return index;
}

// A position compared by exact equality of its three Doubles.
struct Position {
  double x, y, z;
  bool operator==(const Position& other) const {
    return x == other.x && y == other.y && z == other.z;
  }
};

struct PositionHash {
  size_t operator()(const Position& p) const {
    // +0.0 and -0.0 compare equal, so they must hash alike.
    auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v == 0 ? 0.0 : v); };
    std::uint64_t h = bits(p.x) * 0x9E3779B97F4A7C15ULL;
    h ^= bits(p.y) + 0x7F4A7C159E3779B9ULL + (h << 6) + (h >> 2);
    h ^= bits(p.z) + 0x94D049BB133111EBULL + (h << 6) + (h >> 2);
    return static_cast<size_t>(h ^ (h >> 31));
  }
};

using JointIndex = ChainIndex<Position, PositionHash>;

}  // namespace corvane
