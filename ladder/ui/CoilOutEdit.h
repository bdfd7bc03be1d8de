// Dialog 31 "Edit Contact/Coil": the element and output type of a coil and the settings of the
// function block a T, C, G, H or F coil names, with live values while the ladder is live.
#pragma once

#include <functional>

#include "ladder/BlockSettings.h"
#include "ladder/LadderEditor.h"
#include "ladder/ui/LoadedDialog.h"

class QTimer;

// Current values of blocks and quantities, from the simulator or the monitor.
struct BlockLiveValues {
  // which: 0 timer elapsed 1, counter count, encoder A1/C, analog current; 1 timer elapsed 2.
  std::function<int(fv::ElementKind kind, int number, int which)> block;
  // Quantity q (1..7) in the stored form of its analog format (unit for V3..V5).
  std::function<int(int quantity, int unit)> quantity;
};

class CoilOutEdit : public ladderui::LoadedDialog {
 public:
  // programLine: the program line whose coil is edited (for the double-use rule).
  CoilOutEdit(QWidget* parent, const fv::CoilChoice& start, int programLine, fv::ProjectData& project,
              fv::RunState& run, BlockLiveValues live = {});
  ~CoilOutEdit();
  int Execute();
  const fv::CoilChoice& Result() const { return choice_; }
  QTimer* BlockRefreshTimer() const { return refresh_; }

 private:
  fv::ElementKind Kind() const { return fv::KindOfCoilTab(choice_.tab); }
  bool HasBlock() const { return choice_.tab != fv::kCoilTabBlank && fv::IsFunctionBlockKind(Kind()); }
  bool Live() const { return run_.LadderLive || run_.MonitorMode; }
  void LayoutKind();
  void LoadEntry();
  void ShowTimerMode();
  void ShowTimerBase(int column);
  void ShowAnalogMode();
  void ShowAnalogLimits(bool clampToZero);
  void ShowSources();
  void RefreshLive();
  bool Refuse(int textId, int focusId);
  void OnOk();
  void SetupInput(int editId, int combId);

  fv::CoilChoice choice_;
  int programLine_;
  fv::ProjectData& project_;
  fv::RunState& run_;
  BlockLiveValues live_;
  QTimer* refresh_ = nullptr;
  char startKind_ = ' ';
  int startNumber_ = 0, startType_ = 0;
  int analogQuantity_ = 1, analogUnit_ = 0;
  bool loading_ = false;
};
