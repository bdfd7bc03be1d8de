// The fullest project the benchmarks use: every program line used, 120 comment lines, every text at
// its full width, so file, undo and command figures are the worst case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "project/ProjectReset.h"

namespace fv::bench {

inline void FillFullProgram(LadderProgram& lp) {
  for (int line = 0; line < kProgramLines; ++line) {
    std::uint8_t* c = lp.Line(line);
    c[0] = 'I'; c[1] = '1'; c[3] = 'M'; c[4] = '2'; c[6] = 't'; c[7] = '3';
    c[9] = 0x03; c[10] = 'Q'; c[11] = '1';
  }
  lp.CommentLineCount = kMaxCommentLines;
  for (int i = 0; i < kMaxDisplayLines; ++i) {
    lp.DisplayLineKind[static_cast<std::size_t>(i)] = i % 4 != 0;
    for (auto& t : lp.LineComments[static_cast<std::size_t>(i)].text) SetFixedText(t, std::string(51, 'c'));
  }
  for (auto& s : lp.Symbols.label) SetFixedText(s, std::string(12, 's'));
}

inline std::unique_ptr<ProjectData> FullProject(bool ladder) {
  auto p = std::make_unique<ProjectData>();
  RunState run;
  p->LadderPage = ladder;
  ResetForNew(*p, run);
  ReinitialiseDocumentTables(*p);
  FillFullProgram(p->Ladder);
  for (std::size_t i = 0; i < p->PrintTitles.size(); ++i) p->PrintTitles[i] = std::string(kPrintTitleLengths[i], 't');
  for (auto& d : p->StationDescriptions) d = std::string(64, 'd');
  return p;
}

}  // namespace fv::bench
