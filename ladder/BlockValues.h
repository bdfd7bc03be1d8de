// One decoder of function-block entries: the data bytes of an entry into the values it holds, as
// stored (no range folding), and those values as named texts. The coil dialog folds them into its
// ranges (BlockSettings), listings and printouts show them as they are.
#pragma once

#include <array>
#include <string>
#include <vector>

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
  std::array<BlockInput, 2> input{};  // T reset; C, H direction and reset; F FWD/REV and terminal control
};

// kind must be a function-block kind (T, C, G, H, F).
BlockValues DecodeBlockValues(ElementKind kind, const FunctionBlockEntry& e);

// The values of a block as (name, text) pairs in a fixed order per kind: numbers in decimal,
// inputs in the element text form (empty for none).
struct BlockField {
  const char* name;
  std::string text;
};
std::vector<BlockField> BlockFieldsOf(const BlockValues& v);

}  // namespace fv
