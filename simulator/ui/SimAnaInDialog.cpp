// Simulation Analog Tool: control wiring and texts; values change only through SimulationTools.
#include "simulator/ui/SimAnaInDialog.h"

#include "app/platform/Texts.h"
#include "simulator/SimulationTools.h"
#include "simulator/ui/ToolWindow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>

namespace {

// Control ids in dialog 37's template; every C<> lookup below tolerates a missing control.
enum Control : int {
  IdQuantityList = 102,
  IdUnitText = 103,
  IdUnitList = 105,
  IdValue = 114,
  IdNextDigitButton = 116,
  IdMinusButton = 117,
  IdPlusButton = 118,
  IdCaret = 146,
};

}  // namespace

SimAnaInDialog* SimAnaInDialog::Create(QWidget* parent, fv::Quantities& quantities, bool& openFlag) {
  // The template is checked before construction because LoadedDialog's constructor loads it and a
  // constructor cannot report failure.
  if (!platform::HasDialog(37)) return nullptr;
  return new SimAnaInDialog(parent, quantities, openFlag);
}

SimAnaInDialog::SimAnaInDialog(QWidget* parent, fv::Quantities& quantities, bool& openFlag)
    : LoadedDialog(37, parent), quantities_(quantities) {
  // dialog_ is already loaded by the LoadedDialog base at this point, so the object can become its
  // child before any connections are made.
  setParent(dialog_);

  auto* quantityList = C<QComboBox>(IdQuantityList);
  auto* unitList = C<QComboBox>(IdUnitList);
  if (quantityList) {
    // Item i reads i + 1, so SelectQuantity maps a list index straight to a quantity number: index
    // 0 is quantity 1, which matches quantity_'s initial value.
    for (int q = 1; q <= fv::kQuantityCount; ++q) quantityList->addItem(QString::number(q));
    quantityList->setCurrentIndex(0);
    // The first addItem already makes index 0 current. Connecting only after that keeps the
    // initial fill from calling SelectQuantity.
    connect(quantityList, &QComboBox::currentIndexChanged, this, &SimAnaInDialog::SelectQuantity);
  }
  if (unitList) {
    // SelectUnit casts the list index straight to AnalogUnit, so these four items must stay in the
    // enum's order. The list starts disabled because quantity 1 is selected first, and
    // SelectQuantity enables it only for quantities with units.
    unitList->addItems({QStringLiteral("Volt."), QStringLiteral("Amp."), QStringLiteral("Freq."),
                        QStringLiteral("Scale")});
    unitList->setCurrentIndex(0);
    unitList->setEnabled(false);
    connect(unitList, &QComboBox::currentIndexChanged, this, &SimAnaInDialog::SelectUnit);
  }
  simui::ConnectButton(dialog_, IdNextDigitButton, this, &SimAnaInDialog::NextDigit);
  simui::ConnectButton(dialog_, IdMinusButton, this, &SimAnaInDialog::Minus);
  simui::ConnectButton(dialog_, IdPlusButton, this, &SimAnaInDialog::Plus);
  simui::MakeToolWindow(dialog_, this, openFlag);
  ShowValue();
  ShowCaret();
}

void SimAnaInDialog::SelectQuantity(int index) {
  // A combo box reports index -1 when it has no current item; that case is ignored.
  if (index < 0) return;
  const int q = index + 1;
  // The unit list's enabling is updated before the equality check, so reselecting the current
  // quantity still sets its state. unit_ is kept across quantity changes.
  if (auto* unitList = C<QComboBox>(IdUnitList))
    unitList->setEnabled(fv::Quantities::HasUnits(q));
  if (q == quantity_) return;
  quantity_ = q;
  ShowValue();
  // The digit cursor goes back to 0 on each change of quantity, because its valid positions depend
  // on the quantity and the unit.
  cursor_ = 0;
  ShowCaret();
}

void SimAnaInDialog::SelectUnit(int index) {
  if (index < 0 || index == static_cast<int>(unit_)) return;
  unit_ = static_cast<fv::AnalogUnit>(index);
  // The unit is stored in unit_ first. The core is then told of the change for this quantity,
  // before the value is redrawn in the new unit.
  fv::AnalogSelectUnit(quantities_, quantity_);
  ShowValue();
  cursor_ = 0;
  ShowCaret();
}

void SimAnaInDialog::NextDigit() {
  // The core picks the next digit position from the current cursor, quantity and unit; only the
  // caret text changes.
  cursor_ = fv::AnalogNextCursor(cursor_, quantity_, unit_);
  ShowCaret();
}

void SimAnaInDialog::Minus() {
  // Minus and Plus change the selected quantity in the shared quantities at the cursor's digit.
  // The caret stays where it is, so only the value is redrawn.
  fv::AnalogMinus(quantities_, quantity_, unit_, cursor_);
  ShowValue();
}

void SimAnaInDialog::Plus() {
  fv::AnalogPlus(quantities_, quantity_, unit_, cursor_);
  ShowValue();
}

void SimAnaInDialog::Refresh() {
  // Only quantity 1 is redrawn on ticks. The other quantities change only through this window's
  // own handlers, which redraw them there.
  if (quantity_ == 1) ShowValue();
}

void SimAnaInDialog::ShowValue() {
  // One call gives both the value text and the unit text, so the edit and the unit label always
  // describe the same quantity and unit.
  const fv::AnalogDisplay shown = fv::AnalogValueText(quantities_, quantity_, unit_);
  if (auto* edit = C<QLineEdit>(IdValue))
    edit->setText(QString::fromLatin1(shown.value.c_str()));
  if (auto* label = C<QLabel>(IdUnitText))
    label->setText(QString::fromLatin1(shown.unit.c_str()));
}

void SimAnaInDialog::ShowCaret() {
  if (auto* label = C<QLabel>(IdCaret))
    label->setText(QString::fromLatin1(fv::AnalogCaretText(cursor_, quantity_, unit_).c_str()));
}

// This and the other two text getters return an empty QString when the control is missing.
QString SimAnaInDialog::ValueText() const {
  auto* edit = C<QLineEdit>(IdValue);
  return edit ? edit->text() : QString();
}

QString SimAnaInDialog::UnitText() const {
  auto* label = C<QLabel>(IdUnitText);
  return label ? label->text() : QString();
}

QString SimAnaInDialog::CaretText() const {
  auto* label = C<QLabel>(IdCaret);
  return label ? label->text() : QString();
}
