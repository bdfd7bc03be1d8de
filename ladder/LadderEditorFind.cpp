// Find and replace steps, and the check of a replace entry.
#include "ladder/LadderEditor.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "ladder/LadderGridColumns.h"

namespace fv {

using namespace ladder_grid;

bool LadderEditor::CellMatches(int line, int column, SearchKind kind) const {
  // Comment lines never match.
  if (program().IsCommentLine(line)) return false;
  const uint8_t* c = program().Line(program().ProgramIndexOf(line)) + CellOffsetOfColumn(column);
  if (column == 6) ++c;  // kind and number of the coil, not its output type
  // An element search compares raw bytes. A one-character text tests only the first byte, and an
  // empty text becomes two spaces, so it finds blank cells.
  if (kind == SearchKind::Element) {
    std::string t = session_.FindElementText;
    if (t.empty()) t = "  ";
    if (t.size() == 1) return c[0] == static_cast<uint8_t>(t[0]);
    return c[0] == static_cast<uint8_t>(t[0]) && c[1] == static_cast<uint8_t>(t[1]);
  }
  // A symbol search maps the cell's kind and number to a symbol index and compares its label.
  // Cells without a kind or a symbol never match.
  const auto k = KindOfLetter(c[0]);
  if (!k) return false;
  const int idx = SymbolIndexOf(*k, NumberOfChar(c[1]));
  if (idx < 0) return false;
  return session_.FindSymbolText == program().Symbols.label[idx];
}

namespace {
// One search step from (line, column); false past either end.
bool Step(const LadderProgram& p, int& line, int& col, bool up) {
  // Downward, column -1 (before the line) goes to column 0. A comment line or the coil wraps to
  // column 0 of the next line. Otherwise the step goes to the next even column: 0→2, 1→2, 4→6.
  // Link columns are never visited.
  if (!up) {
    if (col < 0) col = 0;
    else if (p.IsCommentLine(line) || col >= 6) {
      ++line;
      col = 0;
    } else {
      col = (col / 2 + 1) * 2;
    }
    return line < p.DisplayLineCount();
  }
  // Upward, a comment line or column 0 goes to the coil of the previous line. Otherwise the step
  // goes to the previous even column: 6→4, 5→4, 1→0.
  if (p.IsCommentLine(line) || col <= 0) {
    --line;
    col = 6;
  } else {
    col = ((col - 1) / 2) * 2;
  }
  return line >= 0;
}
}  // namespace

bool LadderEditor::FindStep(bool up, SearchKind kind, bool forReplace, bool changeAll) {
  // The step runs before the first test, so the cursor cell itself is never a hit.
  int line = CursorLine(), col = CursorColumn;
  while (Step(program(), line, col, up)) {
    if (CellMatches(line, col, kind)) {
      CursorColumn = col;
      ShowLine(line);
      return true;
    }
  }
  // A replace-all run stays silent because its caller reports the result. Only a plain find beeps.
  if (!(forReplace && changeAll)) {
    if (!forReplace) ui_.Beep();
    ui_.SearchNotFound(kind == SearchKind::Symbol,
                       kind == SearchKind::Symbol ? session_.FindSymbolText : session_.FindElementText);
  }
  return false;
}

bool LadderEditor::ReplaceCell(int line, int column, bool& doubleUsed) {
  doubleUsed = false;
  std::string t = session_.ReplaceElementText;
  // Short replace text is padded with spaces to two bytes.
  if (t.size() < 2) t.resize(2, ' ');
  const auto k0 = static_cast<uint8_t>(t[0]), k1 = static_cast<uint8_t>(t[1]);
  uint8_t* c = CellAt(line, column);
  // Contact columns take both bytes as they are.
  if (column != 6) {
    c[0] = k0;
    c[1] = k1;
    return true;
  }
  // A blank first character clears the whole coil cell.
  if (k0 == ' ') {
    c[0] = c[1] = c[2] = ' ';
    return true;
  }
  const auto kind = KindOfLetter(k0);
  // The replace is refused for an unknown letter, an inverted letter, or a kind that cannot be a
  // coil.
  if (!kind || IsInvertedLetter(k0) || !InfoOf(*kind).asCoil) return false;
  // A function block is checked for double use against the output type already at this line.
  // doubleUsed lets the caller's refusal dialog give the reason.
  if (IsFunctionBlockKind(*kind) &&
      program().IsDoubleUsed(*kind, NumberOfChar(k1), OutputTypeOfByte(c[0]), program().ProgramIndexOf(line))) {
    doubleUsed = true;
    return false;
  }
  // A coil of another kind starts as a plain output; set/reset/pulse belong to the old coil.
  if (c[1] != k0 || OutputTypeOfByte(c[0]) == OutputType::None) c[0] = kOutputTypeBytes[1];
  c[1] = k0;
  c[2] = k1;
  return true;
}

void LadderEditor::ReplaceStep(ReplaceDirection direction, bool changeAll) {
  if (Live()) return;
  const bool up = direction == ReplaceDirection::Up;
  // The view is saved so a failed search leaves the cursor where it was.
  const int saved[3] = {TopLine, CursorRow, CursorColumn};
  if (direction == ReplaceDirection::AllRange) {
    TopLine = 0;
    CursorRow = 0;
    CursorColumn = -1;
  }
  if (!FindStep(up, SearchKind::Element, true, changeAll)) {
    TopLine = saved[0];
    CursorRow = saved[1];
    CursorColumn = saved[2];
    // FindStep is silent in replace-all, so the not-found report is made here.
    if (changeAll) ui_.SearchNotFound(false, session_.FindElementText);
    return;
  }
  ui_.ShowReplaceDialog(false);
  bool changed = false;
  if (!changeAll) {
    switch (ui_.AskReplace(session_.FindElementText, session_.ReplaceElementText)) {
      case ReplaceAnswer::Yes: {
        bool doubleUsed = false;
        if (ReplaceCell(CursorLine(), CursorColumn, doubleUsed)) {
          changed = true;
        } else if (!ui_.AskReplaceRefused(session_.FindElementText, session_.ReplaceElementText, doubleUsed)) {
          ui_.CloseReplaceDialog();
          break;
        }
        ui_.ShowReplaceDialog(true);
        break;
      }
      case ReplaceAnswer::No: ui_.ShowReplaceDialog(true); break;
      case ReplaceAnswer::Cancel:
        ui_.ShowReplaceDialog(true);
        ui_.CloseReplaceDialog();
        break;
    }
  } else if (!ui_.AskReplaceAll()) {
    ui_.ShowReplaceDialog(true);
  } else {
    // The loop replaces every further hit until none remain, or until the user stops after a
    // refused cell.
    do {
      bool doubleUsed = false;
      if (ReplaceCell(CursorLine(), CursorColumn, doubleUsed)) changed = true;
      else if (!ui_.AskReplaceRefused(session_.FindElementText, session_.ReplaceElementText, doubleUsed)) break;
    } while (FindStep(direction == ReplaceDirection::Up, SearchKind::Element, true, true));
  }
  if (changed) project_.ProjectModified = true;
  // Junctions are rebuilt and the grid repainted even when nothing changed. An undo step is
  // recorded only after a real change.
  program().RebuildJunctions();
  FullRepaint = true;
  if (changed) ui_.EditMade({changeAll ? StepReplaceAll : StepReplace, {}});
}

// ---------------------------------------------------------------- replace entries

ReplaceEntryCheck CheckReplaceEntry(const std::string& entry) {
  ReplaceEntryCheck r;
  // Only two characters count. A leading space is dropped, so " X" reads as "X".
  std::string s = entry.substr(0, 2);
  if (s.size() == 2 && s[0] == ' ') s.erase(0, 1);
  // An empty or blank entry returns the default check, with no text and no error.
  if (s.empty() || s[0] == ' ') return r;
  const char f = s[0];
  // '-' always yields a wire, whatever follows it.
  if (f == '-') {
    r.text = "--";
    return r;
  }
  // An edge contact keeps its letter's case and gets '-' as its number.
  if (f == 'D' || f == 'd') {
    r.text = std::string{f, '-'};
    return r;
  }
  const auto kind = KindOfLetter(static_cast<uint8_t>(f));
  if (!kind) {
    r.errorType = 1;
    return r;
  }
  // The number range is filled in before the number check, so an error 2 can still show the
  // allowed range.
  r.first = '1';
  r.last = static_cast<char>(CharOfNumber(InfoOf(*kind).maxNumber));
  // The number character is upper-cased. A one-character entry passes 0 to NumberInRange.
  const char n = s.size() == 2 ? static_cast<char>(std::toupper(static_cast<unsigned char>(s[1]))) : 0;
  if (!NumberInRange(*kind, NumberOfChar(static_cast<uint8_t>(n)))) {
    r.errorType = 2;
    return r;
  }
  r.text = std::string{f, n};
  return r;
}


}  // namespace fv
