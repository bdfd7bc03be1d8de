/*
 * Builds the two dialogs that precede a transfer on loaded dialog resources 40 and 41. Controls
 * are looked up by id through C<>, and each lookup is null-checked before use. The constructors
 * preset the widgets. OK copies the chosen values into the object before accepting, and Run shows
 * the dialog modally. The caller reads Result, or Entry and All, after Run returns true.
 */
#include "link/ui/TransferDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "project/RunState.h"

namespace fv::link::ui {
namespace {

constexpr int kParameterTypeText = 1040;  // "Inverter parameter", list entry 0
constexpr int kLadderTypeText = 1041;     // "PLC Ladder", list entry 1

}  // namespace

ReadDialog::ReadDialog(const Choice& preset, bool fixedType, QWidget* parent)
    : LoadedDialog(40, parent), choice_(preset) {
  auto* stations = C<QComboBox>(106);
  auto* type = C<QComboBox>(104);
  auto* online = C<QCheckBox>(103);
  if (stations) {
    for (int s = 1; s <= kMaxStations; ++s) stations->addItem(QString::number(s));
    // The preset station is clamped to 1..kMaxStations and the list index is the station minus
    // one, so a preset of 0 selects "1".
    stations->setCurrentIndex(std::clamp(choice_.station, 1, kMaxStations) - 1);
  }
  if (type) {
    type->addItems({platform::Text(kParameterTypeText), platform::Text(kLadderTypeText)});
    type->setCurrentIndex(choice_.ladder ? 1 : 0);
    type->setEnabled(!fixedType);
  }
  if (online) {
    // Online edit applies only to parameters, so a ladder preset starts unchecked and disabled.
    online->setChecked(!choice_.ladder && choice_.onlineEdit);
    online->setEnabled(!fixedType && !choice_.ladder);
  }
  if (type && online)
    QObject::connect(type, &QComboBox::currentIndexChanged, online, [online, fixedType](int index) {
      const bool ladder = index == 1;
      if (ladder) online->setChecked(false);
      online->setEnabled(!fixedType && !ladder);
    });
  if (auto* ok = C<QPushButton>(1))
    QObject::connect(ok, &QPushButton::clicked, dialog_, [this, stations, type, online, fixedType] {
      if (stations) choice_.station = stations->currentIndex() + 1;
      if (type) choice_.ladder = type->currentIndex() == 1;
      // Online edit is chosen here only for parameters and while not monitoring.
      if (!choice_.ladder && !fixedType && online) choice_.onlineEdit = online->isChecked();
      dialog_->accept();
    });
  if (auto* cancel = C<QPushButton>(2)) QObject::connect(cancel, &QPushButton::clicked, dialog_, &QDialog::reject);
}

// Without the station list 106 the dialog is not shown and Run returns false.
bool ReadDialog::Run() { return C<QComboBox>(106) && dialog_->exec() == QDialog::Accepted; }

WriteDialog::WriteDialog(int station, QWidget* parent) : LoadedDialog(41, parent) {
  auto* single = C<QRadioButton>(103);
  auto* all = C<QRadioButton>(106);
  auto* edit = C<QLineEdit>(104);
  if (single) single->setChecked(true);
  if (edit) {
    edit->setText(QString::number(station));
    // The entry is enabled only while "single" is chosen. The connection is made after the initial
    // check, so it reacts only to later toggles.
    if (single) QObject::connect(single, &QRadioButton::toggled, edit, &QLineEdit::setEnabled);
  }
  if (auto* ok = C<QPushButton>(1))
    QObject::connect(ok, &QPushButton::clicked, dialog_, [this, all, edit] {
      // If radio 106 is missing, all_ stays false.
      all_ = all && all->isChecked();
      entry_ = edit ? edit->text() : QString();
      dialog_->accept();
    });
  if (auto* cancel = C<QPushButton>(2)) QObject::connect(cancel, &QPushButton::clicked, dialog_, &QDialog::reject);
}

// Without the entry 104 the dialog is not shown.
bool WriteDialog::Run() { return C<QLineEdit>(104) && dialog_->exec() == QDialog::Accepted; }

}  // namespace fv::link::ui
