// The drive's register addresses in one place, and the map from parameter codes (g*100+nn) to
// the register that holds each parameter.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace fv::link::reg {

inline constexpr uint16_t RunSource = 9;          // parameter 1-00
inline constexpr uint16_t FrequencyUpper = 24;    // parameter 3-00, 3-01 follows
inline constexpr uint16_t InputFunctions = 53;    // 5-00..5-06, 7 registers
inline constexpr uint16_t RelayModes = 79;        // 8-02, 8-03
inline constexpr uint16_t HorsepowerCode = 134;   // 15-00
inline constexpr uint16_t Version = 135;          // 15-01
inline constexpr uint16_t Password = 152;
inline constexpr uint16_t CommandWord = 257;
inline constexpr uint16_t FrequencyCommand = 258;
inline constexpr uint16_t DriveStatus = 288;      // 3 words
inline constexpr uint16_t DriveValues = 291;      // 12 words
inline constexpr int DriveStatusCount = 3;
inline constexpr int DriveValuesCount = 12;

inline constexpr uint16_t Ladder = 512;           // 10 frames of 10 registers
inline constexpr int LadderFrames = 10;
inline constexpr int LadderFrameSize = 10;
// Function-block registers 612..763: see kFunctionBlockKinds (ladder/FunctionBlockKind.h).
inline constexpr uint16_t LadderEnd = 763;

inline constexpr uint16_t IoImage = 764;          // 8 words, 764..771
inline constexpr int IoImageCount = 8;
inline constexpr uint16_t ForceInputs = 765;      // I1..I7 in bits 8..14
inline constexpr uint16_t ImageTimers = 766;
inline constexpr uint16_t ImageCounters = 767;
inline constexpr uint16_t ForceMarkers = 768;     // M1..M8 bits 8..15, M9..MF bits 0..6
inline constexpr uint16_t ImageControl = 769;
inline constexpr uint16_t ImageCompares = 770;    // G bits 8..11, H bits 0..3
inline constexpr uint16_t ImageOutputs = 771;     // Q1, Q2 bits 8..9
inline constexpr uint16_t RunState = 816;         // 1 run, 0 stop
inline constexpr uint16_t LadderClear = 817;      // writing 1 erases the ladder

constexpr uint16_t LadderFrame(int f) { return static_cast<uint16_t>(Ladder + LadderFrameSize * f); }

}  // namespace fv::link::reg

namespace fv::link {

// Register of a parameter code; codes outside the map give register 0.
uint16_t ParameterRegister(int code);
// Whether the code is one of the 156 mapped parameters.
bool IsMappedParameter(int code);
// The parameter held by a register, nullopt for registers that belong to no parameter.
std::optional<int> ParameterCodeOfRegister(uint16_t reg);
// All mapped parameter codes in code order (0-00 .. 15-06).
const std::vector<int>& MappedParameterCodes();

// Registers a ReadParameter asks for: three for 0-05, one otherwise.
constexpr int ParameterReadCount(int code) { return code == 5 ? 3 : 1; }

}  // namespace fv::link
