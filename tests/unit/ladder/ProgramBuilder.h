// Small helpers that write ladder lines the way the editor stores them, for ladder and simulator
// tests.
#pragma once

#include <cstring>
#include <string_view>

#include "ladder/LadderProgram.h"

namespace fv::test {

// position 0..2; text as in the element text form ("I1", "i1", "D-", "--").
inline void Contact(LadderProgram& p, int line, int position, std::string_view text) {
  uint8_t* c = p.Line(line) + kContactOffsets[position];
  c[0] = static_cast<uint8_t>(text[0]);
  c[1] = static_cast<uint8_t>(text[1]);
}

inline void Coil(LadderProgram& p, int line, std::string_view text, OutputType type = OutputType::Normal) {
  uint8_t* c = p.Line(line);
  c[kCoilTypeOffset] = ByteOfOutputType(type);
  c[kCoilKindOffset] = static_cast<uint8_t>(text[0]);
  c[kCoilNumberOffset] = static_cast<uint8_t>(text[1]);
}

// Joins line to the one above at position 0..2.
inline void Join(LadderProgram& p, int line, int position) {
  p.LineFlags(line)[kLinkOffsets[position]] = kVerticalLinkFlag;
}

// "I1 -- -- Q1" style: three contacts and a normal coil, then the junctions.
inline void Rung(LadderProgram& p, int line, std::string_view c1, std::string_view c2, std::string_view c3,
                 std::string_view coil, OutputType type = OutputType::Normal) {
  Contact(p, line, 0, c1);
  Contact(p, line, 1, c2);
  Contact(p, line, 2, c3);
  Coil(p, line, coil, type);
}

inline void SetRef(uint8_t* d, std::string_view ref) {
  d[0] = static_cast<uint8_t>(ref[0]);
  d[1] = static_cast<uint8_t>(ref[1]);
}

inline void SetBcd(uint8_t* d, int value) { IntToBcdPair(value, d[0], d[1]); }

}  // namespace fv::test
