// Editing rules of the ladder page without windows: cursor and scroll ends, keys, find and
// replace steps, replace entries, paste limits, pass-through flags of comment lines.
#include <gtest/gtest.h>

#include <deque>

#include "app/KeyCodes.h"
#include "ladder/LadderEditor.h"

namespace fv {
namespace {

// Answers as scripted and records what would have been shown.
struct ScriptedUi : LadderEditUi {
  // Answers are taken front first by Next, one for each dialog or question in the order the editor
  // raises them. Once the queue is empty, every such call reports false.
  std::deque<bool> dialogAnswers;  // contact, coil, comment dialogs and delete questions
  // One answer is popped per AskReplace call, and an empty queue answers ReplaceAnswer::No.
  std::deque<ReplaceAnswer> replaceAnswers;
  // AskReplaceAll and AskReplaceRefused share this queue through TakeYesNo, and an empty queue
  // answers false.
  std::deque<bool> yesNo;
  // Message codes and tags are kept in call order, so tests read back() for the last thing the
  // editor would have shown.
  std::vector<std::string> shown;
  int beeps = 0;
  int contactDialogs = 0, coilDialogs = 0;
  // This is a copy of the choice the editor offered, taken before contactResult may overwrite it,
  // so tests can check what was proposed.
  ContactChoice lastContact;
  CoilChoice lastCoil;
  // A tab of -1 leaves the editor's choice untouched. A tab of 0 or more replaces the whole choice
  // before the scripted answer is returned.
  ContactChoice contactResult{-1};
  CoilChoice coilResult{-1};

  // Pops one answer, and an empty queue counts as a cancelled dialog.
  bool Next() {
    if (dialogAnswers.empty()) return false;
    const bool a = dialogAnswers.front();
    dialogAnswers.pop_front();
    return a;
  }
  void Beep() override { ++beeps; }
  bool RunContactDialog(ContactChoice& c) override {
    ++contactDialogs;
    lastContact = c;
    if (contactResult.tab >= 0) c = contactResult;
    return Next();
  }
  bool RunCoilDialog(CoilChoice& c) override {
    ++coilDialogs;
    lastCoil = c;
    if (coilResult.tab >= 0) c = coilResult;
    return Next();
  }
  bool RunCommentDialog(int) override { return Next(); }
  bool AskDeleteLine(int n) override {
    // The line number is recorded as "delete n" before the scripted answer is taken.
    shown.push_back("delete " + std::to_string(n));
    return Next();
  }
  void PasteRefused() override { shown.push_back("6001"); }
  void SearchNotFound(bool symbol, const std::string& text) override {
    // Symbol searches record code 6006 and element searches 6005, each followed by the searched
    // text.
    shown.push_back(std::string(symbol ? "6006 " : "6005 ") + text);
  }
  ReplaceAnswer AskReplace(const std::string& f, const std::string& r) override {
    shown.push_back("6008 " + f + " " + r);
    const ReplaceAnswer a = replaceAnswers.empty() ? ReplaceAnswer::No : replaceAnswers.front();
    if (!replaceAnswers.empty()) replaceAnswers.pop_front();
    return a;
  }
  bool AskReplaceAll() override {
    shown.push_back("6009");
    return TakeYesNo();
  }
  bool AskReplaceRefused(const std::string& f, const std::string& r, bool doubleUsed) override {
    // The " double" suffix marks a refusal caused by a coil already in use, which is what
    // ReplaceIntoADoubleUsedCoil checks for.
    shown.push_back("6016 " + f + " " + r + (doubleUsed ? " double" : ""));
    return TakeYesNo();
  }
  bool TakeYesNo() {
    const bool a = !yesNo.empty() && yesNo.front();
    if (!yesNo.empty()) yesNo.pop_front();
    return a;
  }
  // Opening the replace dialog leaves no trace; only closing it is recorded.
  void ShowReplaceDialog(bool) override {}
  void CloseReplaceDialog() override { shown.push_back("close"); }
  void AskOnlineBlockWrite() override { shown.push_back("online"); }
};

class EditorTest : public ::testing::Test {
 protected:
  // The editor takes references to the other four members, which are declared before it and so are
  // already constructed. ResetView runs after the 14-row count and the page flag are set. Later
  // tests rely on those 14 rows, for instance a last TopLine of 40 - 14 = 26.
  EditorTest() : editor(project, run, session, ui) {
    run.LadderRowsVisible = 14;
    project.LadderPage = true;
    editor.ResetView();
  }
  // Takes a program line index, not a display line. Contact columns hold two bytes and link
  // columns one, so columns 0, 1, 2, 5 and 6 start at bytes 0, 2, 3, 8 and 9.
  uint8_t* At(int line, int col) { return project.Ladder.Line(line) + CellOffsetOfColumn(col); }
  // Only the two text bytes are written. RebuildJunctions then brings the link cells and flags in
  // line with the new cell.
  void Contact(int line, int col, const char* t) {
    At(line, col)[0] = static_cast<uint8_t>(t[0]);
    At(line, col)[1] = static_cast<uint8_t>(t[1]);
    project.Ladder.RebuildJunctions();
  }
  void Coil(int line, const char* t) {
    // The coil cell holds an output-type byte, here kOutputTypeBytes[1], followed by the two text
    // characters.
    At(line, 6)[0] = kOutputTypeBytes[1];
    At(line, 6)[1] = static_cast<uint8_t>(t[0]);
    At(line, 6)[2] = static_cast<uint8_t>(t[1]);
    project.Ladder.RebuildJunctions();
  }
  void Go(int line, int col) {
    // ShowLine brings the line into view first, and the column is set directly afterwards.
    editor.ShowLine(line);
    editor.CursorColumn = col;
  }

  ProjectData project;
  RunState run;
  LadderSession session;
  ScriptedUi ui;
  LadderEditor editor;
};

TEST_F(EditorTest, CursorStopsAtTheEnds) {
  editor.MoveLeft();
  editor.MoveUp();
  EXPECT_EQ(editor.CursorLine(), 0);
  EXPECT_EQ(editor.CursorColumn, 0);
  Go(39, 6);
  editor.MoveRight();
  editor.MoveDown();
  EXPECT_EQ(editor.CursorLine(), 39);
  EXPECT_EQ(editor.CursorColumn, 6);
  EXPECT_EQ(editor.TopLine, 40 - 14);
  // Left from column 0 goes to the coil column of the line above, scrolling at the page top.
  editor.TopLine = 5;
  editor.CursorRow = 0;
  editor.CursorColumn = 0;
  editor.MoveLeft();
  EXPECT_EQ(editor.TopLine, 4);
  EXPECT_EQ(editor.CursorColumn, 6);
}

TEST_F(EditorTest, PagingStopsAtTheEndsAndTheThumbKeepsTheRow) {
  editor.CursorRow = 5;
  // PageUp near the top clamps TopLine to 0 and moves the cursor to row 0.
  editor.PageUp();
  EXPECT_EQ(editor.TopLine, 0);
  EXPECT_EQ(editor.CursorRow, 0);
  editor.CursorRow = 3;
  // From TopLine 0, one page gives 14. The next page would give 28, which is clamped to 40 - 14 =
  // 26 and puts the cursor on the last row, 13.
  editor.PageDown();
  EXPECT_EQ(editor.TopLine, 14);
  editor.PageDown();
  EXPECT_EQ(editor.TopLine, 26);
  EXPECT_EQ(editor.CursorRow, 13);
  editor.CursorRow = 4;
  editor.ScrollThumb(10);
  EXPECT_EQ(editor.TopLine, 6);
  EXPECT_EQ(editor.CursorRow, 4);
}

TEST_F(EditorTest, PlacingContactsByKeyUsesShiftAndRemembersTheResult) {
  Go(0, 0);
  ui.dialogAnswers = {true};
  ui.contactResult = {3, 6, true};
  // Shift makes the offered T contact inverted with number 1. The scripted result (tab 3, number
  // 6, inverted) is written as "t6", and 6 becomes the remembered T number. The shift state is
  // dropped after one key, and the cursor steps to the next contact column.
  editor.KeyDown(app::VkShift);
  editor.KeyDown(app::VkA + ('T' - 'A'));
  EXPECT_EQ(ui.lastContact.tab, 3);
  EXPECT_EQ(ui.lastContact.number, 1);
  EXPECT_TRUE(ui.lastContact.inverted);
  EXPECT_EQ(ContactText(At(0, 0)), "t6");
  EXPECT_EQ(editor.LastNumber[IndexOf(ElementKind::T)], 6);
  EXPECT_FALSE(editor.ShiftDown);
  EXPECT_EQ(editor.CursorColumn, 2);
  // From column 4 two steps right reach the coil column.
  Go(0, 4);
  ui.dialogAnswers = {true};
  ui.contactResult = {8, 0, false};
  editor.KeyDown(app::VkA + ('D' - 'A'));
  EXPECT_EQ(ContactText(At(0, 4)), "D-");
  EXPECT_EQ(editor.CursorColumn, 6);
}

TEST_F(EditorTest, EditKeysDoNothingWhileLive) {
  // In monitor mode each editing key is swallowed: no cell changes, no dialog, no message and no
  // modified flag.
  run.MonitorMode = true;
  Contact(1, 0, "I1");
  Go(1, 0);
  for (int vk : {int(app::VkDelete), int(app::VkBack), int(app::VkInsert), int(app::VkReturn), app::VkA + ('A' - 'A'),
                 app::VkA + ('N' - 'A'), int(app::VkSpace)})
    editor.KeyDown(vk);
  EXPECT_EQ(ContactText(At(1, 0)), "I1");
  EXPECT_EQ(ui.contactDialogs, 0);
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_FALSE(project.ProjectModified);
}

// Key rows that need no dialog: start cell, key, where the cursor ends and one cell afterwards
// (a contact's text, or "3"/"0" for a link flag). Line 1 starts with an I1 contact.
struct KeyCase {
  const char* name;
  int line, col, vk;
  int wantLine, wantCol;
  // The probe cell is given as a display line and a column. For odd (link) columns the flag byte
  // is compared as a number; for even columns the contact text is compared.
  int probeLine, probeCol;
  const char* probe;
};
class KeyRowTest : public EditorTest, public ::testing::WithParamInterface<KeyCase> {};
TEST_P(KeyRowTest, Acts) {
  const KeyCase& c = GetParam();
  Contact(1, 0, "I1");
  Go(c.line, c.col);
  editor.KeyDown(c.vk);
  EXPECT_EQ(editor.CursorLine(), c.wantLine);
  EXPECT_EQ(editor.CursorColumn, c.wantCol);
  // Converts the probe's display line to a program line; with no comment lines here, both are the
  // same.
  const int L = project.Ladder.ProgramIndexOf(c.probeLine);
  if (c.probeCol % 2 == 1)
    EXPECT_EQ(std::to_string(project.Ladder.LineFlags(L)[CellOffsetOfColumn(c.probeCol)]), c.probe);
  else
    EXPECT_EQ(ContactText(At(L, c.probeCol)), c.probe);
  EXPECT_EQ(ui.contactDialogs + ui.coilDialogs, 0);
}
constexpr int kKeyA = app::VkA, kKeyL = app::VkA + ('L' - 'A');
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyRowTest,
    ::testing::Values(KeyCase{"AWireThenNextContactColumn", 0, 2, kKeyA, 0, 4, 0, 2, "--"},
                      KeyCase{"AInTheCoilColumnDoesNothing", 0, 6, kKeyA, 0, 6, 0, 4, ""},
                      KeyCase{"AInALinkColumnDoesNothing", 1, 1, kKeyA, 1, 1, 1, 1, "0"},
                      KeyCase{"EnterInsertsBelowTheCursor", 0, 0, app::VkReturn, 1, 0, 2, 0, "I1"},
                      KeyCase{"InsertAtTheCursorLine", 1, 3, app::VkInsert, 1, 3, 2, 0, "I1"},
                      KeyCase{"SpaceTogglesALink", 1, 3, app::VkSpace, 1, 3, 1, 3, "3"},
                      KeyCase{"SpaceNoLinkOnTheFirstLine", 0, 1, app::VkSpace, 0, 1, 0, 1, "0"},
                      KeyCase{"LTogglesALink", 1, 5, kKeyL, 1, 5, 1, 5, "3"},
                      KeyCase{"LNoLinkOnTheFirstLine", 0, 3, kKeyL, 0, 3, 0, 3, "0"},
                      KeyCase{"BackspaceFromTheLinkTakesTheContact", 1, 1, app::VkBack, 1, 0, 1, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, CoilDialogWhileMonitoringAsksForTheOnlineWrite) {
  // With both monitor mode and the station link on, a coil dialog that reports a changed block
  // through ChangedBlockKind must end with the online-write question.
  run.MonitorMode = run.StationLinked = true;
  Coil(0, "C2");
  // The dialog reports a changed block through the run state, as the coil dialog does on OK.
  struct ChangingUi : ScriptedUi {
    RunState* r = nullptr;
    bool RunCoilDialog(CoilChoice& c) override {
      c.kind = 'C';
      r->ChangedBlockKind = 2;
      return true;
    }
  } changing;
  // Set after construction and before the editor can call the dialog.
  changing.r = &run;
  LadderEditor live(project, run, session, changing);
  live.CursorColumn = 6;
  // Space on the coil column opens the coil dialog of this separate editor, which uses the
  // overriding UI.
  live.KeyDown(app::VkSpace);
  ASSERT_FALSE(changing.shown.empty());
  EXPECT_EQ(changing.shown.back(), "online");
  // The coil cell still reads C2 after the dialog answered with kind 'C'.
  EXPECT_EQ(CoilText(At(0, 6)), "C2");
}

TEST_F(EditorTest, FindElementTexts) {
  Contact(2, 2, "i1");
  Contact(4, 0, "I1");
  Coil(6, "I3");  // never stands in a coil, but the search looks at whatever is there
  Contact(8, 4, "i3");
  session.FindElementText = "I";
  ASSERT_TRUE(editor.FindStep(false, SearchKind::Element, false, false));
  EXPECT_EQ(editor.CursorLine(), 4);
  EXPECT_EQ(editor.CursorColumn, 0);
  session.FindElementText = "i3";
  ASSERT_TRUE(editor.FindStep(false, SearchKind::Element, false, false));
  EXPECT_EQ(editor.CursorLine(), 8);
  // Two blanks find the next empty cell; link columns are skipped.
  session.FindElementText = "  ";
  Go(2, 1);
  ASSERT_TRUE(editor.FindStep(false, SearchKind::Element, false, false));
  EXPECT_EQ(editor.CursorColumn, 4);
}

TEST_F(EditorTest, FindUpFromTheTopReportsAndKeepsTheCursor) {
  session.FindElementText = "Q1";
  EXPECT_FALSE(editor.FindStep(true, SearchKind::Element, false, false));
  EXPECT_EQ(ui.shown.back(), "6005 Q1");
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(editor.CursorLine(), 0);
}

TEST_F(EditorTest, FindSymbolMatchesBothSensesButNeverEdgeContacts) {
  // The label is set on M2, so both the inverted contact m2 and the coil M2 match. The edge
  // contact D- has no symbol slot and is not found, so the third step reports code 6006.
  SetFixedText(project.Ladder.Symbols.label[SymbolIndexOf(ElementKind::M, 2)], "LAMP");
  Contact(3, 2, "m2");
  Coil(5, "M2");
  Contact(7, 0, "D-");
  session.FindSymbolText = "LAMP";
  ASSERT_TRUE(editor.FindStep(false, SearchKind::Symbol, false, false));
  EXPECT_EQ(editor.CursorLine(), 3);
  ASSERT_TRUE(editor.FindStep(false, SearchKind::Symbol, false, false));
  EXPECT_EQ(editor.CursorLine(), 5);
  EXPECT_FALSE(editor.FindStep(false, SearchKind::Symbol, false, false));
  EXPECT_EQ(ui.shown.back(), "6006 LAMP");
}

TEST_F(EditorTest, ReplaceInCoilsChecksWhatCanStand) {
  Coil(1, "T3");
  Contact(2, 0, "T3");
  session.FindElementText = "T3";
  session.ReplaceElementText = "I2";
  // One Yes is given per hit. The first step refuses to write I2 into the coil, records the
  // refusal without " double" and leaves T3 in place. The second step replaces the contact and
  // marks the project modified.
  ui.replaceAnswers = {ReplaceAnswer::Yes, ReplaceAnswer::Yes};
  ui.yesNo = {true};
  editor.ReplaceStep(ReplaceDirection::Down, false);  // the coil: refused, no double use
  EXPECT_EQ(ui.shown.back(), "6016 T3 I2");
  EXPECT_EQ(CoilText(At(1, 6)), "T3");
  editor.ReplaceStep(ReplaceDirection::Down, false);  // the contact: replaced
  EXPECT_EQ(ContactText(At(2, 0)), "I2");
  EXPECT_TRUE(project.ProjectModified);
}

TEST_F(EditorTest, ReplaceIntoADoubleUsedCoil) {
  Coil(1, "Q1");
  Coil(5, "T3");
  session.FindElementText = "Q1";
  session.ReplaceElementText = "T3";
  ui.replaceAnswers = {ReplaceAnswer::Yes};
  ui.yesNo = {false};
  editor.ReplaceStep(ReplaceDirection::Down, false);
  EXPECT_EQ(ui.shown[ui.shown.size() - 2], "6016 Q1 T3 double");
  EXPECT_EQ(ui.shown.back(), "close");
}

TEST_F(EditorTest, ChangeAllOverAllRange) {
  Contact(0, 0, "M1");
  Contact(9, 4, "M1");
  Coil(12, "M1");
  Go(20, 0);
  session.FindElementText = "M1";
  session.ReplaceElementText = "Q2";
  ui.yesNo = {true};
  editor.ReplaceStep(ReplaceDirection::AllRange, true);
  EXPECT_EQ(ContactText(At(0, 0)), "Q2");
  EXPECT_EQ(ContactText(At(9, 4)), "Q2");
  EXPECT_EQ(CoilText(At(12, 6)), "Q2");
  EXPECT_EQ(At(12, 6)[0], kOutputTypeBytes[1]);
  EXPECT_EQ(ui.shown.back(), "6009");  // the end of a change-all run is silent
}

struct EntryCase {
  const char* name;
  const char* entry;
  // 0 accepts the entry with the normalised text, 1 rejects it as no element, and 2 rejects the
  // number and gives the allowed range first..last. The range is checked only for type 2.
  int errorType;
  const char* text;
  char first, last;
};
class ReplaceEntryTest : public ::testing::TestWithParam<EntryCase> {};
TEST_P(ReplaceEntryTest, Normalises) {
  const auto& c = GetParam();
  const ReplaceEntryCheck r = CheckReplaceEntry(c.entry);
  EXPECT_EQ(r.errorType, c.errorType);
  if (c.errorType == 0) {
    EXPECT_EQ(r.text, c.text);
  }
  if (c.errorType == 2) {
    EXPECT_EQ(r.first, c.first);
    EXPECT_EQ(r.last, c.last);
  }
}
INSTANTIATE_TEST_SUITE_P(
    Entries, ReplaceEntryTest,
    ::testing::Values(EntryCase{"Blank", " ", 0, "", 0, 0}, EntryCase{"Empty", "", 0, "", 0, 0},
                      EntryCase{"Wire", "-", 0, "--", 0, 0}, EntryCase{"Edge", "D", 0, "D-", 0, 0},
                      EntryCase{"EdgeInverted", "d", 0, "d-", 0, 0}, EntryCase{"LeadingBlank", " -", 0, "--", 0, 0},
                      EntryCase{"KindAlone", "q", 2, "", '1', '2'}, EntryCase{"KindOutOfRange", "Q3", 2, "", '1', '2'},
                      EntryCase{"HexNumber", "mf", 0, "mF", 0, 0}, EntryCase{"MZero", "M0", 2, "", '1', 'F'},
                      EntryCase{"NotAnElement", "Z1", 1, "", 0, 0}, EntryCase{"Digit", "1", 1, "", 0, 0},
                      EntryCase{"Timer", "T8", 0, "T8", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, PasteRefusesTheHundredAndTwentyFirstComment) {
  project.Ladder.InsertCommentLine(0);
  // MarkStart and MarkEnd both set to 1 mark a single line for Copy. Comment lines are then added
  // up to kMaxCommentLines, so the paste must be refused with code 6001 and must leave the display
  // layout as it was.
  editor.MarkStart = editor.MarkEnd = 1;
  editor.Copy();
  while (project.Ladder.CommentLineCount < kMaxCommentLines) project.Ladder.InsertCommentLine(0);
  const auto kinds = project.Ladder.DisplayLineKind;
  editor.Paste();
  EXPECT_EQ(ui.shown.back(), "6001");
  EXPECT_EQ(project.Ladder.DisplayLineKind, kinds);
}

TEST_F(EditorTest, DeletingAMarkedBlockWithCommentsKeepsTheCursorInside) {
  for (int i = 0; i < 5; ++i) project.Ladder.InsertCommentLine(10);
  Go(44, 3);
  editor.MarkStart = 11;
  editor.MarkEnd = 15;
  editor.KeyDown(app::VkDelete);
  EXPECT_EQ(project.Ladder.CommentLineCount, 0);
  EXPECT_LE(editor.CursorLine(), 39);
  EXPECT_LE(editor.TopLine, 40 - 14);
  EXPECT_EQ(editor.MarkStart, 0);
}

TEST_F(EditorTest, PassThroughFollowsProgramLines) {
  Contact(0, 0, "I1");
  Contact(1, 0, "I2");
  project.Ladder.LineFlags(1)[CellOffsetOfColumn(3)] = kVerticalLinkFlag;
  Contact(0, 2, "I3");
  Contact(1, 2, "I4");
  project.Ladder.InsertCommentLine(1);
  project.Ladder.InsertCommentLine(1);
  project.Ladder.RebuildJunctions();
  const auto pass = editor.PassThrough();
  EXPECT_TRUE(pass[1][1]);
  EXPECT_TRUE(pass[2][1]);
  EXPECT_FALSE(pass[1][0]);
  EXPECT_FALSE(pass[4][1]);
}

TEST_F(EditorTest, PointerShapesFollowToolAndColumn) {
  // The offsets follow a 40-pixel left margin, 60-pixel cells and a first row starting 35 pixels
  // down. So X + 70 is column 0, X + 110 is column 1, X + 410 is column 6, and X + 500 lies past
  // all seven columns.
  const int X = 400;
  editor.SelectTool(2);  // Q
  editor.HitTest(X + 40 + 30, 35 + 30, X);
  EXPECT_EQ(editor.PointerShape(X + 70, X), 5);
  editor.LastInverted[IndexOf(ElementKind::Q)] = true;
  // Changing only the remembered inversion of Q changes the shape.
  EXPECT_EQ(editor.PointerShape(X + 70, X), 13);
  editor.HitTest(X + 40 + 6 * 60 + 10, 35 + 30, X);
  EXPECT_EQ(editor.PointerShape(X + 410, X), 24);
  editor.HitTest(X + 40 + 60 + 10, 35 + 30, X);
  EXPECT_EQ(editor.PointerShape(X + 110, X), 4);
  editor.HitTest(X + 500, 35 + 30, X);
  EXPECT_EQ(editor.PointerShape(X + 500, X), 25);
  editor.SelectTool(0);
  EXPECT_EQ(editor.PointerShape(X + 500, X), 0);
}

}  // namespace
}  // namespace fv

namespace fv {
namespace {

// The block box's block comes from the cursor (or the pointer), not from painting.
TEST_F(EditorTest, BlockBoxBlockIsPublishedFromTheCursor) {
  Coil(2, "C2");
  Coil(3, "Q1");
  Coil(4, "C0");  // names no table entry
  struct Case {
    int line, column;
    bool showBox;
    int kind, number;
  };
  const Case cases[] = {
      {2, 6, true, 2, 2},   // counter C2: document block kind 2
      {2, 4, true, 0, 0},   // not on the coil column
      {3, 6, true, 0, 0},   // a Q coil has no block
      {4, 6, true, 0, 0},   // a damaged number names no block to poll
      {2, 6, false, 0, 0},  // the box switched off shows and publishes nothing
  };
  // Each pass sets the box flag, moves the cursor and publishes again. The streamed line and
  // column name a failing case.
  for (const Case& c : cases) {
    session.ShowBlockInfo = c.showBox;
    Go(c.line, c.column);
    editor.PublishInfoBlock();
    EXPECT_EQ(run.InfoBlockKind, c.kind) << c.line << "/" << c.column;
    EXPECT_EQ(run.InfoBlockNumber, c.number) << c.line << "/" << c.column;
  }
  // The pointer over a block coil wins over the cursor.
  session.ShowBlockInfo = true;
  Coil(0, "T5");
  Go(3, 6);
  editor.OverBlockCoil = true;
  editor.HoverRow = 0;
  editor.TopLine = 0;
  editor.PublishInfoBlock();
  EXPECT_EQ(run.InfoBlockKind, 1);
  EXPECT_EQ(run.InfoBlockNumber, 5);
}

}  // namespace
}  // namespace fv

namespace fv {
namespace {

// The strip's lines: legend at 70, "AIN   R1 R2" (line 20) at 410 and its marks (line 21) at 427
// on a page that shows them; on a shorter page the header's 15-pixel steps from 36.
TEST(StripLinesFor, DescribedPlacesWhenTheyFitElseTheHeadersSteps) {
  const StripLines full = StripLinesFor(443, 16);
  EXPECT_EQ(full.Y(0), 70);
  EXPECT_EQ(full.Y(2), 104);
  EXPECT_EQ(full.Y(20), 410);
  EXPECT_EQ(full.Y(kStripLastLine), 427);
  // One pixel less falls back to 15-pixel steps from 36.
  const StripLines compact = StripLinesFor(442, 16);
  EXPECT_EQ(compact.Y(0), 36);
  EXPECT_EQ(compact.Step, 15);
  EXPECT_LE(compact.Y(kStripLastLine) + 16, 400);  // six rows' page (35 + 6 x 60 + 2) holds it
  // Any taller page keeps the described places.
  EXPECT_EQ(StripLinesFor(1080, 16).Y(0), 70);
}

TEST(LadderRowsThatFit, WholeRowsWithTheBottomBorder) {
  // 35 + 60 x rows + 2 pixels for the bottom border.
  const std::pair<int, int> cases[] = {{637, 10}, {636, 9}, {634, 9}, {97, 1}, {50, 1}, {0, 1}, {1000, 16}};
  for (auto [height, rows] : cases) EXPECT_EQ(LadderRowsThatFit(height), rows) << height;
}

TEST_F(EditorTest, APageShorterThanItsLayoutShowsFewerRowsAndKeepsTheCursorLine) {
  Go(12, 3);  // row 12 of 14
  EXPECT_EQ(editor.Rows(), 14);
  EXPECT_TRUE(editor.SetFitRows(LadderRowsThatFit(35 + 60 * 10 - 3)));  // three pixels short of ten rows
  EXPECT_EQ(editor.Rows(), 9);
  EXPECT_EQ(editor.CursorLine(), 12);
  EXPECT_EQ(editor.CursorRow, 8);
  EXPECT_EQ(editor.TopLine, 4);
  // Room for more than the layout asks: the layout's count stays.
  EXPECT_TRUE(editor.SetFitRows(30));
  EXPECT_EQ(editor.Rows(), 14);
  EXPECT_EQ(editor.CursorLine(), 12);
  EXPECT_FALSE(editor.SetFitRows(0));  // unknown: no limit, nothing changes
}

}  // namespace
}  // namespace fv
