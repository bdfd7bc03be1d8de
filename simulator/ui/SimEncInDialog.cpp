// Simulation Encoder Tool: control wiring and texts; the arithmetic is SimulationTools'.
#include "simulator/ui/SimEncInDialog.h"

#include "app/platform/Texts.h"
#include "simulator/SimulationTools.h"
#include "simulator/ui/ToolWindow.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>

namespace {

enum Control : int {
  IdSetButton = 101,
  IdValue = 114,
  IdNextDigitButton = 116,
  IdMinusButton = 117,
  IdPlusButton = 118,
  IdCaret = 146,
};

}  // namespace

SimEncInDialog* SimEncInDialog::Create(QWidget* parent, int& value, std::function<void()> inject,
                                       bool& openFlag) {
  auto* window = qobject_cast<QDialog*>(platform::LoadDialog(47, parent));
  if (!window) return nullptr;
  return new SimEncInDialog(window, value, std::move(inject), openFlag);
}

SimEncInDialog::SimEncInDialog(QDialog* window, int& value, std::function<void()> inject,
                               bool& openFlag)
    : QObject(window), window_(window), value_(value), inject_(std::move(inject)) {
  simui::MakeToolWindow(window_, this, openFlag);
  simui::ConnectButton(window_, IdNextDigitButton, this, &SimEncInDialog::NextDigit);
  simui::ConnectButton(window_, IdMinusButton, this, &SimEncInDialog::Minus);
  simui::ConnectButton(window_, IdPlusButton, this, &SimEncInDialog::Plus);
  if (auto* b = platform::Control<QAbstractButton>(window_, IdSetButton))
    connect(b, &QAbstractButton::clicked, this, [this] {
      if (inject_) inject_();
    });
  ShowValue();
  ShowCaret();
}

void SimEncInDialog::NextDigit() {
  cursor_ = fv::EncoderNextCursor(cursor_);
  ShowCaret();
}

void SimEncInDialog::Minus() {
  value_ = fv::EncoderMinus(value_, cursor_);
  ShowValue();
}

void SimEncInDialog::Plus() {
  value_ = fv::EncoderPlus(value_, cursor_);
  ShowValue();
}

void SimEncInDialog::ShowValue() {
  if (auto* edit = platform::Control<QLineEdit>(window_, IdValue))
    edit->setText(QString::fromLatin1(fv::EncoderValueText(value_).c_str()));
}

void SimEncInDialog::ShowCaret() {
  if (auto* label = platform::Control<QLabel>(window_, IdCaret))
    label->setText(QString::fromLatin1(fv::EncoderCaretText(cursor_).c_str()));
}

QString SimEncInDialog::ValueText() const {
  auto* edit = platform::Control<QLineEdit>(window_, IdValue);
  return edit ? edit->text() : QString();
}

QString SimEncInDialog::CaretText() const {
  auto* label = platform::Control<QLabel>(window_, IdCaret);
  return label ? label->text() : QString();
}
