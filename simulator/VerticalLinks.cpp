// Group-wise closure of vertical links: a 128-entry table per four-line group, then a forward and a
// backward pass over the ten groups.
#include "simulator/VerticalLinks.h"

#include <array>
#include <cstddef>

namespace fv {

namespace {

constexpr int kLines = 40;
constexpr int kGroups = 10;

// Index: four result bits | three join bits (lines 1..3 of the group joined up) << 4.
constexpr std::array<uint8_t, 128> MakeGroupTable() {
  std::array<uint8_t, 128> table{};
  for (int idx = 0; idx < 128; ++idx) {
    const int r = idx & 15;
    const int j = (idx >> 4) << 1;  // bit L: line L joined up
    int power = 0;
    int runStart = 0;
    for (int line = 0; line <= 4; ++line) {
      if (line == 4 || !(j & (1 << line)) ) {
        if (line > runStart) {
          const int mask = ((1 << line) - 1) & ~((1 << runStart) - 1);
          if (r & mask) power |= mask;
        }
        runStart = line;
      }
    }
    table[static_cast<std::size_t>(idx)] = static_cast<uint8_t>(power);
  }
  return table;
}

constexpr std::array<uint8_t, 128> kGroupTable = MakeGroupTable();

}  // namespace

uint64_t ShareVerticalPower(uint64_t results, uint64_t joins) {
  uint8_t power[kGroups];
  uint8_t joinBits[kGroups];
  for (int g = 0; g < kGroups; ++g) {
    const int shift = 4 * g;
    joinBits[g] = static_cast<uint8_t>(((joins >> (shift + 1)) & 7) << 4);
    power[g] = kGroupTable[((results >> shift) & 15) | joinBits[g]];
    if (g > 0 && ((joins >> shift) & 1) && (power[g - 1] & 8))
      power[g] = kGroupTable[(power[g] | 1) | joinBits[g]];
  }
  for (int g = kGroups - 2; g >= 0; --g) {
    if (((joins >> (4 * (g + 1))) & 1) && (power[g + 1] & 1) && !(power[g] & 8))
      power[g] = kGroupTable[(power[g] | 8) | joinBits[g]];
  }
  uint64_t out = 0;
  for (int g = 0; g < kGroups; ++g) out |= static_cast<uint64_t>(power[g]) << (4 * g);
  return out;
}

uint64_t ShareVerticalPowerPlain(uint64_t results, uint64_t joins) {
  uint64_t out = 0;
  int start = 0;
  for (int line = 1; line <= kLines; ++line) {
    if (line == kLines || !((joins >> line) & 1)) {
      uint64_t run = 0;
      for (int l = start; l < line; ++l) run |= uint64_t{1} << l;
      if (results & run) out |= run;
      start = line;
    }
  }
  return out;
}

}  // namespace fv
