/*
 * Builds the Link dialog over a loaded resource dialog and edits the caller's LineSettings in
 * place through a reference, so each click changes the caller's settings even if the dialog is
 * then closed. A table pairs each radio control with a setter and a test. A click runs the setter,
 * then Refresh re-checks every radio from the settings, so the buttons mirror the struct. Buttons
 * 1, 106 and 2 end the dialog with Link, Unlink or Close. Button 1 first stores the rs485 choice,
 * the all-stations flag and the typed entry for Entry() and All(). When already linked, every
 * control named "id…" except id106 and id2 is disabled.
 */
#include "link/ui/COMMDialog.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/platform/Latin1.h"
#include "app/platform/Texts.h"
#include "link/LinkUi.h"

namespace fv::link::ui {
namespace {

// One radio button: its control id, how a click changes the settings, and whether the current
// settings select it.
struct Choice {
  int control;
  void (*apply)(LineSettings&);
  bool (*is)(const LineSettings&);
};

// Buttons of one group test the same field, so at most one of them is checked. A value outside the
// listed ones, such as baud 1200, leaves its whole group unchecked after Refresh.
const Choice kChoices[] = {
    {113, [](LineSettings& s) { s.baud = 4800; }, [](const LineSettings& s) { return s.baud == 4800; }},
    {114, [](LineSettings& s) { s.baud = 9600; }, [](const LineSettings& s) { return s.baud == 9600; }},
    {115, [](LineSettings& s) { s.baud = 19200; }, [](const LineSettings& s) { return s.baud == 19200; }},
    {116, [](LineSettings& s) { s.baud = 38400; }, [](const LineSettings& s) { return s.baud == 38400; }},
    {119, [](LineSettings& s) { s.dataBits = 7; }, [](const LineSettings& s) { return s.dataBits == 7; }},
    {120, [](LineSettings& s) { s.dataBits = 8; }, [](const LineSettings& s) { return s.dataBits == 8; }},
    {122, [](LineSettings& s) { s.parity = Parity::None; }, [](const LineSettings& s) { return s.parity == Parity::None; }},
    {123, [](LineSettings& s) { s.parity = Parity::Even; }, [](const LineSettings& s) { return s.parity == Parity::Even; }},
    {124, [](LineSettings& s) { s.parity = Parity::Odd; }, [](const LineSettings& s) { return s.parity == Parity::Odd; }},
    {126, [](LineSettings& s) { s.stopBits = kOneStopBit; }, [](const LineSettings& s) { return s.stopBits == kOneStopBit; }},
    {127, [](LineSettings& s) { s.stopBits = kTwoStopBits; }, [](const LineSettings& s) { return s.stopBits == kTwoStopBits; }},
};

}  // namespace

COMMDialog::COMMDialog(LineSettings& settings, const PortTable& ports, int station, bool linked, QWidget* parent)
    : LoadedDialog(3, parent), settings_(settings) {
  // May be null if the loaded dialog has no control 129; every later use tests it. The box starts
  // checked when either the stored settings or the port table mark the current port.
  auto* rs485 = C<QCheckBox>(129);
  if (rs485) rs485->setChecked(settings_.rs485 || ports.Rs485(settings_.port));
  if (auto* list = C<QComboBox>(102)) {
    // Ports 1..8 are added in order, so item index is port - 1. setCurrentIndex and the change
    // handler below both rely on that.
    for (int port = 1; port <= 8; ++port) {
      // The number, then what the adapter says it is; the whole name in the tip.
      const PortDescription d = DescribePort(ports, port);
      list->addItem(QString::number(port) + (d.name.empty() ? QString() : QStringLiteral("  ") + platform::Latin1(d.name)));
      // A port without a device path gets the no-device text as its tip, whatever its description
      // says.
      list->setItemData(port - 1, d.path.empty() ? platform::Text(link::ui::NoDeviceText) : platform::Latin1(d.tip),
                        Qt::ToolTipRole);
    }
    // The closed box shows the number; the open list is wide enough for the names.
    list->view()->setMinimumWidth(list->view()->sizeHintForColumn(0) + 24);
    list->setCurrentIndex(settings_.port - 1);
    list->setToolTip(list->itemData(list->currentIndex(), Qt::ToolTipRole).toString());
    // Picking a port writes it straight into settings_ and resets the rs485 box to what the table
    // says for that port, replacing a manual tick. ports is captured by reference, so the table
    // must outlive the dialog.
    QObject::connect(list, &QComboBox::currentIndexChanged, dialog_, [this, list, rs485, &ports](int index) {
      settings_.port = index + 1;
      list->setToolTip(list->itemData(index, Qt::ToolTipRole).toString());
      if (rs485) rs485->setChecked(ports.Rs485(settings_.port));
    });
  }
  // Only controls present in the loaded dialog get a handler; missing ones are skipped.
  for (const Choice& choice : kChoices) {
    if (auto* radio = C<QRadioButton>(choice.control)) {
      QObject::connect(radio, &QRadioButton::clicked, dialog_, [this, apply = choice.apply] {
        apply(settings_);
        Refresh();
      });
    }
  }
  if (auto* defaults = C<QPushButton>(128)) {
    QObject::connect(defaults, &QPushButton::clicked, dialog_, [this] {
      const int port = settings_.port;
      // Defaults: every line setting goes back to a value-initialised LineSettings, but the chosen
      // port is kept.
      settings_ = LineSettings{};
      settings_.port = port;
      Refresh();
    });
  }
  // Station mode always opens on 108, with 110 holding the current station. 110 follows 108's
  // checked state, so it is disabled while 109 (all) is chosen.
  auto* single = C<QRadioButton>(108);
  auto* all = C<QRadioButton>(109);
  auto* edit = C<QLineEdit>(110);
  if (single) single->setChecked(true);
  if (all) all->setChecked(false);
  if (edit) {
    edit->setText(QString::number(station));
    if (single) QObject::connect(single, &QRadioButton::toggled, edit, &QLineEdit::setEnabled);
  }
  if (auto* b = C<QPushButton>(1)) {
    // The rs485 choice is remembered for this port's device before closing; done(Link) makes exec
    // return 1.
    QObject::connect(b, &QPushButton::clicked, dialog_, [this, all, edit, rs485, &ports] {
      if (rs485) {
        settings_.rs485 = rs485->isChecked();
        RememberRs485(ports.Roots(), ports.DevicePath(settings_.port), settings_.rs485);
      }
      // all_ stays false when control 109 is missing.
      all_ = all && all->isChecked();
      entry_ = edit ? edit->text() : QString();
      dialog_->done(Link);
    });
  }
  if (auto* b = C<QPushButton>(106)) QObject::connect(b, &QPushButton::clicked, dialog_, [this] { dialog_->done(Unlink); });
  if (auto* b = C<QPushButton>(2)) QObject::connect(b, &QPushButton::clicked, dialog_, [this] { dialog_->done(Close); });
  // Syncs the radios with the incoming settings before the dialog is shown.
  Refresh();
  if (linked) {
    for (QWidget* w : dialog_->findChildren<QWidget*>()) {
      const QString name = w->objectName();
      if (name.startsWith(QLatin1String("id")) && name != QLatin1String("id106") && name != QLatin1String("id2"))
        w->setEnabled(false);
    }
    if (auto* b = C<QPushButton>(106)) b->setDefault(true);
  }
}

void COMMDialog::Refresh() {
  for (const Choice& choice : kChoices)
    if (auto* radio = C<QRadioButton>(choice.control)) radio->setChecked(choice.is(settings_));
}

// A reject, such as Escape, returns 0. Any code other than 1 or 106 maps to Close.
COMMDialog::Result COMMDialog::Run() {
  const int result = dialog_->exec();
  return result == Link || result == Unlink ? Result(result) : Close;
}

}  // namespace fv::link::ui
