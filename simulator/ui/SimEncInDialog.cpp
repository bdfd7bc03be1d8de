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

// Control ids in dialog 47's template. The ids shared with dialog 37 are looked up the same way,
// through C<>, so a missing control is skipped.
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
  // The template is checked here because the LoadedDialog base constructor loads it and cannot
  // fail visibly.
  if (!platform::HasDialog(47)) return nullptr;
  return new SimEncInDialog(parent, value, std::move(inject), openFlag);
}

SimEncInDialog::SimEncInDialog(QWidget* parent, int& value, std::function<void()> inject,
                               bool& openFlag)
    : LoadedDialog(47, parent), value_(value), inject_(std::move(inject)) {
  setParent(dialog_);
  simui::ConnectButton(dialog_, IdNextDigitButton, this, &SimEncInDialog::NextDigit);
  simui::ConnectButton(dialog_, IdMinusButton, this, &SimEncInDialog::Minus);
  simui::ConnectButton(dialog_, IdPlusButton, this, &SimEncInDialog::Plus);
  // Set runs inject_ only when it holds a callable, so an empty function leaves the button doing
  // nothing.
  if (auto* b = C<QAbstractButton>(IdSetButton))
    connect(b, &QAbstractButton::clicked, this, [this] {
      if (inject_) inject_();
    });
  simui::MakeToolWindow(dialog_, this, openFlag);
  // The value and the caret are drawn once at construction; after that each button handler redraws
  // only what it changed.
  ShowValue();
  ShowCaret();
}

void SimEncInDialog::NextDigit() {
  // Only the cursor moves; the value is untouched until Minus or Plus.
  cursor_ = fv::EncoderNextCursor(cursor_);
  ShowCaret();
}

void SimEncInDialog::Minus() {
  // EncoderMinus and EncoderPlus return the new value rather than changing it in place, and it is
  // stored back through the reference.
  value_ = fv::EncoderMinus(value_, cursor_);
  ShowValue();
}

void SimEncInDialog::Plus() {
  value_ = fv::EncoderPlus(value_, cursor_);
  ShowValue();
}

void SimEncInDialog::ShowValue() {
  if (auto* edit = C<QLineEdit>(IdValue))
    edit->setText(QString::fromLatin1(fv::EncoderValueText(value_).c_str()));
}

void SimEncInDialog::ShowCaret() {
  if (auto* label = C<QLabel>(IdCaret))
    label->setText(QString::fromLatin1(fv::EncoderCaretText(cursor_).c_str()));
}

// Both text getters return an empty QString when their control is missing.
QString SimEncInDialog::ValueText() const {
  auto* edit = C<QLineEdit>(IdValue);
  return edit ? edit->text() : QString();
}

QString SimEncInDialog::CaretText() const {
  auto* label = C<QLabel>(IdCaret);
  return label ? label->text() : QString();
}
