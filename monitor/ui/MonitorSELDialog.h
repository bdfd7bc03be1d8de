// The Monitor dialog (dialog 42): one station, shown as its inverter status or its ladder, or a
// list of stations shown five at a time.
#pragma once

#include <optional>
#include <vector>

#include "app/platform/LoadedDialog.h"
#include "monitor/MonitorChoice.h"

namespace fv::monitor::ui {

class MonitorSELDialog : public platform::LoadedDialog {
 public:
  struct Result {
    MonitorChoice mode = MonitorChoice::Ladder;
    int station = 1;            // Ladder, Single
    std::vector<int> stations;  // All
  };

  // `station` preselected in the list; the page shown preselects ladder or inverter status.
  MonitorSELDialog(int station, bool ladderPage, QWidget* parent);
  ~MonitorSELDialog() { delete dialog_; }
  MonitorSELDialog(const MonitorSELDialog&) = delete;
  MonitorSELDialog& operator=(const MonitorSELDialog&) = delete;

  // Nothing after Cancel.
  std::optional<Result> Run();

 private:
  void ChooseAll(bool all);
  void ChooseLadder(bool ladder);
  void Accept();
  Result result_;
};

}  // namespace fv::monitor::ui
