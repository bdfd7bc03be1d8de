// The model-select dialog (dialog 14): drive model, 50/60 Hz basis and project kind for New.
#pragma once

#include <QObject>

#include <memory>

class QComboBox;
class QDialog;
class QLabel;
class QWidget;

class TypeDialog : public QObject {
  Q_OBJECT
 public:
  struct Choice {
    int HorsepowerCode = 0;
    bool LadderPage = false;
    bool Base50Hz = false;
  };

  // Starts on the model of the code (a code not in the catalogue: the first model).
  TypeDialog(const Choice& current, QWidget* parent);
  ~TypeDialog() override;

  // Modal; true on OK, with the choice in Result().
  bool Run();
  const Choice& Result() const { return result_; }

 private:
  void ShowRatedText(int listIndex);
  void OnOk();

  std::unique_ptr<QDialog> dialog_;
  QComboBox* model_ = nullptr;
  QComboBox* frequency_ = nullptr;
  QComboBox* program_ = nullptr;
  QLabel* rated_ = nullptr;
  Choice result_;
};
