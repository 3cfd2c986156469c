#pragma once
// Hashes for the indexes of the import and the caches of the export.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace corvane {

// Spreads every bit of a hash over all others (the finaliser of SplitMix64),
// so that a table can take the low bits as the slot.
inline std::uint64_t MixBits(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ULL;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBULL;
  x ^= x >> 31;
  return x;
}

// A quick hash of a short text, eight bytes at a time; the last one to
// eight bytes are read in at most two loads, never beyond the text.
inline std::uint64_t HashText(std::string_view text) {
  const char* p = text.data();
  size_t n = text.size();
  std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ n;
  for (; n > 8; p += 8, n -= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    h = MixBits(h ^ word);
  }
  std::uint64_t tail = 0;
  if (n >= 4) {
    std::uint32_t first, last;
    std::memcpy(&first, p, 4);
    std::memcpy(&last, p + n - 4, 4);
    tail = first | (static_cast<std::uint64_t>(last) << 32);
  } else if (n > 0) {
    tail = static_cast<unsigned char>(p[0]) | (static_cast<std::uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8) |
           (static_cast<std::uint64_t>(static_cast<unsigned char>(p[n - 1])) << 16);
  }
  return MixBits(h ^ tail);
}

}  // namespace corvane
