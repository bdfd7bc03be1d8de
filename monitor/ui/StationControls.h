// The controls of one station in a monitor window: the whole single-station monitor, or one pane
// of the all-station monitor. They show the station's tables and hand every press to the rules
// of monitor/MonitorPanel.h, posting the client request those name.
#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <string>

#include "monitor/MonitorState.h"
#include "monitor/ui/MonitorWindows.h"

class QDialog;
class QLineEdit;

namespace fv::monitor::ui {

// Control ids of one station's controls in a template (0: the template has none).
struct StationControlIds {
  int caption;
  int runStop, direction;
  int setFrequency, outputFrequency, outputVoltage, outputCurrent, outputPower, outputTorque, busVoltage;
  int fault;
  int frequencyEdit, frequencySet;
  std::array<int, kTerminalCount> terminals;  // S1..S6, AIN, R1, R2
  int faultReset, run, stop, forward, reverse;
  int list, data, dataEdit, dataSet;
};

class StationControls : public QObject {
 public:
  // `station` names the station the controls stand for at the moment of a press or a refresh.
  StationControls(QDialog* dialog, const StationControlIds& ids, const MonitorWindowContext& context,
                  std::function<int()> station);

  // Values, texts, Fun.data and the terminal boxes from the station's tables.
  void Show();
  // The "Fun.no." list with the station's selected parameter, and the data edit's filter for it.
  void FillList();
  // Every value field, the list and both edits empty.
  void Blank();
  void SetEnabled(bool enabled);
  void ClearEdits();
  void SetCaption(const QString& text);

 private:
  template <class T>
  T* C(int id) const;
  void SetText(int id, const std::string& text);
  void Post(int request);
  void OnTerminal(int terminal);
  void OnFrequencySet();
  void OnDataSet();
  void OnSelect(int index);
  void Refuse(const std::string& message, QLineEdit* edit);
  void SetFilter();

  QDialog* dialog_;
  StationControlIds ids_;
  const MonitorWindowContext& context_;
  std::function<int()> station_;
  std::string overRange_, codeLabel_, rangeLabel_;
  QString run_, stop_, forward_, reverse_;
};

}  // namespace fv::monitor::ui
