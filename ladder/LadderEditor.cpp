// Editing logic of the ladder page: cursor and scroll rules, keys, tools, marking and the block
// clipboard, find and replace steps. Dialogs and messages are reached through LadderEditUi.
#include "ladder/LadderEditor.h"

#include "ladder/FunctionBlockKind.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "app/CommandIds.h"
#include "app/KeyCodes.h"

namespace fv {

namespace {

using namespace fv::app;

// The ladder toolbar's tools 1..14: the element kind a tool places and its pointer shapes.
struct ToolInfo {
  int kind;           // ElementKind index, -1 for the non-element tools
  int shape;          // over an allowed cell
  int invertedShape;  // the same while the kind's last contact was inverted
  int refusedShape;   // over a cell where the tool does not apply
};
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

constexpr int Letter(char c) { return VkA + (c - 'A'); }

bool IsContactColumn(int c) { return c == 0 || c == 2 || c == 4; }

// Undo step names of a contact or coil cell as the dialog left it.
EditStep ContactStep(const uint8_t* c) {
  if (c[0] == ' ') return {StepDelete, {}};
  if (c[0] == '-') return {StepWire, {}};
  std::string text = ContactText(c);
  if (text.size() == 2 && (text[0] == 'D' || text[0] == 'd')) text.resize(1);
  return {StepContact, text};
}
EditStep CoilStep(const uint8_t* c) {
  if (c[1] == ' ') return {StepDelete, {}};
  return {StepCoil, CoilText(c)};
}
bool IsLinkColumn(int c) { return c == 1 || c == 3 || c == 5; }

}  // namespace

int CoilTabOf(ElementKind k) { return InfoOf(k).asCoil ? IndexOf(k) - 1 : -1; }
ElementKind KindOfCoilTab(int tab) { return static_cast<ElementKind>(std::clamp(tab, 0, 6) + 1); }

LadderEditor::LadderEditor(ProjectData& project, RunState& run, LadderSession& session, LadderEditUi& ui)
    : project_(project), run_(run), session_(session), ui_(ui) {
  ResetView();
}

int LadderRowsThatFit(int pageHeight) {
  constexpr int kGridTop = 35, kRowHeight = 60, kBottomBorder = 2;
  return std::max(1, (pageHeight - kGridTop - kBottomBorder) / kRowHeight);
}

StripLines StripLinesFor(int visibleHeight, int lineHeight) {
  const StripLines full;
  if (full.Y(kStripLastLine) + lineHeight <= visibleHeight) return full;
  return StripLines{36, 15};
}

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

void LadderEditor::ClampCursor() {
  const int rows = Rows();
  const int maxTop = std::max(0, program().DisplayLineCount() - rows);
  TopLine = std::clamp(TopLine, 0, maxTop);
  CursorRow = std::clamp(CursorRow, 0, std::min(rows - 1, LastLine() - TopLine));
  CursorColumn = std::clamp(CursorColumn, 0, 6);
}

// ---------------------------------------------------------------- cursor movement

void LadderEditor::MoveUp() {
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

std::string LadderEditor::CellText(int line, int column) const {
  if (line < 0 || line > LastLine() || program().IsCommentLine(line) || IsLinkColumn(column)) return {};
  const uint8_t* c = program().Line(program().ProgramIndexOf(line)) + CellOffsetOfColumn(column);
  std::string text = column == 6 ? CoilText(c) : ContactText(c);
  if (text.size() == 2 && (text[0] == 'D' || text[0] == 'd')) text[1] = ' ';
  return text;
}

void LadderEditor::Modified(const EditStep& step) {
  program().RebuildJunctions();
  project_.ProjectModified = true;
  FullRepaint = true;
  ui_.EditMade(step);
}

// ---------------------------------------------------------------- keys

void LadderEditor::KeyDown(int vk) {
  SelectedTool = 0;
  FullRepaint = true;
  const bool live = Live();
  const int line = CursorLine();
  const bool comment = program().IsCommentLine(line);
  const int col = CursorColumn;
  const bool firstProgramLine = program().ProgramIndexOf(line) == 0;
  auto place = [&](ElementKind k) {
    if (live || comment) return;
    if (IsContactColumn(col)) PlaceContact(k, true);
    else if (col == 6 && InfoOf(k).asCoil) PlaceCoil(k);
  };

  switch (vk) {
    case VkShift: ShiftDown = true; return;
    case VkControl: DocumentCtrlDown = true; return;
    case VkLeft: MoveLeft(); return;
    case VkRight: MoveRight(); return;
    case VkUp: MoveUp(); return;
    case VkDown: MoveDown(); return;
    case VkPrior: PageUp(); return;
    case VkNext: PageDown(); return;
    case VkHome: Home(); return;
    case VkEnd: End(); return;
    case VkBack:
      if (live) return;
      MoveLeft();
      DeleteKey(true);
      return;
    case VkReturn:
      if (live) return;
      MoveDown();
      InsertProgramLine();
      return;
    case VkSpace:
      if (comment) EditComment();
      else if (IsLinkColumn(col)) {
        if (!live && !firstProgramLine) ToggleLink();
      } else if (col == 6) EditCoil();
      else if (!live) EditContact();
      return;
    case VkInsert:
      if (!live) InsertProgramLine();
      return;
    case VkDelete:
      if (live) return;
      if (MarkStart && MarkEnd) DeleteMarkedLines();
      else DeleteKey(false);
      return;
    case Letter('A'):
      if (live || comment || !IsContactColumn(col)) return;
      CellAt(line, col)[0] = '-';
      CellAt(line, col)[1] = '-';
      Modified({StepWire, {}});
      MoveRight();
      MoveRight();
      return;
    case Letter('C'):
      if (live) return;
      if (!DocumentCtrlDown) place(ElementKind::C);
      else if (MarkStart) Copy();
      return;
    case Letter('D'):
      if (live) return;
      if (!DocumentCtrlDown) {
        if (!comment && IsContactColumn(col)) PlaceContact(ElementKind::D, true);
      } else if (MarkStart && MarkEnd) {
        DeleteMarkedLines();
      }
      return;
    case Letter('F'): place(ElementKind::F); return;
    case Letter('G'): place(ElementKind::G); return;
    case Letter('H'): place(ElementKind::H); return;
    case Letter('M'): place(ElementKind::M); return;
    case Letter('Q'): place(ElementKind::Q); return;
    case Letter('T'): place(ElementKind::T); return;
    case Letter('I'): place(ElementKind::I); return;
    case Letter('L'):
      if (!live && !comment && IsLinkColumn(col) && !firstProgramLine) ToggleLink();
      return;
    case Letter('N'):
      if (!live) InsertComment();
      return;
    case Letter('V'):
      if (!live && DocumentCtrlDown && Clipboard.filled) Paste();
      return;
    case Letter('X'):
      if (!live && DocumentCtrlDown && MarkStart) Cut();
      return;
    default: return;
  }
}

void LadderEditor::KeyUp(int vk) {
  if (vk == VkShift) ShiftDown = false;
  if (vk == VkControl) DocumentCtrlDown = false;
}

void LadderEditor::ToggleLink() {
  uint8_t* f = FlagAt(CursorLine(), CursorColumn);
  *f = *f ? 0 : kVerticalLinkFlag;
  Modified({StepLink, {}});
}

void LadderEditor::DeleteKey(bool backspace) {
  const int line = CursorLine();
  const int col = CursorColumn;
  if (program().IsCommentLine(line)) {
    if (!backspace) AskAndDeleteLine();
    return;
  }
  if (IsLinkColumn(col)) {
    uint8_t* f = FlagAt(line, col);
    if (*f) {
      *f = 0;
      Modified({StepDelete, {}});
    } else if (!backspace) {
      AskAndDeleteLine();
    }
    return;
  }
  uint8_t* c = CellAt(line, col);
  if (col == 6) {
    if (c[1] != ' ') {
      c[0] = c[1] = c[2] = ' ';
      Modified({StepDelete, {}});
    } else if (!backspace) {
      AskAndDeleteLine();
    }
    return;
  }
  if (backspace) {
    c[0] = c[1] = ' ';
    *FlagAt(line, col + 1) = 0;
    Modified({StepDelete, {}});
  } else if (c[0] != ' ') {
    c[0] = c[1] = ' ';
    Modified({StepDelete, {}});
  } else {
    AskAndDeleteLine();
  }
}

void LadderEditor::AskAndDeleteLine() {
  const int line = CursorLine();
  const bool wasBusy = run_.UiBusy;
  run_.UiBusy = true;
  const bool yes = ui_.AskDeleteLine(line + 1);
  run_.UiBusy = wasBusy;
  if (!yes) return;
  if (program().IsCommentLine(line)) program().DeleteCommentLine(line);
  else program().DeleteProgramLine(line);
  ClampCursor();
  Modified({StepDeleteLine, {}});
}

void LadderEditor::InsertProgramLine() {
  if (program().InsertProgramLine(CursorLine())) Modified({StepInsertLine, {}});
}

void LadderEditor::InsertComment() {
  const int line = CursorLine();
  if (program().CommentLineCount >= kMaxCommentLines) return;
  if (!program().InsertCommentLine(line)) return;
  FullRepaint = true;
  if (ui_.RunCommentDialog(line)) {
    Modified({StepInsertComment, {}});
    CursorColumn = 0;
    MoveDown();
  } else {
    program().DeleteCommentLine(line);
    program().RebuildJunctions();
    ClampCursor();
  }
}

void LadderEditor::EditComment() {
  if (!ui_.RunCommentDialog(CursorLine())) return;
  Modified({StepComment, {}});
  CursorColumn = 0;
  MoveDown();
}

// ---------------------------------------------------------------- element dialogs

void LadderEditor::PlaceContact(ElementKind kind, bool byKey) {
  const int k = IndexOf(kind);
  ContactChoice choice;
  choice.tab = k;
  choice.number = kind == ElementKind::D ? 0 : LastNumber[static_cast<size_t>(k)];
  if (byKey) LastInverted[static_cast<size_t>(k)] = ShiftDown;
  choice.inverted = LastInverted[static_cast<size_t>(k)];
  OpenContactDialog(choice);
}

void LadderEditor::EditContact() {
  const uint8_t* c = CellAt(CursorLine(), CursorColumn);
  ContactChoice choice;
  if (auto kind = KindOfLetter(c[0])) {
    choice.tab = IndexOf(*kind);
    choice.number = std::max(0, NumberOfChar(c[1]));
    choice.inverted = IsInvertedLetter(c[0]);
  } else {
    choice.tab = c[0] == '-' ? kContactTabWire : kContactTabBlank;
  }
  OpenContactDialog(choice);
}

void LadderEditor::OpenContactDialog(ContactChoice choice) {
  const bool ok = ui_.RunContactDialog(choice);
  ShiftDown = false;
  FullRepaint = true;
  if (!ok) return;
  uint8_t* c = CellAt(CursorLine(), CursorColumn);
  if (choice.tab == kContactTabBlank) {
    c[0] = c[1] = ' ';
  } else if (choice.tab == kContactTabWire) {
    c[0] = c[1] = '-';
  } else {
    const auto& info = kElementKinds[choice.tab];
    c[0] = static_cast<uint8_t>(choice.inverted ? info.lower : info.upper);
    c[1] = info.maxNumber == 0 ? '-' : CharOfNumber(choice.number);
    LastInverted[static_cast<size_t>(choice.tab)] = choice.inverted;
    if (info.maxNumber != 0) LastNumber[static_cast<size_t>(choice.tab)] = choice.number;
  }
  Modified(ContactStep(c));
  MoveRight();
  MoveRight();
}

void LadderEditor::PlaceCoil(ElementKind kind) {
  const uint8_t* c = CellAt(CursorLine(), 6);
  if (c[1] == static_cast<uint8_t>(InfoOf(kind).upper)) {
    EditCoil();
    return;
  }
  CoilChoice choice;
  choice.tab = CoilTabOf(kind);
  OpenCoilDialog(choice);
}

void LadderEditor::EditCoil() {
  const uint8_t* c = CellAt(CursorLine(), 6);
  const auto kind = KindOfLetter(c[1]);
  if (Live() && !(kind && IsFunctionBlockKind(*kind))) return;
  CoilChoice choice;
  if (kind && InfoOf(*kind).asCoil) {
    choice.tab = CoilTabOf(*kind);
    choice.number = std::max(1, NumberOfChar(c[2]));
    choice.outputType = std::max(1, static_cast<int>(OutputTypeOfByte(c[0])));
    choice.existing = true;
  } else {
    choice.tab = kCoilTabBlank;
  }
  OpenCoilDialog(choice);
}

void LadderEditor::OpenCoilDialog(CoilChoice choice) {
  run_.ChangedBlockKind = 0;
  const bool ok = ui_.RunCoilDialog(choice);
  FullRepaint = true;
  if (!ok) return;
  uint8_t* c = CellAt(CursorLine(), 6);
  const auto kind = KindOfLetter(static_cast<uint8_t>(choice.kind));
  if (!kind) {
    c[0] = c[1] = c[2] = ' ';
  } else {
    c[1] = static_cast<uint8_t>(InfoOf(*kind).upper);
    c[2] = CharOfNumber(choice.number);
    c[0] = ByteOfOutputType(static_cast<OutputType>(choice.outputType));
    LastNumber[static_cast<size_t>(IndexOf(*kind))] = choice.number;
  }
  Modified(CoilStep(c));
  MoveRight();
  if (run_.MonitorMode && !run_.SimulationActive && run_.StationLinked && run_.ChangedBlockKind != 0)
    ui_.AskOnlineBlockWrite();
}

// ---------------------------------------------------------------- mouse and tools

void LadderEditor::HitTest(int x, int y, int X) {
  const int rows = Rows();
  const bool over = x >= X + 40 && x <= X + 465 && y >= 35 && y <= 60 * rows + 94;
  OverGrid = false;
  OverBlockCoil = false;
  if (!over) return;
  HoverColumn = std::min((x - X - 40) / 60, 6);
  HoverRow = std::min((y - 35) / 60, rows);
  const int line = TopLine + HoverRow;
  if (line > LastLine()) return;
  const bool comment = program().IsCommentLine(line);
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
    if (program().ProgramIndexOf(line) == 0) return;
    *FlagAt(line, col) = kVerticalLinkFlag;
    Modified({StepLink, {}});
    return;
  }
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
  if (SelectedTool != 0) {
    SelectedTool = 0;
    return false;
  }
  return OverGrid;
}

int LadderEditor::PointerShape(int x, int X) const {
  const ToolInfo& t = kTools[std::clamp(SelectedTool, 0, 14)];
  if (SelectedTool == 0) return OverGrid ? t.shape : t.refusedShape;
  const int col = HoverColumn;
  const bool inverted = t.kind >= 0 && LastInverted[static_cast<size_t>(t.kind)];
  const int allowed = inverted ? t.invertedShape : t.shape;
  if (SelectedTool >= app::ToolDelete) return OverGrid ? allowed : t.refusedShape;
  if (SelectedTool == app::ToolLink) return OverGrid && IsLinkColumn(col) ? allowed : t.refusedShape;
  if (SelectedTool == app::ToolWire) return OverGrid && IsContactColumn(col) ? allowed : t.refusedShape;
  if (OverGrid && IsContactColumn(col)) return allowed;
  const bool coils = InfoOf(static_cast<ElementKind>(t.kind)).asCoil;
  if (!coils) return t.refusedShape;
  if (OverGrid && col == 6) return kCoilShape;
  return x > X + 465 ? kRightOfGridShape : t.refusedShape;
}

// ---------------------------------------------------------------- marking, clipboard

bool LadderEditor::CanMark() const { return project_.LadderPage && !Live(); }

void LadderEditor::ClearMark() {
  if (MarkStart || MarkEnd) FullRepaint = true;
  MarkStart = MarkEnd = 0;
}

void LadderEditor::SetMarkStart() {
  const int line = std::min(TopLine + HoverRow + 1, LastLine() + 1);
  MarkStart = line;
  if (MarkEnd == 0) MarkEnd = line;
  if (MarkEnd < MarkStart) std::swap(MarkStart, MarkEnd);
  FullRepaint = true;
}

void LadderEditor::SetMarkEnd() {
  const int line = std::min(TopLine + HoverRow + 1, LastLine() + 1);
  MarkEnd = line;
  if (MarkStart == 0) MarkStart = line;
  if (MarkEnd < MarkStart) std::swap(MarkStart, MarkEnd);
  FullRepaint = true;
}

void LadderEditor::SelectTool(int tool) {
  if (tool == app::ToolDelete && MarkStart && MarkEnd && project_.LadderPage) {
    if (!Live()) DeleteMarkedLines();
    ClearMark();
    return;
  }
  SelectedTool = std::clamp(tool, 0, 14);
}

void LadderEditor::Copy() {
  if (!MarkStart || !MarkEnd) return;
  Clipboard = LineClipboard{};
  Clipboard.filled = true;
  Clipboard.first = MarkStart;
  Clipboard.last = MarkEnd;
  for (int d = MarkStart - 1; d <= MarkEnd - 1 && d <= LastLine(); ++d) {
    LineClipboard::Line l;
    l.kind = program().DisplayLineKind[static_cast<size_t>(d)];
    if (l.kind == 1) {
      l.comment = program().LineComments[static_cast<size_t>(d)];
    } else {
      const int L = program().ProgramIndexOf(d);
      std::memcpy(l.cells.data(), program().Line(L), kCellsPerLine);
      std::memcpy(l.flags.data(), program().LineFlags(L), kCellsPerLine);
      const auto kind = KindOfLetter(l.cells[kCoilKindOffset]);
      const int n = NumberOfChar(l.cells[kCoilNumberOffset]);
      if (kind && IsFunctionBlockKind(*kind) && n >= 1 && n <= kFunctionBlockEntryCount) {
        const auto k = static_cast<size_t>(IndexOf(*kind));
        Clipboard.present[k][static_cast<size_t>(n)] = true;
        Clipboard.data[k][static_cast<size_t>(n)] = (*program().TableOf(*kind))[n].d;
      }
    }
    Clipboard.lines.push_back(l);
  }
  ClearMark();
}

void LadderEditor::DeleteRange(int first, int last, const EditStep& step) {
  for (int i = first; i <= last; ++i) {
    const int d = first - 1;
    if (d > LastLine()) break;
    if (program().IsCommentLine(d)) program().DeleteCommentLine(d);
    else program().DeleteProgramLine(d);
  }
  const int rows = Rows();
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
  DeleteRange(Clipboard.first, Clipboard.last, {StepCut, {}});
}

void LadderEditor::Paste() {
  if (!Clipboard.filled) return;
  // The paste runs on a copy; the program takes it only when every line found room.
  LadderProgram trial = program();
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
    trial.DisplayLineKind[static_cast<size_t>(d)] = l.kind;
    if (d < trial.DisplayLineCount() - 1) ++d;
    ++moves;
  }
  for (const auto& info : kElementKinds) {
    FunctionBlockTable* table = trial.TableOf(info.kind);
    if (!table) continue;
    const auto k = static_cast<size_t>(IndexOf(info.kind));
    for (int n = 1; n <= kFunctionBlockEntryCount; ++n)
      if (Clipboard.present[k][static_cast<size_t>(n)]) (*table)[n].d = Clipboard.data[k][static_cast<size_t>(n)];
  }
  program() = trial;
  for (int i = 0; i < moves; ++i) MoveDown();
  Modified({StepPaste, {}});
}

// ---------------------------------------------------------------- find and replace

bool LadderEditor::CellMatches(int line, int column, SearchKind kind) const {
  if (program().IsCommentLine(line)) return false;
  const uint8_t* c = program().Line(program().ProgramIndexOf(line)) + CellOffsetOfColumn(column);
  if (column == 6) ++c;  // kind and number of the coil, not its output type
  if (kind == SearchKind::Element) {
    std::string t = session_.FindElementText;
    if (t.empty()) t = "  ";
    if (t.size() == 1) return c[0] == static_cast<uint8_t>(t[0]);
    return c[0] == static_cast<uint8_t>(t[0]) && c[1] == static_cast<uint8_t>(t[1]);
  }
  const auto k = KindOfLetter(c[0]);
  if (!k) return false;
  const int idx = SymbolIndexOf(*k, NumberOfChar(c[1]));
  if (idx < 0) return false;
  return session_.FindSymbolText == program().Symbols.label[idx];
}

namespace {
// One search step from (line, column); false past either end.
bool Step(const LadderProgram& p, int& line, int& col, bool up) {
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
  int line = CursorLine(), col = CursorColumn;
  while (Step(program(), line, col, up)) {
    if (CellMatches(line, col, kind)) {
      CursorColumn = col;
      ShowLine(line);
      return true;
    }
  }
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
  if (t.size() < 2) t.resize(2, ' ');
  const auto k0 = static_cast<uint8_t>(t[0]), k1 = static_cast<uint8_t>(t[1]);
  uint8_t* c = CellAt(line, column);
  if (column != 6) {
    c[0] = k0;
    c[1] = k1;
    return true;
  }
  if (k0 == ' ') {
    c[0] = c[1] = c[2] = ' ';
    return true;
  }
  const auto kind = KindOfLetter(k0);
  if (!kind || IsInvertedLetter(k0) || !InfoOf(*kind).asCoil) return false;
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
    do {
      bool doubleUsed = false;
      if (ReplaceCell(CursorLine(), CursorColumn, doubleUsed)) changed = true;
      else if (!ui_.AskReplaceRefused(session_.FindElementText, session_.ReplaceElementText, doubleUsed)) break;
    } while (FindStep(direction == ReplaceDirection::Up, SearchKind::Element, true, true));
  }
  if (changed) project_.ProjectModified = true;
  program().RebuildJunctions();
  FullRepaint = true;
  if (changed) ui_.EditMade({changeAll ? StepReplaceAll : StepReplace, {}});
}

// ---------------------------------------------------------------- drawing helpers

std::array<std::array<bool, 3>, kMaxDisplayLines> PassThroughFlags(const LadderProgram& program) {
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
  if (number < 1 || number > kFunctionBlockEntryCount) return none;  // a damaged number names no block
  return {line, *KindOfLetter(coil[1]), number};
}

void LadderEditor::PublishInfoBlock() {
  const InfoBlock b = InfoBlockChoice();
  run_.InfoBlockKind = b.line < 0 ? 0 : DocumentBlockCode(b.kind);
  run_.InfoBlockNumber = b.line < 0 ? 0 : b.number;
}

// ---------------------------------------------------------------- replace entries

ReplaceEntryCheck CheckReplaceEntry(const std::string& entry) {
  ReplaceEntryCheck r;
  std::string s = entry.substr(0, 2);
  if (s.size() == 2 && s[0] == ' ') s.erase(0, 1);
  if (s.empty() || s[0] == ' ') return r;
  const char f = s[0];
  if (f == '-') {
    r.text = "--";
    return r;
  }
  if (f == 'D' || f == 'd') {
    r.text = std::string{f, '-'};
    return r;
  }
  const auto kind = KindOfLetter(static_cast<uint8_t>(f));
  if (!kind) {
    r.errorType = 1;
    return r;
  }
  r.first = '1';
  r.last = static_cast<char>(CharOfNumber(InfoOf(*kind).maxNumber));
  const char n = s.size() == 2 ? static_cast<char>(std::toupper(static_cast<unsigned char>(s[1]))) : 0;
  if (!NumberInRange(*kind, NumberOfChar(static_cast<uint8_t>(n)))) {
    r.errorType = 2;
    return r;
  }
  r.text = std::string{f, n};
  return r;
}

}  // namespace fv
