// Dialog 16 "Contact/Coil Symbol": the symbol texts per kind and the display mode of the cells.
#pragma once

#include "ladder/LadderEditor.h"
#include "ladder/ui/LoadedDialog.h"

class SymbolList : public ladderui::LoadedDialog {
 public:
  SymbolList(QWidget* parent, fv::SymbolTable& table, int& displayMode);
  ~SymbolList();
  int Execute();

 private:
  void ShowKind(int kindIndex);
  void StoreKind();

  fv::SymbolTable& table_;
  int& displayMode_;
  fv::SymbolTable working_;
  int pendingMode_ = 0;
  int shownKind_ = 0;
};
