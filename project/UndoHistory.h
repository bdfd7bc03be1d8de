// Undo and redo of the edits of the open project: a snapshot of the editable content (ladder
// program, parameter settings, station descriptions, print titles) after every step, parts that
// a step left alone shared with the state before. The history also knows which state was saved
// last, so ProjectModified follows undo and redo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "project/ProjectData.h"

namespace fv {

// String ids of the step names shown after "Undo" and "Redo"; a name with %s takes the detail
// ("Coil %s" with "T3").
enum EditStepText : int {
  StepEdit = 1101,
  StepDelete = 1102,
  StepDeleteLine = 1103,
  StepInsertLine = 1104,
  StepInsertComment = 1105,
  StepComment = 1106,
  StepContact = 1107,
  StepCoil = 1108,
  StepWire = 1109,
  StepLink = 1110,
  StepCut = 1111,
  StepPaste = 1112,
  StepDeleteLines = 1113,
  StepReplace = 1114,
  StepReplaceAll = 1115,
  StepSymbol = 1116,
  StepClearProgram = 1117,
  StepClearComments = 1118,
  StepStationTitle = 1119,
  StepPrintTitle = 1120,
  StepParameter = 1121,
};
inline constexpr int kFirstStepText = StepEdit;
inline constexpr int kLastStepText = StepParameter;

// What one step did: a step text and the detail its %s stands for.
struct EditStep {
  int text = 0;  // 0: not named
  std::string detail;
  bool operator==(const EditStep&) const = default;
};

using ParameterSettings = std::array<std::array<std::int32_t, kSlotsPerGroup>, kGroupCount>;

class UndoHistory {
 public:
  static constexpr int kDefaultDepth = 100;
  explicit UndoHistory(int depth = kDefaultDepth);

  // The project was replaced (New, Open, Read, Compare): no steps, the content as it is now is
  // the first state, and the saved one unless ProjectModified is set.
  void Reset(const ProjectData& project);
  // One step when the content differs from the current state (the redo branch goes, the oldest
  // step beyond the depth too); true when a step was added. An unmodified project marks the
  // current state as the saved one (a save just happened).
  bool Record(const ProjectData& project, const EditStep& step);
  // A change that is no step (an online write: the drive has it already). Changed parameter
  // settings take their new value in every state, so no undo or redo takes them back; other
  // changes become part of the current state.
  void Absorb(const ProjectData& project);

  // Whether the project's content is the current state's.
  bool Matches(const ProjectData& project) const;

  bool CanUndo() const { return cursor_ > 0; }
  bool CanRedo() const { return cursor_ + 1 < static_cast<int>(states_.size()); }
  // The step Undo would take back and the one Redo would do again (empty when none).
  EditStep UndoStep() const;
  EditStep RedoStep() const;
  int UndoCount() const { return cursor_; }
  int RedoCount() const { return CanRedo() ? static_cast<int>(states_.size()) - cursor_ - 1 : 0; }
  int Depth() const { return depth_; }

  // Puts the content of the state before (after) into the project; ProjectModified is set
  // unless that state is the saved one. False when there is nothing to undo (redo).
  bool Undo(ProjectData& project);
  bool Redo(ProjectData& project);

  // Bytes held by the states, shared parts counted once.
  std::size_t MemoryBytes() const;

  // ---- edit scopes: whatever a user action changes between the outermost Begin and its End
  // becomes one step, named by the last NameEdit inside (or the fallback).
  void BeginEdit() { ++open_; }
  void NameEdit(const EditStep& step);
  // True when a step was recorded.
  bool EndEdit(const ProjectData& project, const EditStep& fallback);
  bool InEdit() const { return open_ > 0; }

 private:
  struct State {
    std::shared_ptr<const LadderProgram> ladder;
    std::shared_ptr<const ParameterSettings> settings;
    std::shared_ptr<const std::array<std::string, kStationSlots>> stations;
    std::shared_ptr<const std::array<std::string, 8>> titles;
    EditStep step;  // the step that led here
  };
  // The project's content, sharing every part equal to `base`'s; `changed` tells whether any
  // part differs.
  static State Capture(const ProjectData& project, const State* base, bool& changed);
  static void Restore(ProjectData& project, const State& state);
  void Move(ProjectData& project, int to);

  int depth_;
  std::deque<State> states_;
  int cursor_ = 0;
  int saved_ = -1;  // index of the saved state, -1 when no state is
  int open_ = 0;
  EditStep pending_;
};

}  // namespace fv
