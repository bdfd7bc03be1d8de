// The program-wide print switches and line range, the range rules of the Print dialog and of the
// preview, page counts, and the flags both the printout and the preview draw from.
#pragma once

#include <array>

#include "ladder/FunctionBlockKind.h"
#include "project/ProjectData.h"

namespace fv::print {

inline constexpr int kLinesPerPage = 16;
inline constexpr int kLinesPerPageWithTitle = 12;
inline constexpr int kRowsPerPage = 27;
inline constexpr int kRowsPerPageWithTitle = 24;
inline constexpr int kMenuPreviewLast = 160;  // the menu's preview starts from 1..160

// All off when the program starts; never stored.
struct PrintOptions {
  bool Title = false;
  bool Symbol = false;
  bool CommentLines = false;
  bool FunctionBlocks = false;
  bool operator==(const PrintOptions&) const = default;
};

// Display lines, 1-based; New and Open set 1..40.
struct PrintRange {
  int From = 1;
  int To = kProgramLines;
  bool operator==(const PrintRange&) const = default;
};

// Last non-empty program line (1..40), or with comment lines the display number of the last
// comment or non-empty program line; 0 when there is none.
int LastUsedLine(const LadderProgram& program, bool commentLines);

// The Print dialog's rule for the typed range (an empty field reads as 0): to < from swaps, then
// both are cut to LastUsedLine (40 on an empty program).
PrintRange DialogRange(int from, int to, int lastUsed);
// The preview's rule: no swap, the same cuts.
PrintRange LimitRange(PrintRange range, int lastUsed);

// The Print dialog's typed range (0 for an empty field) counted again for the other state of
// the comment-line option, so that it still names the same program lines: program line numbers
// become display line numbers (a comment above the first line and below the last belong to the
// range) or back. The last line proposed for one numbering (LastUsedLine, 40 when 0) becomes
// the last line proposed for the other.
PrintRange RenumberRange(const LadderProgram& program, PrintRange typed, bool commentLines);

// Which pages a run prints: ladder pages of the range, then the function-block page; or the
// parameter rows.
struct Pagination {
  bool Ladder = true;
  int PerPage = kLinesPerPage;  // lines or rows
  int From = 1, To = 0;         // ladder: display lines; parameters: 1..rows
  int ContentPages = 0;
  int BlockPage = 0;  // 1-based page number of the function-block page, 0 when none
  int Pages = 0;
};
Pagination Paginate(const ProjectData& project, const PrintOptions& options, PrintRange range);

// Used-element flags: by the kind's place in kFunctionBlockKinds (BlockKindIndex: T, C, G, H, F)
// and numbers 1..15; H counts coils only.
using UsedElementFlags = std::array<std::array<bool, 16>, kFunctionBlockKindCount>;
UsedElementFlags UsedElements(const LadderProgram& program);

// For each display line that is a comment line, whether a vertical link runs through it at link
// positions 1..3 (the program lines around it are joined there).
using PassThroughFlags = std::array<std::array<bool, 3>, kMaxDisplayLines>;
PassThroughFlags CommentPassThrough(const LadderProgram& program);

// The program line shown at display line d (0-based) of a printout, -1 for a comment line.
int ProgramLineOfDisplay(const LadderProgram& program, bool commentLines, int d);

}  // namespace fv::print
