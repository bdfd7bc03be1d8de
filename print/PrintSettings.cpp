/*
 * Works out the line ranges, page counts and per-line flags that both the printout and the preview
 * use. It deals with two numberings: program lines (kProgramLines of them, 0-based internally) and
 * display lines, where program lines are interleaved with comment lines and at most
 * kMaxDisplayLines are looked at. Ranges are 1-based; the anonymous helpers convert between the
 * numberings by scanning the display lines.
 */
#include "print/PrintSettings.h"

#include <algorithm>

namespace fv::print {

int LastUsedLine(const LadderProgram& program, bool commentLines) {
  // Without comment lines the result is a program line number; scanning from the bottom makes the
  // first non-empty line found the last one.
  if (!commentLines) {
    for (int line = kProgramLines - 1; line >= 0; --line)
      if (!program.LineIsEmpty(line)) return line + 1;
    return 0;
  }
  const int count = std::min(program.DisplayLineCount(), kMaxDisplayLines);
  for (int d = count - 1; d >= 0; --d) {
    // Any comment line counts as used, but a program line counts only when it is non-empty; either
    // way the result is a display number.
    if (program.IsCommentLine(d)) return d + 1;
    const int line = program.ProgramIndexOf(d);
    // The index from ProgramIndexOf is range-checked before LineIsEmpty is asked.
    if (line >= 0 && line < kProgramLines && !program.LineIsEmpty(line)) return d + 1;
  }
  return 0;
}

PrintRange LimitRange(PrintRange range, int lastUsed) {
  // An empty program (lastUsed 0) lets the range run to kProgramLines. Example: lastUsed 12 and
  // range 15..20 give 1..12. To is only ever lowered, so a To below From stays as it is.
  const int limit = lastUsed > 0 ? lastUsed : kProgramLines;
  if (range.From <= 0 || range.From > limit) range.From = 1;
  if (range.To > limit) range.To = limit;
  return range;
}

namespace {

int LimitOf(const LadderProgram& program, bool commentLines) {
  const int last = LastUsedLine(program, commentLines);
  return last > 0 ? last : kProgramLines;
}

// 1-based display line of program line n (1..40); 0 when it is not listed.
int DisplayOfProgramLine(const LadderProgram& program, int n) {
  const int count = std::min(program.DisplayLineCount(), kMaxDisplayLines);
  for (int d = 0; d < count; ++d)
    if (!program.IsCommentLine(d) && program.ProgramIndexOf(d) == n - 1) return d + 1;
  return 0;
}

// The program line shown at display line d (1-based), or the nearest one after (forward) or
// before it; 0 when there is none.
int ProgramLineNear(const LadderProgram& program, int d, bool forward) {
  const int count = std::min(program.DisplayLineCount(), kMaxDisplayLines);
  // The walk starts at index d - 1 and moves in the chosen direction; a d outside 1..count returns
  // 0 without looking at any line.
  for (int i = d - 1; i >= 0 && i < count; i += forward ? 1 : -1)
    if (!program.IsCommentLine(i)) return program.ProgramIndexOf(i) + 1;
  return 0;
}

}  // namespace

PrintRange RenumberRange(const LadderProgram& program, PrintRange typed, bool commentLines) {
  PrintRange out = typed;
  if (commentLines) {
    // Program line f starts after program line f - 1, with the comments between them.
    if (typed.From > 1) {
      const int before = DisplayOfProgramLine(program, typed.From - 1);
      if (before > 0) out.From = before + 1;
    }
    // A To at or beyond the last used program line maps to the last used display line, so comments
    // after the final program line are included.
    if (typed.To >= LimitOf(program, false)) out.To = LimitOf(program, true);
    else if (typed.To > 0) out.To = std::max(1, DisplayOfProgramLine(program, typed.To));
  } else {
    // From moves to the first program line at or after display line From, and To to the last
    // program line at or before display line To.
    if (typed.From > 1) out.From = std::max(1, ProgramLineNear(program, typed.From, true));
    if (typed.To >= LimitOf(program, true)) out.To = LimitOf(program, false);
    else if (typed.To > 0) out.To = std::max(1, ProgramLineNear(program, typed.To, false));
  }
  return out;
}

PrintRange DialogRange(int from, int to, int lastUsed) {
  if (to < from) std::swap(from, to);
  return LimitRange({from, to}, lastUsed);
}

Pagination Paginate(const ProjectData& project, const PrintOptions& options, PrintRange range) {
  Pagination p;
  p.Ladder = project.LadderPage;
  if (p.Ladder) {
    p.PerPage = options.Title ? kLinesPerPageWithTitle : kLinesPerPage;
    p.From = range.From;
    p.To = range.To;
  } else {
    p.PerPage = options.Title ? kRowsPerPageWithTitle : kRowsPerPage;
    p.From = 1;
    // The range is ignored for parameter pages: every row is printed, clamped to 0..kViewRowSlots.
    p.To = std::clamp(project.ParameterRowCount, 0, kViewRowSlots);
  }
  const int count = std::max(0, p.To - p.From + 1);
  // Ceiling division: 30 lines at 12 per page gives (30 + 11) / 12 = 3 pages, and an empty range
  // gives 0 pages.
  p.ContentPages = (count + p.PerPage - 1) / p.PerPage;
  p.Pages = p.ContentPages;
  // The block page comes after the content pages, so its 1-based number equals the new total.
  if (p.Ladder && options.FunctionBlocks) p.BlockPage = ++p.Pages;
  return p;
}

UsedElementFlags UsedElements(const LadderProgram& program) {
  UsedElementFlags used{};
  // A letter that is not a block kind, a contact of a kind not usedByContacts, or a number outside
  // 1..15 marks nothing; index 0 of each row stays unused.
  auto mark = [&](uint8_t letter, uint8_t number, bool coil) {
    const auto kind = KindOfLetter(letter);
    const FunctionBlockKindInfo* block = kind ? BlockInfoOf(*kind) : nullptr;
    if (!block || (!coil && !block->usedByContacts)) return;
    const int n = NumberOfChar(number);
    if (n < 1 || n > 15) return;
    used[static_cast<size_t>(BlockKindIndex(*kind))][static_cast<size_t>(n)] = true;
  };
  for (int line = 0; line < kProgramLines; ++line) {
    const uint8_t* c = program.Line(line);
    for (int off : kContactOffsets) mark(c[off], c[off + 1], false);
    // A coil is examined only when its kind byte is not a space.
    if (c[kCoilKindOffset] != ' ') mark(c[kCoilKindOffset], c[kCoilNumberOffset], true);
  }
  return used;
}

PassThroughFlags CommentPassThrough(const LadderProgram& program) {
  PassThroughFlags through{};
  const int count = std::min(program.DisplayLineCount(), kMaxDisplayLines);
  for (int d = 0; d < count; ++d) {
    if (!program.IsCommentLine(d)) continue;
    // Each comment line takes its flags from the first program line below its run of comments, so
    // every comment in that run gets the same three flags.
    int below = d + 1;
    while (below < count && program.IsCommentLine(below)) ++below;
    if (below >= count) continue;
    const int line = program.ProgramIndexOf(below);
    if (line <= 0 || line >= kProgramLines) continue;  // no program line above to join
    for (int k = 0; k < 3; ++k)
      through[static_cast<size_t>(d)][static_cast<size_t>(k)] =
          program.LineFlags(line)[kLinkOffsets[k]] == kVerticalLinkFlag;
  }
  return through;
}

int ProgramLineOfDisplay(const LadderProgram& program, bool commentLines, int d) {
  // Without comment lines the display lines and program lines are the same lines.
  if (!commentLines) return d;
  if (d < 0 || d >= kMaxDisplayLines || program.IsCommentLine(d)) return -1;
  return program.ProgramIndexOf(d);
}

}  // namespace fv::print
