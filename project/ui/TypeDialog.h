// The model-select dialog (dialog 14): drive model, 50/60 Hz basis and project kind for New.
#pragma once

#include "app/platform/LoadedDialog.h"

class QComboBox;
class QLabel;
class QWidget;

class TypeDialog : public platform::LoadedDialog {
 public:
  struct Choice {
    int HorsepowerCode = 0;
    bool LadderPage = false;
    bool Base50Hz = false;
  };

  // Starts on the model of the code (a code not in the catalogue: the first model).
  TypeDialog(const Choice& current, QWidget* parent);
  ~TypeDialog() { delete dialog_; }

  // Modal; true on OK, with the choice in Result().
  bool Run();
  const Choice& Result() const { return result_; }

 private:
  void ShowRatedText(int listIndex);
  void OnOk();

  QComboBox* model_ = nullptr;
  QComboBox* frequency_ = nullptr;
  QComboBox* program_ = nullptr;
  QLabel* rated_ = nullptr;
  Choice result_;
};
