// Operation > Monitor (301) and the program's side of online monitoring: dialog 42, the start and
// stop of each mode with the status bar and tool windows, the monitor window of the single- and
// all-station modes, the poll step of the 400 ms tick and the client requests 11, 12, 13 and 15.
// Installed into the client's command table; the state belongs to the application.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

#include "monitor/Monitor.h"
#include "monitor/ui/MonitorWindows.h"

class MyFrame;

namespace fv::link::ui {
class GuiLinkUi;
}

namespace fv::monitor::ui {

class MonitorCommands : public QObject {
  Q_OBJECT
 public:
  MonitorCommands(MyFrame* frame, link::LinkSession& session, LiveState& live, MonitorState& state);
  ~MonitorCommands() override;

  static MonitorCommands* Of(const MyFrame* frame);

  void MonitorCommand();
  // Unlink and Quit while monitoring: monitoring ends, the monitor window closes without a
  // request, the ladder page repaints and its tool windows go. Without monitoring only a
  // monitor window left open closes.
  void EndForUnlinkOrQuit();
  // The station Run and Stop address while monitoring.
  int MonitoredStation() const;
  // An Abort elsewhere (an online write) closed the line and ended monitoring: the same face as
  // after the poll's own Abort.
  void ShowUnlinked() { Act({StepResult::Unlinked, 0}); }
  // How a running simulator is stopped before a monitor starts; wired by the composition root.
  void SetSimulatorStop(std::function<void()> stop) { stopSimulator_ = std::move(stop); }

  // The open single- or all-station monitor, null when none is.
  MonitorWindow* Window() const { return window_; }
  link::ui::GuiLinkUi& Ui() { return *ui_; }

 private:
  void StartLadder();
  void StopLadder();
  void StartSingle(int station);
  void StartAll(const std::vector<int>& stations);
  void OpenWindow();
  void PollStep();
  // A client request for the station the monitor window acted on.
  void StationRequest(int code, StepReport (*request)(link::LinkSession&, RunState&, LiveState&, MonitorState&,
                                                      link::LinkUi&, int));
  // What a step or request left behind: a closed line, a dropped station.
  void Act(const StepReport& report);
  // The face of EndMonitoring: the window closed quietly, the ladder page repainted without its
  // tool windows.
  void ShowEnded();
  template <class Procedure>
  auto Locked(Procedure procedure);

  MyFrame* frame_;
  link::LinkSession& session_;
  LiveState& live_;
  MonitorState& state_;
  std::unique_ptr<link::ui::GuiLinkUi> ui_;
  std::function<void()> stopSimulator_;
  QPointer<MonitorWindow> window_;
};

}  // namespace fv::monitor::ui
