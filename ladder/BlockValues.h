// One decoder of function-block entries: the data bytes of an entry into the values it holds, as
// stored (no range folding), and those values as named texts. The coil dialog folds them into its
// ranges (BlockSettings), listings and printouts show them as they are.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "ladder/BlockLayout.h"
#include "ladder/LadderProgram.h"

namespace fv {

// An ElementRef held by a block (direction, reset, FWD/REV, terminal control): kind letter and
// number character; ' ', ' ' for none.
using BlockInput = std::array<uint8_t, 2>;

struct BlockValues {
  ElementKind kind = ElementKind::T;
  int mode = 0;                 // T, C, G: high nibble of d0; H: that plus 1; F: 0 (no mode)
  std::array<int, 4> value{};   // T preset 1, 2; C preset; G upper, lower; H A2, C; F acc, dec, set, segment
  std::array<int, 2> base{};    // T: time base of preset 1 and 2
  int quantity = 0;             // G: V1..V7
  int unit = 0;                 // G: low nibble of d6
  std::array<int, 2> source{};  // F: set and segment frequency source, 0 "n", 1 "V3", 2 "V5"
  std::array<BlockInput, 2> input{BlockInput{' ', ' '}, BlockInput{' ', ' '}};  // T reset; C, H direction and reset; F FWD/REV and terminal control
};

// The member of BlockValues a slot names; SlotInput for Input1/Input2, SlotNumber for the others.
int& SlotNumber(BlockValues& v, BlockSlot s);
int SlotNumber(const BlockValues& v, BlockSlot s);
BlockInput& SlotInput(BlockValues& v, BlockSlot s);
const BlockInput& SlotInput(const BlockValues& v, BlockSlot s);
constexpr bool IsInputSlot(BlockSlot s) { return s == BlockSlot::Input1 || s == BlockSlot::Input2; }

// kind must be a function-block kind (T, C, G, H, F).
BlockValues DecodeBlockValues(ElementKind kind, const FunctionBlockEntry& e);
// The stored mode held to the kind's modes 1..modes, as the coil dialog and the block box show
// it; 0 for a kind without modes.
int BlockMode(ElementKind kind, const FunctionBlockEntry& e);
// Writes every value of v.kind into its data bytes; bytes the kind does not use stay.
void WriteBlockValues(const BlockValues& v, FunctionBlockEntry& e);

// The values of a block as (name, text) pairs in a fixed order per kind: numbers in decimal,
// inputs in the element text form (empty for none).
struct BlockField {
  const char* name;
  std::string text;
};
std::vector<BlockField> BlockFieldsOf(const BlockValues& v);

}  // namespace fv
