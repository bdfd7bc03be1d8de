// The live side of a program run, owned once beside ProjectData and RunState at the composition
// root: the simulator (element image, block values, quantities, clock), the drive values the
// Inverter Status window shows and the Input Status Tool's shared flags. The simulator fills it
// while it runs; monitoring fills the same state from the drive.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "simulator/LadderSimulator.h"

namespace fv {

// Terminal t (0..8: S1..S6, AIN, R1, R2) of a drive's terminal word (register 290: S1..S6, AIN
// in bits 0..6, relays R1, R2 in bits 10, 11).
constexpr bool TerminalBitOn(uint16_t terminals, int t) { return (terminals >> (t < 7 ? t : 10 + (t - 7))) & 1; }

// Measured values w0..w11 as read from registers 291..302, and the fault code of register 289.
struct DriveValues {
  std::array<int, 12> w{};
  int faultCode = 0;
  // Register 290 of a monitored drive.
  uint16_t terminals = 0;
  void Clear() { *this = DriveValues{}; }
};

// Which drive inputs the ladder may force (their pairs are enabled while monitoring) and which
// states the user changed by hand since the last write.
struct InputToolLink {
  std::array<uint8_t, 8> plcInput{};    // I1..I7, index = number
  std::array<uint8_t, 3> plcRelay{};    // R1, R2 (relay mode 14), index = number
  std::array<uint8_t, 16> changedI{};   // I1..IF
  std::array<uint8_t, 16> changedM{};   // M1..MF
  void ClearMarks() {
    changedI.fill(0);
    changedM.fill(0);
  }
};

struct LiveState {
  LadderSimulator simulator;
  DriveValues driveValues;
  InputToolLink inputLink;
  // Between program runs of the simulator: the drive values and the tool's marks start empty.
  void ClearShared() {
    driveValues.Clear();
    inputLink = InputToolLink{};
  }
};

}  // namespace fv
