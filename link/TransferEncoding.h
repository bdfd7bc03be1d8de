// How the ladder program and its function blocks sit in the drive's registers: contact and coil
// codes, the ten ladder frames, the function-block frames and the analog limit conversion.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "ladder/FunctionBlockKind.h"
#include "ladder/LadderProgram.h"

namespace fv::link {

// Upper frequency limit assumed when no station could be asked (broadcast writes).
inline constexpr int kDefaultUpperLimit = 65000;

// A contact cell or ElementRef (kind, number character) as one byte, and back.
uint8_t ContactCode(const uint8_t* cell);
void DecodeContact(uint8_t code, uint8_t* cell);
// A coil cell (OutputType byte, kind, number character) as one byte, and back.
uint8_t CoilCode(const uint8_t* coil);
void DecodeCoil(uint8_t code, uint8_t* coil);

// Ladder frame f (0..9): registers 512+10f .. 521+10f for program lines 4f .. 4f+3.
std::array<uint16_t, 10> EncodeLadderFrame(const LadderProgram& program, int f);

// The registers written for block n (1-based); upperLimit is parameter 3-00 of the station.
std::vector<uint16_t> EncodeBlock(const LadderProgram& program, ElementKind kind, int n, int upperLimit);
// Decodes the first registers of a block into entry n (the rest hold current values).
void DecodeBlock(std::span<const uint16_t> words, ElementKind kind, int n, int upperLimit, LadderProgram& program);

// Whether a kind's registers carry analog limits, which go out converted with the station's
// upper frequency limit (3-00), so a transfer reads that limit before them.
bool UsesUpperLimit(ElementKind kind);
// Analog limits: a plain number V of the block to the register value, and back.
uint16_t AnalogLimitToRegister(int value, int quantity, int unit, int upperLimit);
int AnalogLimitFromRegister(uint16_t reg, int quantity, int unit, int upperLimit);

// Decodes ladder frames in order; frame f also carries line 4f+4's links, which are applied
// when frame f+1 is decoded.
class LadderFrameDecoder {
public:
  void Decode(std::span<const uint16_t> words, int f, LadderProgram& program);

private:
  int previousFrame_ = -1;
  std::array<uint8_t, 3> carriedLinks_{};  // bit 3 of each link digit of the previous frame
};

// One register block of a whole program transfer, in the order it is sent.
struct RegisterBlock {
  uint16_t first;
  std::vector<uint16_t> values;
};
std::vector<RegisterBlock> EncodeProgram(const LadderProgram& program, int upperLimit);
// Decodes a whole register image (indexed by register address, at least 764 entries) into a
// program that starts from the cleared state; junctions are rebuilt.
LadderProgram DecodeProgram(std::span<const uint16_t> registers, int upperLimit);

}  // namespace fv::link
