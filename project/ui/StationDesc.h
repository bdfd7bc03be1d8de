// The station-description dialog (dialog 44): a text of up to 64 characters per station 1..254,
// edited on a copy that OK hands back.
#pragma once

#include "app/platform/LoadedDialog.h"
#include "project/ProjectData.h"
#include "project/RunState.h"

#include <array>
#include <string>

class QComboBox;
class QLineEdit;
class QWidget;

class StationDesc : public platform::LoadedDialog {
 public:
  using Descriptions = std::array<std::string, fv::kStationSlots>;

  StationDesc(const Descriptions& descriptions, QWidget* parent);
  ~StationDesc() { delete dialog_; }

  // Modal; true on OK, with every description in Result().
  bool Run();
  const Descriptions& Result() const { return copy_; }

 private:
  void OnStation(int comboIndex);
  void StoreEdit();

  QComboBox* station_ = nullptr;
  QLineEdit* edit_ = nullptr;
  Descriptions copy_;
  int current_ = 1;
};
