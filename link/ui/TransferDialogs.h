// The dialogs that precede a transfer: ReadDialog (dialog 40: station, file type, online edit)
// and WriteDialog (dialog 41: the station entry). Each is made anew for one run.
#pragma once

#include <QString>

#include "app/platform/LoadedDialog.h"

namespace fv::link::ui {

class ReadDialog : public platform::LoadedDialog {
 public:
  struct Choice {
    int station = 1;
    bool ladder = true;
    bool onlineEdit = false;
  };
  // `fixedType`: started by the monitor or while monitoring, the type and online edit stay.
  ReadDialog(const Choice& preset, bool fixedType, QWidget* parent);
  ~ReadDialog() { delete dialog_; }

  // Modal; true on OK.
  bool Run();
  const Choice& Result() const { return choice_; }

 private:
  Choice choice_;
};

class WriteDialog : public platform::LoadedDialog {
 public:
  WriteDialog(int station, QWidget* parent);
  ~WriteDialog() { delete dialog_; }

  bool Run();
  // The entry as typed, for the station list; `All`: every address.
  QString Entry() const { return entry_; }
  bool All() const { return all_; }

 private:
  QString entry_;
  bool all_ = false;
};

}  // namespace fv::link::ui
