// The Simulation Analog Tool (dialog 37): picks a quantity V1..V7 (and for V3..V5 a unit) and
// steps its value digit by digit; the arithmetic is the core's.
#pragma once

#include "app/platform/LoadedDialog.h"
#include "simulator/ElementImage.h"

#include <QObject>
#include <QString>

class QDialog;

// The object is a child of its window and goes with it.
class SimAnaInDialog : public QObject, public platform::LoadedDialog {
  Q_OBJECT
 public:
  // Builds the window from dialog 37 as a child of parent; nullptr when the template is missing.
  // openFlag is cleared when the user closes the window.
  static SimAnaInDialog* Create(QWidget* parent, fv::Quantities& quantities, bool& openFlag);

  QDialog* Window() const { return dialog_; }
  int Quantity() const { return quantity_; }
  fv::AnalogUnit Unit() const { return unit_; }
  int Cursor() const { return cursor_; }
  QString ValueText() const;
  QString UnitText() const;
  QString CaretText() const;

  // Every tick: V1 follows the drive-control block that writes it.
  void Refresh();

 private:
  SimAnaInDialog(QWidget* parent, fv::Quantities& quantities, bool& openFlag);
  void SelectQuantity(int index);
  void SelectUnit(int index);
  void NextDigit();
  void Minus();
  void Plus();
  void ShowValue();
  void ShowCaret();

  fv::Quantities& quantities_;
  int quantity_ = 1;
  fv::AnalogUnit unit_ = fv::AnalogUnit::Volt;
  int cursor_ = 0;
};
