// Marking lines and the block clipboard: copy, cut, paste.
#include "ladder/LadderEditor.h"

#include <algorithm>
#include <cstring>

#include "ladder/LadderGridColumns.h"

namespace fv {

using namespace ladder_grid;

// Marking is refused while live or off the ladder page.
bool LadderEditor::CanMark() const { return project_.LadderPage && !Live(); }

void LadderEditor::ClearMark() {
  // A repaint is requested only when a mark existed, so clearing an empty mark costs no redraw.
  if (MarkStart || MarkEnd) FullRepaint = true;
  MarkStart = MarkEnd = 0;
}

void LadderEditor::SetMarkStart() {
  // Mark values are 1-based display lines, and 0 means unset. The hovered line is capped at one
  // past LastLine. For example, TopLine 10 with HoverRow 3 gives mark 14, which is display index
  // 13.
  const int line = std::min(TopLine + HoverRow + 1, LastLine() + 1);
  MarkStart = line;
  // Setting only one end marks a single line.
  if (MarkEnd == 0) MarkEnd = line;
  // The swap keeps MarkStart <= MarkEnd, so a range marked bottom-up still copies top to bottom.
  if (MarkEnd < MarkStart) std::swap(MarkStart, MarkEnd);
  FullRepaint = true;
}

void LadderEditor::SetMarkEnd() {
  const int line = std::min(TopLine + HoverRow + 1, LastLine() + 1);
  MarkEnd = line;
  if (MarkStart == 0) MarkStart = line;
  // The swap keeps the range ordered after either end moves.
  if (MarkEnd < MarkStart) std::swap(MarkStart, MarkEnd);
  FullRepaint = true;
}

void LadderEditor::Copy() {
  if (!MarkStart || !MarkEnd) return;
  Clipboard = LineClipboard{};
  Clipboard.filled = true;
  Clipboard.first = MarkStart;
  Clipboard.last = MarkEnd;
  // The 1-based marks become 0-based display indices. The loop stops at LastLine, so a mark one
  // past it adds no line.
  for (int d = MarkStart - 1; d <= MarkEnd - 1 && d <= LastLine(); ++d) {
    LineClipboard::Line l;
    l.kind = program().DisplayLineKind[static_cast<size_t>(d)];
    // Kind 1 is a comment line, and only its text is kept. A program line is found through
    // ProgramIndexOf, which skips comment lines.
    if (l.kind == 1) {
      l.comment = program().LineComments[static_cast<size_t>(d)];
    } else {
      const int L = program().ProgramIndexOf(d);
      std::memcpy(l.cells.data(), program().Line(L), kCellsPerLine);
      std::memcpy(l.flags.data(), program().LineFlags(L), kCellsPerLine);
      const auto kind = KindOfLetter(l.cells[kCoilKindOffset]);
      const int n = NumberOfChar(l.cells[kCoilNumberOffset]);
      // A function-block coil with a valid number also carries its table data, so Paste can
      // restore the block's settings.
      if (kind && IsFunctionBlockKind(*kind) && n >= 1 && n <= kFunctionBlockEntryCount) {
        const auto k = static_cast<size_t>(IndexOf(*kind));
        Clipboard.present[k][static_cast<size_t>(n)] = true;
        Clipboard.data[k][static_cast<size_t>(n)] = (*program().TableOf(*kind))[n].d;
      }
    }
    Clipboard.lines.push_back(l);
  }
  // The mark ends with every copy, which is why Cut reads the range from Clipboard.first/last.
  ClearMark();
}

void LadderEditor::DeleteRange(int first, int last, const EditStep& step) {
  // Each deletion moves the following lines up, so the same index (first - 1) is removed each
  // time. The loop only counts lines, and it stops once that index runs past the end.
  for (int i = first; i <= last; ++i) {
    const int d = first - 1;
    if (d > LastLine()) break;
    if (program().IsCommentLine(d)) program().DeleteCommentLine(d);
    else program().DeleteProgramLine(d);
  }
  const int rows = Rows();
  // If the view would now reach past ScrollMax, it scrolls so the last page fills the window.
  if (TopLine + CursorRow + rows - 1 > ScrollMax()) {
    TopLine = std::max(0, program().DisplayLineCount() - rows);
    CursorRow = std::min(CursorRow, rows - 1);
  }
  ClampCursor();
  ClearMark();
  Modified(step);
}

void LadderEditor::DeleteMarkedLines() {
  if (!MarkStart || !MarkEnd) return;
  DeleteRange(MarkStart, MarkEnd, {StepDeleteLines, {}});
}

void LadderEditor::Cut() {
  if (!MarkStart || !MarkEnd) return;
  Copy();
  // Copy has already cleared the mark, so the range comes from the clipboard.
  DeleteRange(Clipboard.first, Clipboard.last, {StepCut, {}});
}

void LadderEditor::Paste() {
  if (!Clipboard.filled) return;
  // The paste runs on a copy; the program takes it only when every line found room.
  LadderProgram trial = program();
  // Each line goes in at d and d then advances, so pasted lines keep their order. A refusal leaves
  // the real program untouched.
  int d = CursorLine();
  int moves = 0;
  for (const auto& l : Clipboard.lines) {
    if (l.kind == 1) {
      if (!trial.InsertCommentLine(d)) {
        ui_.PasteRefused();
        return;
      }
      trial.LineComments[static_cast<size_t>(d)] = l.comment;
    } else {
      if (!trial.InsertProgramLine(d)) {
        ui_.PasteRefused();
        return;
      }
      const int L = trial.ProgramIndexOf(d);
      std::memcpy(trial.Line(L), l.cells.data(), kCellsPerLine);
      std::memcpy(trial.LineFlags(L), l.flags.data(), kCellsPerLine);
    }
    // The kind is set after the insert so the new slot matches the clipboard line.
    trial.DisplayLineKind[static_cast<size_t>(d)] = l.kind;
    // d stops at the last display line rather than running past it.
    if (d < trial.DisplayLineCount() - 1) ++d;
    ++moves;
  }
  // Only the block entries recorded as present by Copy are overwritten. Other entries keep the
  // target's data.
  for (const auto& info : kElementKinds) {
    FunctionBlockTable* table = trial.TableOf(info.kind);
    if (!table) continue;
    const auto k = static_cast<size_t>(IndexOf(info.kind));
    for (int n = 1; n <= kFunctionBlockEntryCount; ++n)
      if (Clipboard.present[k][static_cast<size_t>(n)]) (*table)[n].d = Clipboard.data[k][static_cast<size_t>(n)];
  }
  program() = trial;
  // The cursor is moved down once per pasted line.
  for (int i = 0; i < moves; ++i) MoveDown();
  Modified({StepPaste, {}});
}

}  // namespace fv
