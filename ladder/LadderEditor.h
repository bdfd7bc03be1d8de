// Editing logic of the ladder page without any window: the view state (cursor, scroll, mark,
// tools, hover), the key and tool rules, marking with copy/cut/paste, find and replace steps.
// Whatever needs a dialog or a message goes through LadderEditUi.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ladder/LadderProgram.h"
#include "project/ProjectData.h"
#include "project/RunState.h"
#include "project/UndoHistory.h"

namespace fv {

// Contact dialog tabs: the element kinds in ElementKind order, then the wire and the blank.
inline constexpr int kContactTabWire = 9;
inline constexpr int kContactTabBlank = 10;
// Coil dialog tabs: Q, M, T, C, G, H, F, then the blank (no coil).
inline constexpr int kCoilTabBlank = 7;
int CoilTabOf(ElementKind k);           // -1 for kinds without coils
ElementKind KindOfCoilTab(int tab);     // tab 0..6

struct ContactChoice {
  int tab = 0;
  int number = 0;
  bool inverted = false;
};
struct CoilChoice {
  int tab = 0;
  int number = 1;
  int outputType = 1;  // OutputType 1..4
  bool existing = false;
  char kind = ' ';  // result: the chosen kind letter, ' ' for no coil
};

// Values that live for the whole run, shared by the page, its dialogs and the online write.
struct LadderSession {
  int SymbolDisplayMode = 0;  // 0 both, 1 element names, 2 symbols
  bool ShowBlockInfo = true;
  std::string FindElementText = "  ";
  std::string ReplaceElementText = "  ";
  std::string FindSymbolText;
};

enum class ReplaceAnswer { Yes, No, Cancel };

class LadderEditUi {
 public:
  virtual ~LadderEditUi() = default;
  virtual void Beep() = 0;
  virtual bool RunContactDialog(ContactChoice& choice) = 0;
  virtual bool RunCoilDialog(CoilChoice& choice) = 0;
  virtual bool RunCommentDialog(int display) = 0;
  // "To Delete Line %02d." with the 1-based line; true for Yes.
  virtual bool AskDeleteLine(int displayLineNumber) = 0;
  virtual void PasteRefused() = 0;
  // Find and replace: not-found message (element or symbol text), the replace questions.
  virtual void SearchNotFound(bool symbol, const std::string& text) = 0;
  virtual ReplaceAnswer AskReplace(const std::string& find, const std::string& replacement) = 0;
  virtual bool AskReplaceAll() = 0;
  // "Can't Replace ..." question; true for Yes (go on).
  virtual bool AskReplaceRefused(const std::string& find, const std::string& replacement,
                                 bool doubleUsed) = 0;
  virtual void ShowReplaceDialog(bool visible) = 0;
  virtual void CloseReplaceDialog() = 0;
  // The coil dialog changed a block while monitoring a linked drive.
  virtual void AskOnlineBlockWrite() = 0;
  // The program was changed by `step` (the name of its undo step).
  virtual void EditMade(const EditStep& step) { (void)step; }
};

struct LineClipboard {
  bool filled = false;
  int first = 0, last = 0;  // display lines (1-based) the block came from
  struct Line {
    uint8_t kind = 0;
    LineComment comment;
    std::array<uint8_t, kCellsPerLine> cells{};
    std::array<uint8_t, kCellsPerLine> flags{};
  };
  std::vector<Line> lines;
  // [kind index][number 1..15]
  std::array<std::array<bool, 16>, kElementKindCount> present{};
  std::array<std::array<std::array<uint8_t, kFunctionBlockDataBytes>, 16>, kElementKindCount> data{};
};

// Pass-through flags of the comment lines for link positions 1..3 (index 0..2): a vertical link
// that runs on below the program line above the comment line.
std::array<std::array<bool, 3>, kMaxDisplayLines> PassThroughFlags(const LadderProgram& program);

enum class SearchKind { Element, Symbol };
enum class ReplaceDirection { Down = 0, Up = 1, AllRange = 2 };

// Page rows a ladder page `pageHeight` pixels high holds whole: the grid starts at y 35, a row is
// 60 pixels, and the bottom border needs 2 pixels below the last row. At least one.
int LadderRowsThatFit(int pageHeight);

// The lines of the I/O strip left of the rows: the legend at Top, then 21 more lines every Step
// pixels. At y 70 in 17-pixel steps when the page shows all of that; a page too short for it (a
// small screen, or a large scale factor) gets the header's own 15-pixel steps from just below the
// header, so the strip's last row ("AIN   R1 R2" and its marks) stays in view.
struct StripLines {
  int Top = 70;
  int Step = 17;
  int Y(int line) const { return Top + Step * line; }
};
inline constexpr int kStripLastLine = 21;
StripLines StripLinesFor(int visibleHeight, int lineHeight);

class LadderEditor {
 public:
  LadderEditor(ProjectData& project, RunState& run, LadderSession& session, LadderEditUi& ui);

  // ---- view state
  int TopLine = 0;
  int CursorRow = 0;
  int CursorColumn = 0;
  int SelectedTool = 0;
  int MarkStart = 0, MarkEnd = 0;
  int HoverColumn = 0, HoverRow = 0;
  bool OverGrid = false;
  bool OverBlockCoil = false;
  bool FullRepaint = true;
  std::array<int, kElementKindCount> LastNumber{};
  std::array<bool, kElementKindCount> LastInverted{};
  bool ShiftDown = false;
  bool DocumentCtrlDown = false;
  LineClipboard Clipboard;

  // Page rows shown: LadderRowsVisible, or fewer when the page's space holds fewer.
  int Rows() const;
  // The rows the page's height holds (0: not known, no limit). The cursor keeps its display
  // line; returns true when the rows shown changed.
  bool SetFitRows(int rows);
  int CursorLine() const { return TopLine + CursorRow; }
  int LastLine() const { return program().DisplayLineCount() - 1; }
  int ScrollMax() const { return 39 + program().CommentLineCount; }
  bool Live() const { return run_.LadderLive || run_.MonitorMode; }

  void ResetView();
  // Keeps the cursor inside the program after lines went away.
  void ClampCursor();

  // ---- cursor movement (also scroll bar line/page steps)
  void MoveLeft();
  void MoveRight();
  void MoveUp();
  void MoveDown();
  void PageUp();
  void PageDown();
  void Home() { CursorColumn = 0; }
  void End() { CursorColumn = 6; }
  void ScrollThumb(int position);
  // Puts display line `line` on the page (scrolling as little as possible).
  void ShowLine(int line);

  // ---- keys, mouse
  void KeyDown(int vk);
  void KeyUp(int vk);
  // Pointer at page pixel (x, y), X = ToolAnchorX1. Updates the hover values.
  void HitTest(int x, int y, int X);
  void LeftPress();   // at the hover cell; applies SelectedTool
  void DoubleClick();
  // Right button: true when the Mark popup is to open.
  bool RightPress();
  int PointerShape(int x, int X) const;

  // ---- mark popup
  bool CanMark() const;
  bool CanCutCopy() const { return CanMark() && MarkStart != 0; }
  bool CanPaste() const { return CanMark() && Clipboard.filled; }
  void SetMarkStart();
  void SetMarkEnd();
  void Copy();
  void Cut();
  void Paste();
  void DeleteMarkedLines();
  void SelectTool(int tool);

  // ---- find and replace
  bool FindStep(bool up, SearchKind kind, bool forReplace, bool changeAll);
  void ReplaceStep(ReplaceDirection direction, bool changeAll);
  // Cell test of a find; `line` is a display line, `column` 0, 2, 4 or 6.
  bool CellMatches(int line, int column, SearchKind kind) const;

  // Pass-through flags of the comment lines for link positions 1..3 (index 0..2).
  std::array<std::array<bool, 3>, kMaxDisplayLines> PassThrough() const;
  // The coil the block information box describes: program line, or -1.
  int InfoBlockLine() const;
  // The block the box shows: the coil under the pointer or at the cursor, on the page, with a
  // number that names a table entry, while the box is on; line -1 for none.
  struct InfoBlock {
    int line = -1;  // display line
    ElementKind kind = ElementKind::T;
    int number = 0;
  };
  InfoBlock InfoBlockChoice() const;
  // Publishes that block to RunState (InfoBlockKind/Number) for the monitor poll.
  void PublishInfoBlock();

  // Text form of the cell at display line/column ("I1", "--", "D ", "" for none).
  std::string CellText(int line, int column) const;

 private:
  int fitRows_ = 0;
  LadderProgram& program() { return project_.Ladder; }
  const LadderProgram& program() const { return project_.Ladder; }
  uint8_t* CellAt(int line, int column);
  uint8_t* FlagAt(int line, int column);
  void Modified(const EditStep& step);
  void PlaceContact(ElementKind kind, bool byKey);
  void EditContact();
  void OpenContactDialog(ContactChoice choice);
  void PlaceCoil(ElementKind kind);
  void EditCoil();
  void OpenCoilDialog(CoilChoice choice);
  void EditComment();
  void InsertComment();
  void InsertProgramLine();
  void AskAndDeleteLine();
  void ToggleLink();
  void DeleteKey(bool backspace);
  void ApplyTool();
  void ClearMark();
  void DeleteRange(int first, int last, const EditStep& step);
  bool ReplaceCell(int line, int column, bool& doubleUsed);

  ProjectData& project_;
  RunState& run_;
  LadderSession& session_;
  LadderEditUi& ui_;
};

// Normalises a replace entry: "" for a blank, "--", "D-"/"d-", or a kind letter with its number.
// errorType 1: not an element; 2: a kind letter with a missing or out-of-range number (first and
// last number characters given).
struct ReplaceEntryCheck {
  int errorType = 0;
  std::string text;
  char first = 0, last = 0;
};
ReplaceEntryCheck CheckReplaceEntry(const std::string& entry);

}  // namespace fv
