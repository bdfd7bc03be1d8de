// A full ladder program for the drawing benchmarks: every line with three contacts and a coil,
// links, symbols and comment lines drawn through the links.
#pragma once

#include <string>

#include "ladder/LadderProgram.h"

// Fills every program line with three contacts and a coil, gives every symbol a label and inserts
// four comment lines; junctions are rebuilt only after all cells and flags are written.
inline void PopulateBenchProgram(fv::LadderProgram& program) {
  const char* contacts[] = {"I1", "i2", "M3", "t4", "C1", "D-", "--", "G2", "H3", "F1", "mA", "q2"};
  const char* coils[] = {"Q1", "M2", "T3", "C2", "G1", "H4", "F5", "MF"};
  for (int line = 0; line < fv::kProgramLines; ++line) {
    uint8_t* c = program.Line(line);
    for (int k = 0; k < 3; ++k) {
      const char* t = contacts[(line * 3 + k) % 12];
      c[fv::kContactOffsets[k]] = static_cast<uint8_t>(t[0]);
      c[fv::kContactOffsets[k] + 1] = static_cast<uint8_t>(t[1]);
    }
    const char* coil = coils[line % 8];
    // The coil type cycles through entries 1 to 4 of kOutputTypeBytes, so entry 0 is never used.
    c[fv::kCoilTypeOffset] = fv::kOutputTypeBytes[1 + line % 4];
    c[fv::kCoilKindOffset] = static_cast<uint8_t>(coil[0]);
    c[fv::kCoilNumberOffset] = static_cast<uint8_t>(coil[1]);
    if (line % 3 != 0) program.LineFlags(line)[fv::kLinkOffsets[line % 3]] = fv::kVerticalLinkFlag;
  }
  for (int i = 0; i < fv::kSymbolCount; ++i) fv::SetFixedText(program.Symbols.label[i], "SYMBOL_" + std::to_string(i));
  // d takes the values 2, 9, 16 and 23, and each inserted comment line gets two texts.
  for (int d = 2; d < 30; d += 7) {
    program.InsertCommentLine(d);
    fv::SetFixedText(program.LineComments[static_cast<size_t>(d)].text[0], "A comment line drawn through the links");
    fv::SetFixedText(program.LineComments[static_cast<size_t>(d)].text[1], "second text of the comment");
  }
  program.RebuildJunctions();
}
