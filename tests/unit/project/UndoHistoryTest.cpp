// Undo and redo of every kind of edit, judged by the bytes the project file writer produces;
// the redo branch, the saved state, the depth and the sharing of unchanged parts.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "app/CommandIds.h"
#include "app/CommandSteps.h"
#include "app/KeyCodes.h"
#include "ladder/LadderCommands.h"
#include "ladder/LadderEditor.h"
#include "parameters/ParameterPageRules.h"
#include "project/ProjectFile.h"
#include "project/UndoHistory.h"

namespace fv {
namespace {

constexpr int Key(char c) { return app::VkA + (c - 'A'); }

// Answers the editor's dialogs as scripted and names its edits to the history, as the page does.
struct EditUi : LadderEditUi {
  UndoHistory* history = nullptr;
  ProjectData* project = nullptr;
  std::deque<bool> answers;  // dialogs and questions, in order
  ContactChoice contact;
  CoilChoice coil;
  std::function<void()> duringCoilDialog;  // the dialog's own writes (block settings)
  std::string commentText = "Pump start";

  bool Next() {
    const bool a = !answers.empty() && answers.front();
    if (!answers.empty()) answers.pop_front();
    return a;
  }
  void Beep() override {}
  bool RunContactDialog(ContactChoice& c) override {
    c = contact;
    return Next();
  }
  bool RunCoilDialog(CoilChoice& c) override {
    c = coil;
    if (duringCoilDialog) duringCoilDialog();
    return Next();
  }
  bool RunCommentDialog(int display) override {
    if (!Next()) return false;
    SetFixedText(project->Ladder.LineComments[static_cast<size_t>(display)].text[0], commentText);
    return true;
  }
  bool AskDeleteLine(int) override { return Next(); }
  void PasteRefused() override {}
  void SearchNotFound(bool, const std::string&) override {}
  ReplaceAnswer AskReplace(const std::string&, const std::string&) override {
    return Next() ? ReplaceAnswer::Yes : ReplaceAnswer::Cancel;
  }
  bool AskReplaceAll() override { return Next(); }
  bool AskReplaceRefused(const std::string&, const std::string&, bool) override { return false; }
  void ShowReplaceDialog(bool) override {}
  void CloseReplaceDialog() override {}
  void AskOnlineBlockWrite() override {}
  void EditMade(const EditStep& step) override { history->NameEdit(step); }
};

void PutContact(LadderProgram& p, int line, int column, const char* t) {
  uint8_t* c = p.Line(line) + CellOffsetOfColumn(column);
  c[0] = static_cast<uint8_t>(t[0]);
  c[1] = static_cast<uint8_t>(t[1]);
}
void PutCoil(LadderProgram& p, int line, const char* t) {
  uint8_t* c = p.Line(line) + kCoilTypeOffset;
  c[0] = kOutputTypeBytes[1];
  c[1] = static_cast<uint8_t>(t[0]);
  c[2] = static_cast<uint8_t>(t[1]);
}

class UndoFixture : public ::testing::Test {
 public:
  UndoFixture() : editor(project, run, session, ui) {
    ui.history = &history;
    ui.project = &project;
    run.LadderRowsVisible = 14;
    project.LadderPage = true;
    LadderProgram& p = project.Ladder;
    PutContact(p, 0, 0, "I1");
    PutContact(p, 0, 2, "i2");
    PutCoil(p, 0, "Q1");
    PutContact(p, 1, 0, "I1");
    PutCoil(p, 1, "T3");
    p.TimerTable[3].d[0] = 0x12;
    PutContact(p, 2, 0, "T3");
    PutCoil(p, 2, "M1");
    p.InsertCommentLine(2);
    SetFixedText(p.LineComments[2].text[0], "Timer section");
    p.RebuildJunctions();
    SetFixedText(p.Symbols.label[0], "START");
    project.StationDescriptions[1] = "Conveyor";
    project.PrintTitles[0] = "Line 7";
    project.ParameterTable[1][2].Setting = 500;
    editor.ResetView();
    history.Reset(project);
  }
  // The bytes of both file kinds the project can be saved as.
  std::string Bytes() {
    const bool ladder = project.LadderPage;
    project.LadderPage = true;
    std::string bytes = EncodeProject(project);
    project.LadderPage = false;
    bytes += EncodeProject(project);
    project.LadderPage = ladder;
    return bytes;
  }
  // One user action as the windows run it: inside an edit scope with the command's fallback.
  bool Act(const std::function<void()>& action, EditStep fallback = {StepEdit, {}}) {
    history.BeginEdit();
    action();
    return history.EndEdit(project, fallback);
  }
  void Go(int line, int column) {
    editor.ShowLine(line);
    editor.CursorColumn = column;
  }
  // A small edit of its own (a symbol text), recorded as a step.
  void Touch(const std::string& text) {
    Act([&] {
      SetFixedText(project.Ladder.Symbols.label[1], text);
      project.ProjectModified = true;
    });
  }

  ProjectData project;
  RunState run;
  LadderSession session;
  UndoHistory history;
  EditUi ui;
  LadderEditor editor;
};

struct EditCase {
  std::string name;
  std::function<void(UndoFixture&)> edit;
  EditStep step;  // the name the menu shows
};

std::vector<EditCase> EditCases() {
  using F = UndoFixture;
  return {
      {"ContactPlacedByKey",
       [](F& f) {
         f.Go(3, 0);
         f.ui.contact = {0, 3, false};
         f.ui.answers = {true};
         f.editor.KeyDown(Key('I'));
       },
       {StepContact, "I3"}},
      {"ContactChangedInDialog",
       [](F& f) {
         f.Go(0, 0);
         f.ui.contact = {2, 5, true};
         f.ui.answers = {true};
         f.editor.KeyDown(app::VkSpace);
       },
       {StepContact, "m5"}},
      {"CoilWithBlockSettings",
       [](F& f) {
         f.Go(4, 6);
         f.ui.coil = {2, 4, 1, false, 'T'};
         f.ui.duringCoilDialog = [&f] { f.project.Ladder.TimerTable[4].d[0] = 0x30; };
         f.ui.answers = {true};
         f.editor.KeyDown(Key('T'));
       },
       {StepCoil, "T4"}},
      {"CoilBlockSettingsOnly",
       [](F& f) {
         f.Go(1, 6);
         f.ui.coil = {2, 3, 1, true, 'T'};
         f.ui.duringCoilDialog = [&f] { f.project.Ladder.TimerTable[3].d[0] = 0x99; };
         f.ui.answers = {true};
         f.editor.KeyDown(app::VkSpace);
       },
       {StepCoil, "T3"}},
      {"ElementDeleted",
       [](F& f) {
         f.Go(0, 2);
         f.editor.KeyDown(app::VkDelete);
       },
       {StepDelete, {}}},
      {"WireByKey",
       [](F& f) {
         f.Go(5, 0);
         f.editor.KeyDown(Key('A'));
       },
       {StepWire, {}}},
      {"VerticalLink",
       [](F& f) {
         f.Go(1, 1);
         f.editor.KeyDown(Key('L'));
       },
       {StepLink, {}}},
      {"LineInserted",
       [](F& f) {
         f.Go(1, 0);
         f.editor.KeyDown(app::VkInsert);
       },
       {StepInsertLine, {}}},
      {"LineDeleted",
       [](F& f) {
         f.Go(1, 2);
         f.ui.answers = {true};
         f.editor.KeyDown(app::VkDelete);
       },
       {StepDeleteLine, {}}},
      {"CommentLineInserted",
       [](F& f) {
         f.Go(0, 0);
         f.ui.answers = {true};
         f.editor.KeyDown(Key('N'));
       },
       {StepInsertComment, {}}},
      {"CommentEdited",
       [](F& f) {
         f.Go(2, 0);
         f.ui.commentText = "Timers";
         f.ui.answers = {true};
         f.editor.KeyDown(app::VkSpace);
       },
       {StepComment, {}}},
      {"CommentLineDeleted",
       [](F& f) {
         f.Go(2, 0);
         f.ui.answers = {true};
         f.editor.KeyDown(app::VkDelete);
       },
       {StepDeleteLine, {}}},
      {"MarkedRangeCut",
       [](F& f) {
         f.editor.MarkStart = 2;
         f.editor.MarkEnd = 4;
         f.editor.Cut();
       },
       {StepCut, {}}},
      {"MarkedRangePasted",
       [](F& f) {
         f.Go(6, 0);
         f.editor.Paste();
       },
       {StepPaste, {}}},
      {"MarkedRangeDeleted",
       [](F& f) {
         f.editor.MarkStart = 1;
         f.editor.MarkEnd = 3;
         f.editor.KeyDown(app::VkDelete);
       },
       {StepDeleteLines, {}}},
      {"ReplaceOne",
       [](F& f) {
         f.session.FindElementText = "I1";
         f.session.ReplaceElementText = "I4";
         f.ui.answers = {true};
         f.editor.ReplaceStep(ReplaceDirection::AllRange, false);
       },
       {StepReplace, {}}},
      {"ReplaceAll",
       [](F& f) {
         f.session.FindElementText = "I1";
         f.session.ReplaceElementText = "I4";
         f.ui.answers = {true};
         f.editor.ReplaceStep(ReplaceDirection::AllRange, true);
       },
       {StepReplaceAll, {}}},
      {"SymbolEdited",
       [](F& f) {
         SetFixedText(f.project.Ladder.Symbols.label[0], "STOP");
         f.project.ProjectModified = true;
         f.history.NameEdit({StepSymbol, {}});
       },
       {StepSymbol, {}}},
      {"ClearProgram", [](F& f) { ClearProgram(f.project); }, {StepClearProgram, {}}},
      {"ClearComments", [](F& f) { ClearComments(f.project); }, {StepClearComments, {}}},
      {"StationTitle",
       [](F& f) {
         f.project.StationDescriptions[7] = "Fan 2";
         f.project.ProjectModified = true;
       },
       {StepStationTitle, {}}},
      {"PrintTitle",
       [](F& f) {
         f.project.PrintTitles[5] = "Approved";
         f.project.ProjectModified = true;
       },
       {StepPrintTitle, {}}},
      {"ParameterValueOffline",
       [](F& f) {
         parameters::StoreEnteredValue(f.project, 1, 2, 600);
         f.history.NameEdit({StepParameter, "1-02"});
       },
       {StepParameter, "1-02"}},
  };
}

// The command an edit kind is run by, for the fallback name; 0 for keys and the mouse.
int CommandOf(const std::string& name) {
  if (name == "ClearProgram") return app::CmClearProgram;
  if (name == "ClearComments") return app::CmClearComments;
  if (name == "StationTitle") return app::CmStationTitle;
  if (name == "PrintTitle") return app::CmPrintTitle;
  if (name == "SymbolEdited") return app::CmSymbol;
  return 0;
}

class EditKindTest : public UndoFixture, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditKindTest, UndoRestoresTheBytesAndRedoRepeatsThem) {
  const EditCase& c = GetParam();
  if (c.name == "MarkedRangePasted") {
    editor.MarkStart = 1;
    editor.MarkEnd = 3;
    editor.Copy();  // the clipboard changes nothing in the project
  }
  const std::string before = Bytes();
  ASSERT_TRUE(Act([&] { c.edit(*this); }, app::StepOfCommand(CommandOf(c.name))));
  const std::string after = Bytes();
  ASSERT_NE(before, after);
  EXPECT_EQ(history.UndoStep(), c.step);
  EXPECT_TRUE(project.ProjectModified);

  ASSERT_TRUE(history.Undo(project));
  EXPECT_EQ(Bytes(), before);
  EXPECT_FALSE(project.ProjectModified);  // back at the state the project started in
  EXPECT_EQ(history.RedoStep(), c.step);
  EXPECT_FALSE(history.CanUndo());

  ASSERT_TRUE(history.Redo(project));
  EXPECT_EQ(Bytes(), after);
  EXPECT_TRUE(project.ProjectModified);
  EXPECT_FALSE(history.CanRedo());
}

INSTANTIATE_TEST_SUITE_P(Kinds, EditKindTest, ::testing::ValuesIn(EditCases()),
                         [](const auto& info) { return info.param.name; });

TEST_F(UndoFixture, ActionsThatChangeNothingAreNoStep) {
  Go(0, 0);
  ui.answers = {false};  // a cancelled dialog
  EXPECT_FALSE(Act([&] { editor.KeyDown(app::VkSpace); }));
  ui.answers = {false};  // a cancelled comment insert takes its line back
  EXPECT_FALSE(Act([&] { editor.KeyDown(Key('N')); }));
  EXPECT_FALSE(Act([&] { editor.KeyDown(app::VkDown); }));
  EXPECT_FALSE(history.CanUndo());
}

TEST_F(UndoFixture, NestedScopesMakeOneStepNamedByTheLastEdit) {
  history.BeginEdit();
  history.BeginEdit();
  Go(5, 0);
  editor.KeyDown(Key('A'));
  EXPECT_FALSE(history.EndEdit(project, {StepEdit, {}}));  // inner end records nothing
  Go(1, 1);
  editor.KeyDown(Key('L'));
  EXPECT_TRUE(history.EndEdit(project, {StepEdit, {}}));
  EXPECT_EQ(history.UndoCount(), 1);
  EXPECT_EQ(history.UndoStep(), (EditStep{StepLink, {}}));
  // Unnamed changes take the fallback.
  Touch("A");
  EXPECT_EQ(history.UndoStep(), (EditStep{StepEdit, {}}));
}

TEST_F(UndoFixture, NewEditAfterUndoDropsTheRedoBranch) {
  Touch("A");
  Touch("B");
  const std::string afterA = [&] {
    history.Undo(project);
    return Bytes();
  }();
  EXPECT_TRUE(history.CanRedo());
  Touch("C");
  EXPECT_FALSE(history.CanRedo());
  EXPECT_EQ(history.UndoCount(), 2);
  history.Undo(project);
  EXPECT_EQ(Bytes(), afterA);
}

TEST_F(UndoFixture, ModifiedFollowsTheSavedState) {
  Touch("A");
  Touch("B");
  // A save: the writer clears the flag, the next action's end notes the state as saved.
  const auto path = std::filesystem::path(::testing::TempDir()) / "undo_saved.plc";
  ASSERT_TRUE(WriteProject(path, project).Ok);
  EXPECT_FALSE(Act([] {}));
  Touch("C");
  EXPECT_TRUE(project.ProjectModified);
  history.Undo(project);
  EXPECT_FALSE(project.ProjectModified);  // back to what is on disk
  history.Undo(project);
  EXPECT_TRUE(project.ProjectModified);
  history.Redo(project);
  EXPECT_FALSE(project.ProjectModified);
  // One more edit from the saved state sets it again; the saved state stays reachable.
  Touch("D");
  EXPECT_TRUE(project.ProjectModified);
  history.Undo(project);
  EXPECT_FALSE(project.ProjectModified);
  // The saved state on a dropped redo branch is gone for good.
  history.Undo(project);
  Touch("E");
  history.Undo(project);
  EXPECT_TRUE(project.ProjectModified);
  std::filesystem::remove(path);
}

TEST_F(UndoFixture, DepthKeepsTheLatestHundredSteps) {
  const std::string start = Bytes();
  for (int i = 0; i < 105; ++i) Touch(std::to_string(i));
  EXPECT_EQ(history.UndoCount(), UndoHistory::kDefaultDepth);
  while (history.Undo(project)) {}
  EXPECT_NE(Bytes(), start);  // the five oldest steps are gone
  EXPECT_STREQ(project.Ladder.Symbols.label[1], "4");
  // The start was saved in no state still held: every state is modified.
  EXPECT_TRUE(project.ProjectModified);
}

TEST_F(UndoFixture, ResetForgetsEverything) {
  Touch("A");
  Touch("B");
  history.Undo(project);
  project.ProjectModified = false;  // as New or Open leave it
  history.Reset(project);
  EXPECT_FALSE(history.CanUndo());
  EXPECT_FALSE(history.CanRedo());
  EXPECT_EQ(history.UndoStep(), EditStep{});
  Touch("C");
  history.Undo(project);
  EXPECT_FALSE(project.ProjectModified);
}

TEST_F(UndoFixture, AbsorbedChangesAreNoStepAndStayOnUndo) {
  Touch("A");
  // An online write changes a setting the drive already has.
  project.ParameterTable[3][1].Setting = 4242;
  history.Absorb(project);
  EXPECT_EQ(history.UndoCount(), 1);
  EXPECT_FALSE(history.EndEdit(project, {}));
  Touch("B");
  history.Undo(project);
  EXPECT_EQ(project.ParameterTable[3][1].Setting, 4242);
  EXPECT_STREQ(project.Ladder.Symbols.label[1], "A");
  // Past the write, too, and back again: the drive's value stays.
  history.Undo(project);
  EXPECT_EQ(project.ParameterTable[3][1].Setting, 4242);
  EXPECT_STREQ(project.Ladder.Symbols.label[1], "");
  EXPECT_TRUE(project.ProjectModified);  // the file holds the old value
  history.Redo(project);
  history.Redo(project);
  EXPECT_EQ(project.ParameterTable[3][1].Setting, 4242);
  EXPECT_STREQ(project.Ladder.Symbols.label[1], "B");
}

TEST_F(UndoFixture, UnchangedPartsAreSharedBetweenStates) {
  // A hundred steps that each change one station text hold one ladder program, not a hundred.
  const std::size_t empty = history.MemoryBytes();
  for (int i = 0; i < 100; ++i) {
    Act([&] {
      project.StationDescriptions[1] = "Station text " + std::to_string(i);
      project.ProjectModified = true;
    });
  }
  const std::size_t stationSteps = history.MemoryBytes() - empty;
  EXPECT_LT(stationSteps / 100, sizeof(LadderProgram) / 3);
  // A hundred ladder steps hold a program each.
  history.Reset(project);
  for (int i = 0; i < 100; ++i) Touch(std::to_string(i));
  EXPECT_GE(history.MemoryBytes(), 100 * sizeof(LadderProgram));
  EXPECT_LT(history.MemoryBytes(), 102 * sizeof(LadderProgram) + 64 * 1024);
}

}  // namespace
}  // namespace fv
