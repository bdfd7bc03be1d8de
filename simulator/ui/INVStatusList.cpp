// Inverter Status window: texts of the status bits and the measured values.
#include "simulator/ui/INVStatusList.h"

#include "app/platform/Texts.h"
#include "simulator/ui/ToolWindow.h"

#include <QDialog>
#include <QLabel>


namespace {

// Value controls of dialog 46.
enum Control : int {
  // Refresh writes each label through platform::Control, so an id that dialog 46's template lacks
  // is skipped and the other values are still shown.
  RunStop = 101,
  Direction = 104,
  SetFrequency = 105,
  OutputFrequency = 109,
  OutputVoltage = 112,
  OutputCurrent = 115,
  OutputPower = 118,
  OutputTorque = 121,
  BusVoltage = 124,
  ErrorText = 129,
};

}  // namespace

INVStatusList* INVStatusList::Create(QWidget* parent, const fv::DriveStatusBits& status,
                                     const fv::DriveValues& values, bool& openFlag) {
  // qobject_cast gives nullptr both when no template loads and when what loads is not a QDialog,
  // so either case makes Create return nullptr.
  auto* window = qobject_cast<QDialog*>(platform::LoadDialog(46, parent));
  if (!window) return nullptr;
  // The list is made a QObject child of the window, so deleting the window deletes it. Refresh
  // runs at once so the labels hold values before the first tick.
  auto* list = new INVStatusList(window, status, values, openFlag);
  list->Refresh();
  return list;
}

INVStatusList::INVStatusList(QDialog* window, const fv::DriveStatusBits& status,
                             const fv::DriveValues& values, bool& openFlag)
    : QObject(window), window_(window), status_(status), values_(values) {
  simui::MakeToolWindow(window_, this, openFlag);
}

QString INVStatusList::Hundredths(long long value) {
  return QString::fromStdString(fv::monitor::HundredthsText(value));
}

QString INVStatusList::Tenths(long long value) { return QString::fromStdString(fv::monitor::TenthsText(value)); }

void INVStatusList::Refresh() {
  auto set = [this](int id, const QString& text) {
    if (auto* label = platform::Control<QLabel>(window_, id)) label->setText(text);
  };
  // The readings sit in values_.w by fixed index: 0 set frequency, 1 output frequency, 2 output
  // voltage, 3 bus voltage, 4 output current, 6 output torque. Bus voltage is shown as a plain
  // integer, with no decimal point.
  const auto& w = values_.w;
  set(RunStop, platform::Text(status_.run ? 3017 : 3018));
  set(Direction, platform::Text(status_.reverse ? 3020 : 3019));
  set(SetFrequency, Hundredths(w[0]));
  set(OutputFrequency, Hundredths(w[1]));
  set(OutputVoltage, Tenths(w[2]));
  set(OutputCurrent, Tenths(w[4]));
  // Volts times amps of 16-bit readings can pass the range of an int.
  set(OutputPower, Hundredths(static_cast<long long>(w[2]) * w[4]));
  set(OutputTorque, Tenths(w[6]));
  set(BusVoltage, QString::number(w[3]));
  // FaultText yields a string_view, which need not end in a null byte, so the text is built from
  // its data and explicit size.
  const std::string_view fault = fv::FaultText(values_.faultCode);
  set(ErrorText, QString::fromLatin1(fault.data(), static_cast<qsizetype>(fault.size())));
}

// Returns an empty QString when the template has no such control, so callers cannot tell a missing
// label from an empty one.
QString INVStatusList::ShownText(int controlId) const {
  auto* label = platform::Control<QLabel>(window_, controlId);
  return label ? label->text() : QString();
}
