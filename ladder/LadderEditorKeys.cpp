// Keys of the ladder page and the element dialogs they open.
#include "ladder/LadderEditor.h"

#include <algorithm>
#include <string>

#include "app/KeyCodes.h"
#include "ladder/LadderGridColumns.h"

namespace fv {

using namespace ladder_grid;

namespace {

using namespace fv::app;

// Letter key codes are taken as consecutive from VkA, so Letter('D') is VkA + 3.
constexpr int Letter(char c) { return VkA + (c - 'A'); }

// Undo step names of a contact or coil cell as the dialog left it.
EditStep ContactStep(const uint8_t* c) {
  // A blank cell names a delete step and a wire names a wire step. An edge contact is named by its
  // letter alone.
  if (c[0] == ' ') return {StepDelete, {}};
  if (c[0] == '-') return {StepWire, {}};
  std::string text = ContactText(c);
  if (text.size() == 2 && (text[0] == 'D' || text[0] == 'd')) text.resize(1);
  return {StepContact, text};
}
EditStep CoilStep(const uint8_t* c) {
  // A blank coil kind byte means the coil was cleared.
  if (c[1] == ' ') return {StepDelete, {}};
  return {StepCoil, CoilText(c)};
}

}  // namespace

void LadderEditor::KeyDown(int vk) {
  // Any key drops the selected tool and requests a full repaint.
  SelectedTool = 0;
  FullRepaint = true;
  const bool live = Live();
  const int line = CursorLine();
  const bool comment = program().IsCommentLine(line);
  const int col = CursorColumn;
  const bool firstProgramLine = program().ProgramIndexOf(line) == 0;
  // Contact columns open the contact dialog as a key action, so Shift picks inversion. The coil
  // column accepts only kinds usable as coils. Links and comment lines are ignored.
  auto place = [&](ElementKind k) {
    if (live || comment) return;
    if (IsContactColumn(col)) PlaceContact(k, true);
    else if (col == 6 && InfoOf(k).asCoil) PlaceCoil(k);
  };

  switch (vk) {
    // Shift and Ctrl are kept as held flags until KeyUp. The letter cases below read them.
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
    // Backspace removes the cell to the left of the cursor, in backspace mode.
    case VkBack:
      if (live) return;
      MoveLeft();
      DeleteKey(true);
      return;
    // Enter moves down first, then inserts a program line at the line reached.
    case VkReturn:
      if (live) return;
      MoveDown();
      InsertProgramLine();
      return;
    case VkSpace:
      // Comments and coils can be opened even while live. EditCoil itself limits live edits to
      // function blocks. A link is never toggled on the first program line.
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
      // With a full mark, Delete removes the marked lines instead of one cell.
      if (MarkStart && MarkEnd) DeleteMarkedLines();
      else DeleteKey(false);
      return;
    case Letter('A'):
      if (live || comment || !IsContactColumn(col)) return;
      // 'A' writes a wire, then steps two columns to the next contact column.
      CellAt(line, col)[0] = '-';
      CellAt(line, col)[1] = '-';
      Modified({StepWire, {}});
      MoveRight();
      MoveRight();
      return;
    case Letter('C'):
      if (live) return;
      // Ctrl+C needs only MarkStart here, but Copy returns at once unless both ends are set.
      if (!DocumentCtrlDown) place(ElementKind::C);
      else if (MarkStart) Copy();
      return;
    case Letter('D'):
      if (live) return;
      if (!DocumentCtrlDown) {
        // The edge contact has no coil form, so D acts only in contact columns.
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
  // The flag toggles between 0 and the vertical-link value. Any other non-zero value counts as set
  // and is cleared.
  uint8_t* f = FlagAt(CursorLine(), CursorColumn);
  *f = *f ? 0 : kVerticalLinkFlag;
  Modified({StepLink, {}});
}

void LadderEditor::DeleteKey(bool backspace) {
  const int line = CursorLine();
  const int col = CursorColumn;
  if (program().IsCommentLine(line)) {
    // On a comment line, Delete offers to delete the line and Backspace does nothing.
    if (!backspace) AskAndDeleteLine();
    return;
  }
  if (IsLinkColumn(col)) {
    uint8_t* f = FlagAt(line, col);
    // A set link is cleared. If there is no link, Delete offers to delete the whole line.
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
    // A filled coil loses all three bytes. An empty coil makes Delete offer to delete the line.
    if (c[1] != ' ') {
      c[0] = c[1] = c[2] = ' ';
      Modified({StepDelete, {}});
    } else if (!backspace) {
      AskAndDeleteLine();
    }
    return;
  }
  // Backspace always clears the contact and the link flag to its right. Delete clears a filled
  // contact, or offers line deletion on an empty one.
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
  // The comment limit is checked before inserting anything.
  if (program().CommentLineCount >= kMaxCommentLines) return;
  if (!program().InsertCommentLine(line)) return;
  FullRepaint = true;
  // On cancel, the empty comment line is removed again and the junctions are rebuilt. No undo step
  // is recorded.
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
  // D always starts at number 0. Other kinds reuse the last number placed.
  choice.number = kind == ElementKind::D ? 0 : LastNumber[static_cast<size_t>(k)];
  // By key, holding Shift sets inversion and is remembered. By tool, the kind's last inversion is
  // reused.
  if (byKey) LastInverted[static_cast<size_t>(k)] = ShiftDown;
  choice.inverted = LastInverted[static_cast<size_t>(k)];
  OpenContactDialog(choice);
}

void LadderEditor::EditContact() {
  const uint8_t* c = CellAt(CursorLine(), CursorColumn);
  ContactChoice choice;
  if (auto kind = KindOfLetter(c[0])) {
    choice.tab = IndexOf(*kind);
    // A negative NumberOfChar result becomes 0.
    choice.number = std::max(0, NumberOfChar(c[1]));
    choice.inverted = IsInvertedLetter(c[0]);
  } else {
    // A cell with no known kind opens on the wire or blank tab.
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
    // Kinds with no numbers store '-' as their second byte. Only numbered kinds update LastNumber.
    c[1] = info.maxNumber == 0 ? '-' : CharOfNumber(choice.number);
    LastInverted[static_cast<size_t>(choice.tab)] = choice.inverted;
    if (info.maxNumber != 0) LastNumber[static_cast<size_t>(choice.tab)] = choice.number;
  }
  Modified(ContactStep(c));
  // Two steps right reach the next contact column.
  MoveRight();
  MoveRight();
}

void LadderEditor::PlaceCoil(ElementKind kind) {
  const uint8_t* c = CellAt(CursorLine(), 6);
  // If the coil already has this kind, it is edited rather than replaced.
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
  // While live, only function-block coils can be opened.
  if (Live() && !(kind && IsFunctionBlockKind(*kind))) return;
  CoilChoice choice;
  if (kind && InfoOf(*kind).asCoil) {
    choice.tab = CoilTabOf(*kind);
    // An existing coil opens with a number and output type of at least 1.
    choice.number = std::max(1, NumberOfChar(c[2]));
    choice.outputType = std::max(1, static_cast<int>(OutputTypeOfByte(c[0])));
    choice.existing = true;
  } else {
    choice.tab = kCoilTabBlank;
  }
  OpenCoilDialog(choice);
}

void LadderEditor::OpenCoilDialog(CoilChoice choice) {
  // ChangedBlockKind is reset first, so the test after the dialog sees only this dialog's changes.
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
  // The online block write is offered only in monitor mode, with a linked station, no simulation,
  // and a changed block.
  if (run_.MonitorMode && !run_.SimulationActive && run_.StationLinked && run_.ChangedBlockKind != 0)
    ui_.AskOnlineBlockWrite();
}

}  // namespace fv
