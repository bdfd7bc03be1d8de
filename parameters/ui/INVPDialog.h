// The in-place entry box of the parameter page (dialog 45): the setting of one code in the text
// form of its edit kind, typing limited by the code's picture, range check on OK.
#pragma once

#include <QPoint>
#include <QString>

#include <cstdint>

#include "app/platform/LoadedDialog.h"

class QLineEdit;
class QWidget;

class INVPDialog : public platform::LoadedDialog {
 public:
  // position: top-left in screen coordinates.
  INVPDialog(int code, std::uint8_t kind, QPoint position, std::int32_t setting, QWidget* parent);
  ~INVPDialog() { delete dialog_; }

  // Modal; true when a value was confirmed.
  bool Run();
  std::int32_t Value() const { return value_; }
  const QString& ValueText() const { return valueText_; }

 private:
  void OnOk();

  int code_;
  std::uint8_t kind_;
  QLineEdit* edit_ = nullptr;
  std::int32_t value_ = 0;
  QString valueText_;
};
