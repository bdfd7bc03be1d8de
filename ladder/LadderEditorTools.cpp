// The mouse over the ladder grid and the toolbar tools it applies.
#include "ladder/LadderEditor.h"

#include <algorithm>

#include "app/CommandIds.h"
#include "ladder/LadderGridColumns.h"

namespace fv {

using namespace ladder_grid;

namespace {

// The ladder toolbar's tools 1..14: the element kind a tool places and its pointer shapes.
struct ToolInfo {
  int kind;           // ElementKind index, -1 for the non-element tools
  int shape;          // over an allowed cell
  int invertedShape;  // the same while the kind's last contact was inverted
  int refusedShape;   // over a cell where the tool does not apply
};
// The table is indexed by tool number 0..14. Only tools 1..9 carry an element kind.
constexpr ToolInfo kTools[15] = {
    {-1, 1, 1, 0},                                    // none
    {IndexOf(ElementKind::I), 3, 12, 4},  {IndexOf(ElementKind::Q), 5, 13, 4},
    {IndexOf(ElementKind::M), 6, 14, 4},  {IndexOf(ElementKind::T), 7, 15, 4},
    {IndexOf(ElementKind::C), 8, 16, 4},  {IndexOf(ElementKind::G), 10, 18, 4},
    {IndexOf(ElementKind::H), 32, 33, 4}, {IndexOf(ElementKind::F), 34, 35, 4},
    {IndexOf(ElementKind::D), 11, 19, 4},
    {-1, 20, 20, 21},  // horizontal wire
    {-1, 22, 22, 23},  // vertical link
    {-1, 26, 26, 27},  // delete
    {-1, 28, 28, 29},  // insert program line
    {-1, 30, 30, 31},  // insert comment line
};
constexpr int kCoilShape = 24, kRightOfGridShape = 25;

}  // namespace

void LadderEditor::HitTest(int x, int y, int X) {
  const int rows = Rows();
  // The grid spans x from X+40 to X+465 in 60-pixel columns, and y from 35 in 60-pixel rows, plus
  // one row below the page.
  const bool over = x >= X + 40 && x <= X + 465 && y >= 35 && y <= 60 * rows + 94;
  OverGrid = false;
  OverBlockCoil = false;
  if (!over) return;
  // For example, x = X+170 gives column 2. Pixels at the far right edge clamp to the coil column
  // 6.
  HoverColumn = std::min((x - X - 40) / 60, 6);
  HoverRow = std::min((y - 35) / 60, rows);
  const int line = TopLine + HoverRow;
  if (line > LastLine()) return;
  const bool comment = program().IsCommentLine(line);
  // For tools 1..ToolLink, a comment line does not count as over the grid, so those tools cannot
  // act on it.
  OverGrid = !(comment && SelectedTool >= 1 && SelectedTool <= app::ToolLink);
  if (HoverRow == rows) return;  // the row below the page shows no box
  if (session_.ShowBlockInfo && HoverColumn == 6 && !comment) {
    const auto kind = KindOfLetter(CellAt(line, 6)[1]);
    OverBlockCoil = kind && IsFunctionBlockKind(*kind);
  }
}

void LadderEditor::LeftPress() {
  ClearMark();
  if (!OverGrid) return;
  const int rows = Rows();
  // A click on the row below the page puts the cursor on the last row. The view scrolls one line
  // if more lines exist.
  if (HoverRow >= rows) {
    CursorRow = rows - 1;
    if (TopLine + rows <= LastLine()) ++TopLine;
  } else {
    CursorRow = HoverRow;
  }
  CursorColumn = HoverColumn;
  ClampCursor();
  FullRepaint = true;
  if (SelectedTool != 0 && !Live()) ApplyTool();
}

void LadderEditor::ApplyTool() {
  const int line = CursorLine();
  const int col = CursorColumn;
  const bool comment = program().IsCommentLine(line);
  const int tool = SelectedTool;
  // The line tools and the delete tool also act on comment lines. The remaining tools return on
  // them.
  if (tool == app::ToolInsertLine) {
    InsertProgramLine();
    return;
  }
  if (tool == app::ToolComment) {
    InsertComment();
    return;
  }
  if (tool == app::ToolDelete) {
    DeleteKey(false);
    return;
  }
  if (comment) return;
  if (tool == app::ToolWire) {
    if (!IsContactColumn(col)) {
      ui_.Beep();
      return;
    }
    CellAt(line, col)[0] = CellAt(line, col)[1] = '-';
    Modified({StepWire, {}});
    return;
  }
  if (tool == app::ToolLink) {
    if (!IsLinkColumn(col)) {
      ui_.Beep();
      return;
    }
    // No vertical link is placed on the first program line.
    if (program().ProgramIndexOf(line) == 0) return;
    *FlagAt(line, col) = kVerticalLinkFlag;
    Modified({StepLink, {}});
    return;
  }
  // Any remaining tool is an element tool, and its kind comes from kTools.
  const ElementKind kind = static_cast<ElementKind>(kTools[tool].kind);
  if (IsContactColumn(col)) PlaceContact(kind, false);
  else if (col == 6 && InfoOf(kind).asCoil) PlaceCoil(kind);
  else ui_.Beep();
}

void LadderEditor::DoubleClick() {
  ClearMark();
  const int line = CursorLine();
  if (program().IsCommentLine(line)) EditComment();
  else if (IsContactColumn(CursorColumn) && !Live()) EditContact();
  else if (CursorColumn == 6) EditCoil();
}

bool LadderEditor::RightPress() {
  // The first right-click only drops the tool and reports false. After that, it reports whether
  // the pointer is over the grid.
  if (SelectedTool != 0) {
    SelectedTool = 0;
    return false;
  }
  return OverGrid;
}

int LadderEditor::PointerShape(int x, int X) const {
  // The index is clamped, so an out-of-range tool number cannot read past kTools.
  const ToolInfo& t = kTools[std::clamp(SelectedTool, 0, 14)];
  if (SelectedTool == 0) return OverGrid ? t.shape : t.refusedShape;
  const int col = HoverColumn;
  const bool inverted = t.kind >= 0 && LastInverted[static_cast<size_t>(t.kind)];
  const int allowed = inverted ? t.invertedShape : t.shape;
  // Tools from ToolDelete upward need only the grid. Link and wire tools also need their column
  // kind.
  if (SelectedTool >= app::ToolDelete) return OverGrid ? allowed : t.refusedShape;
  if (SelectedTool == app::ToolLink) return OverGrid && IsLinkColumn(col) ? allowed : t.refusedShape;
  if (SelectedTool == app::ToolWire) return OverGrid && IsContactColumn(col) ? allowed : t.refusedShape;
  if (OverGrid && IsContactColumn(col)) return allowed;
  const bool coils = InfoOf(static_cast<ElementKind>(t.kind)).asCoil;
  if (!coils) return t.refusedShape;
  if (OverGrid && col == 6) return kCoilShape;
  // A coil-capable tool to the right of the grid gets its own shape.
  return x > X + 465 ? kRightOfGridShape : t.refusedShape;
}

void LadderEditor::SelectTool(int tool) {
  // Picking the delete tool while lines are marked deletes them instead (only when not live). The
  // mark is cleared either way.
  if (tool == app::ToolDelete && MarkStart && MarkEnd && project_.LadderPage) {
    if (!Live()) DeleteMarkedLines();
    ClearMark();
    return;
  }
  SelectedTool = std::clamp(tool, 0, 14);
}

}  // namespace fv
