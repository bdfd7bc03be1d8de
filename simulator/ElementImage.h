// Live element states and quantities shared by the simulator scan, the monitor's reads, the ladder
// page and the tool windows.
#pragma once

#include <array>
#include <cstdint>

#include "ladder/ElementKind.h"

namespace fv {

// 1 while a drive-control block's coil is powered; bit 7 is never used by the scan.
using ControlWord = int32_t;

inline constexpr int kImageRowSize = 20;  // numbers 1..15 are addressed
inline constexpr int kBlockSlots = 16;    // block numbers 0..15

struct ElementImage {
  // One row per element kind (indexed by ElementKind); the F and D rows stay unused, F lives in
  // the ControlWords.
  std::array<std::array<uint8_t, kImageRowSize>, kElementKindCount> rows{};
  std::array<ControlWord, kBlockSlots> F{};

  uint8_t& Bit(ElementKind k, int n) { return rows[static_cast<size_t>(k)][static_cast<size_t>(n)]; }
  uint8_t Bit(ElementKind k, int n) const { return rows[static_cast<size_t>(k)][static_cast<size_t>(n)]; }
  // Whether element n of a kind is on, F from its control word; and the same set from outside
  // (a drive's I/O image).
  bool On(ElementKind k, int n) const { return k == ElementKind::F ? F[static_cast<size_t>(n)] == 1 : Bit(k, n) != 0; }
  void Set(ElementKind k, int n, bool on) {
    if (k == ElementKind::F) F[static_cast<size_t>(n)] = on ? 1 : 0;
    else Bit(k, n) = on ? 1 : 0;
  }
  void Clear() { *this = ElementImage{}; }
};

struct DriveStatusBits {
  uint8_t run = 0;
  uint8_t reverse = 0;  // the only bit the simulator writes
};

// Quantities V1..V7 (index 1..7) and the four unit values of V3..V5.
enum class AnalogUnit : int { Volt = 0, Amp = 1, Freq = 2, Scale = 3 };
inline constexpr int kQuantityCount = 7;
inline constexpr int kUnitCount = 4;

struct Quantities {
  std::array<int, kQuantityCount + 1> QuantityValue{};
  std::array<std::array<int, kUnitCount>, kQuantityCount + 1> UnitValue{};

  static constexpr bool HasUnits(int q) { return q >= 3 && q <= 5; }
  int& Unit(int q, AnalogUnit u) { return UnitValue[static_cast<size_t>(q)][static_cast<size_t>(u)]; }
  int Unit(int q, AnalogUnit u) const { return UnitValue[static_cast<size_t>(q)][static_cast<size_t>(u)]; }
  void Clear() { *this = Quantities{}; }
};

// Simulated time; never reset while the document lives.
struct SimClock {
  uint32_t ticks = 0;
  uint32_t tenths = 0;
  uint32_t hundredths = 0;
  uint32_t seconds = 0;
  uint32_t minutes = 0;
};

}  // namespace fv
