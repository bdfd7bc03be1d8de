// The password entries: PASSDialog (dialogs 20 and 63, one number) and WRITEPASSDialog (dialog
// 33, old and new). Their edits take up to four digits shown hidden; a value of 0 keeps the
// dialog open. The typed numbers stay in memory only.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>

#include "app/platform/LoadedDialog.h"

namespace fv::link::ui {

class PASSDialog : public platform::LoadedDialog {
 public:
  PASSDialog(int dialogId, QWidget* parent);
  ~PASSDialog() { delete dialog_; }
  // The number 1..9999, nullopt on Cancel. A test answers with a queued number (0 for Cancel).
  std::optional<int> Run();

 private:
  int dialogId_;
};

class WRITEPASSDialog : public platform::LoadedDialog {
 public:
  WRITEPASSDialog(std::function<bool(int)> oldMatches, QWidget* parent);
  ~WRITEPASSDialog() { delete dialog_; }
  // The new number, nullopt on Cancel. A test answers with queued numbers: the old one (again
  // after a mismatch), then the new one; 0 for Cancel.
  std::optional<int> Run();

 private:
  std::function<bool(int)> oldMatches_;
};

}  // namespace fv::link::ui
