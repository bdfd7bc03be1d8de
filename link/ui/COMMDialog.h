// The Link dialog (dialog 3): port, line settings and the station entry. The line settings are
// edited in place; the entry is handed to LinkStations as typed.
#pragma once

#include <QString>

#include "app/platform/LoadedDialog.h"
#include "link/PortTable.h"
#include "link/SerialLine.h"

namespace fv::link::ui {

class COMMDialog : public platform::LoadedDialog {
 public:
  enum Result { Close = 0, Link = 1, Unlink = 106 };

  COMMDialog(LineSettings& settings, const PortTable& ports, int station, bool linked, QWidget* parent);
  ~COMMDialog() { delete dialog_; }

  Result Run();
  QString Entry() const { return entry_; }
  bool All() const { return all_; }

 private:
  void Refresh();
  LineSettings& settings_;
  QString entry_;
  bool all_ = false;
};

}  // namespace fv::link::ui
