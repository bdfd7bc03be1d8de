// Editing logic of the ladder page: the view, cursor and scroll rules, cells, the block-info
// choice. Keys, tools, the clipboard and find/replace have files of their own
// (LadderEditorKeys, -Tools, -Clipboard, -Find). Dialogs and messages go through LadderEditUi.
#include "ladder/LadderEditor.h"

#include "ladder/FunctionBlockKind.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "app/CommandIds.h"
#include "app/KeyCodes.h"
#include "ladder/LadderGridColumns.h"

namespace fv {

using namespace ladder_grid;

int CoilTabOf(ElementKind k) { return InfoOf(k).asCoil ? IndexOf(k) - 1 : -1; }
ElementKind KindOfCoilTab(int tab) { return static_cast<ElementKind>(std::clamp(tab, 0, 6) + 1); }

LadderEditor::LadderEditor(ProjectData& project, RunState& run, LadderSession& session, LadderEditUi& ui)
    : project_(project), run_(run), session_(session), ui_(ui) {
  ResetView();
}

// For example, a page 400 pixels high holds (400 - 35 - 2) / 60 = 6 rows; a page shorter than 97
// pixels still gets 1.
int LadderRowsThatFit(int pageHeight) {
  constexpr int kGridTop = 35, kRowHeight = 60, kBottomBorder = 2;
  return std::max(1, (pageHeight - kGridTop - kBottomBorder) / kRowHeight);
}

// With the full strip the last line sits at 70 + 17 * 21 = 427, so it fits only when 427 plus the
// line height is within the visible height. Otherwise the strip's last line moves up to 36 + 15 *
// 21 = 351.
StripLines StripLinesFor(int visibleHeight, int lineHeight) {
  const StripLines full;
  if (full.Y(kStripLastLine) + lineHeight <= visibleHeight) return full;
  return StripLines{36, 15};
}

// A fitRows_ of 0 means the page height is not known and puts no limit on the rows.
int LadderEditor::Rows() const {
  const int rows = fitRows_ > 0 ? std::min(run_.LadderRowsVisible, fitRows_) : run_.LadderRowsVisible;
  return std::clamp(rows, 1, kProgramLines);
}

bool LadderEditor::SetFitRows(int rows) {
  const int before = Rows();
  const int line = CursorLine();
  fitRows_ = std::max(0, rows);
  if (Rows() == before) return false;
  // Keep the cursor's display line on the page: scroll rather than move the cursor.
  CursorRow = std::min(CursorRow, Rows() - 1);
  TopLine = line - CursorRow;
  ClampCursor();
  FullRepaint = true;
  return true;
}

// Zeroing InfoBlockKind and InfoBlockNumber here stops the monitor poll from asking for a block
// until one is published again.
void LadderEditor::ResetView() {
  TopLine = CursorRow = CursorColumn = 0;
  SelectedTool = 0;
  MarkStart = MarkEnd = 0;
  HoverColumn = HoverRow = 0;
  OverGrid = OverBlockCoil = false;
  LastNumber.fill(1);
  LastInverted.fill(false);
  ShiftDown = DocumentCtrlDown = false;
  run_.InfoBlockKind = run_.InfoBlockNumber = 0;
  FullRepaint = true;
}

// maxTop is the last TopLine that still fills a page. CursorRow is capped by both the page rows
// and the program's last line, so a short program never leaves the cursor below its end.
void LadderEditor::ClampCursor() {
  const int rows = Rows();
  const int maxTop = std::max(0, program().DisplayLineCount() - rows);
  TopLine = std::clamp(TopLine, 0, maxTop);
  CursorRow = std::clamp(CursorRow, 0, std::min(rows - 1, LastLine() - TopLine));
  CursorColumn = std::clamp(CursorColumn, 0, 6);
}

// ---------------------------------------------------------------- cursor movement

void LadderEditor::MoveUp() {
  // At row 0 the view scrolls instead of the cursor moving, and since every row shifts, the whole
  // page is repainted.
  if (CursorLine() == 0) return;
  if (CursorRow > 0) {
    --CursorRow;
  } else {
    --TopLine;
    FullRepaint = true;
  }
}

void LadderEditor::MoveDown() {
  if (CursorLine() >= LastLine()) return;
  if (CursorRow < Rows() - 1) {
    ++CursorRow;
  } else {
    ++TopLine;
    FullRepaint = true;
  }
}

void LadderEditor::MoveLeft() {
  if (CursorColumn > 0) {
    --CursorColumn;
  } else if (CursorLine() > 0) {
    CursorColumn = 6;
    MoveUp();
  }
}

void LadderEditor::MoveRight() {
  if (CursorColumn < 6) {
    ++CursorColumn;
  } else if (CursorLine() < LastLine()) {
    CursorColumn = 0;
    MoveDown();
  }
}

// Scrolls up to Rows() lines while keeping the cursor row. If the top is reached before the steps
// run out, the cursor jumps to row 0.
void LadderEditor::PageUp() {
  for (int i = 0; i < Rows(); ++i) {
    if (TopLine == 0) {
      CursorRow = 0;
      break;
    }
    --TopLine;
  }
  FullRepaint = true;
}

// When the last full page is reached early, the cursor goes to the last page row or to the
// program's last line, whichever comes first.
void LadderEditor::PageDown() {
  const int maxTop = std::max(0, program().DisplayLineCount() - Rows());
  for (int i = 0; i < Rows(); ++i) {
    if (TopLine >= maxTop) {
      CursorRow = std::min(Rows() - 1, LastLine() - TopLine);
      break;
    }
    ++TopLine;
  }
  FullRepaint = true;
}

// position is the wanted cursor line, and the cursor row is kept where the scroll range allows.
// For example, position 30 with CursorRow 3 and maxTop 25 gives TopLine 25 and CursorRow 5.
void LadderEditor::ScrollThumb(int position) {
  const int maxTop = std::max(0, program().DisplayLineCount() - Rows());
  position = std::clamp(position, 0, LastLine());
  TopLine = std::clamp(position - CursorRow, 0, maxTop);
  CursorRow = std::clamp(position - TopLine, 0, Rows() - 1);
  FullRepaint = true;
}

void LadderEditor::ShowLine(int line) {
  line = std::clamp(line, 0, LastLine());
  if (line < TopLine) TopLine = line;
  if (line > TopLine + Rows() - 1) TopLine = line - Rows() + 1;
  CursorRow = line - TopLine;
  FullRepaint = true;
}

// ---------------------------------------------------------------- cells

uint8_t* LadderEditor::CellAt(int line, int column) {
  return program().Line(program().ProgramIndexOf(line)) + CellOffsetOfColumn(column);
}

uint8_t* LadderEditor::FlagAt(int line, int column) {
  return program().LineFlags(program().ProgramIndexOf(line)) + CellOffsetOfColumn(column);
}

// D elements carry no number, so their second character is blanked: "D3" becomes "D ".
std::string LadderEditor::CellText(int line, int column) const {
  if (line < 0 || line > LastLine() || program().IsCommentLine(line) || IsLinkColumn(column)) return {};
  const uint8_t* c = program().Line(program().ProgramIndexOf(line)) + CellOffsetOfColumn(column);
  std::string text = column == 6 ? CoilText(c) : ContactText(c);
  if (text.size() == 2 && (text[0] == 'D' || text[0] == 'd')) text[1] = ' ';
  return text;
}

// Junctions are rebuilt before anything else, and only after that is the UI told the undo step's
// name.
void LadderEditor::Modified(const EditStep& step) {
  program().RebuildJunctions();
  project_.ProjectModified = true;
  FullRepaint = true;
  ui_.EditMade(step);
}

// ---------------------------------------------------------------- drawing helpers

std::array<std::array<bool, 3>, kMaxDisplayLines> PassThroughFlags(const LadderProgram& program) {
  // running carries the link states of the latest program line. Each comment line copies them,
  // while the entries of program lines stay false.
  std::array<std::array<bool, 3>, kMaxDisplayLines> out{};
  std::array<bool, 3> running{};
  for (int d = 0; d < program.DisplayLineCount(); ++d) {
    if (program.IsCommentLine(d)) {
      out[static_cast<size_t>(d)] = running;
      continue;
    }
    const uint8_t* c = program.Line(program.ProgramIndexOf(d));
    for (int p = 0; p < 3; ++p) {
      const uint8_t code = c[kLinkOffsets[p]];
      running[static_cast<size_t>(p)] = code == junction::Through || code == junction::LowerHalf;
    }
  }
  return out;
}

std::array<std::array<bool, 3>, kMaxDisplayLines> LadderEditor::PassThrough() const { return PassThroughFlags(program()); }

// A hovered block coil takes precedence over the cursor, and the cursor counts only in the coil
// column 6.
int LadderEditor::InfoBlockLine() const {
  int line = -1;
  if (OverBlockCoil) line = TopLine + HoverRow;
  else if (CursorColumn == 6) line = CursorLine();
  if (line < 0 || line > LastLine() || program().IsCommentLine(line)) return -1;
  const auto kind = KindOfLetter(program().Line(program().ProgramIndexOf(line))[kCoilKindOffset]);
  return kind && IsFunctionBlockKind(*kind) ? line : -1;
}

LadderEditor::InfoBlock LadderEditor::InfoBlockChoice() const {
  InfoBlock none;
  if (!project_.LadderPage || !session_.ShowBlockInfo) return none;
  const int line = InfoBlockLine();
  if (line < 0 || line < TopLine || line >= TopLine + Rows()) return none;
  const uint8_t* coil = program().Line(program().ProgramIndexOf(line)) + kCoilTypeOffset;
  const int number = NumberOfChar(coil[2]);
  // The number character is checked against the table size because NumberOfChar returns -1 for a
  // non-hex character.
  if (number < 1 || number > kFunctionBlockEntryCount) return none;  // a damaged number names no block
  return {line, *KindOfLetter(coil[1]), number};
}

void LadderEditor::PublishInfoBlock() {
  const InfoBlock b = InfoBlockChoice();
  // When no block is chosen, kind and number are both published as 0; otherwise the kind is the
  // document code (1 T, 2 C, 3 F, 4 G, 5 H).
  run_.InfoBlockKind = b.line < 0 ? 0 : DocumentBlockCode(b.kind);
  run_.InfoBlockNumber = b.line < 0 ? 0 : b.number;
}

}  // namespace fv
