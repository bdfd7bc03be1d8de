/*
 * Ties the frame's Monitor command, the poll tick and the monitor window's posted requests to the
 * monitor procedures, and keeps the window and status fields in step with what they report.
 * MonitorCommand either stops a running ladder monitor, or runs the selection dialog and starts a
 * ladder, single-station or all-station monitor. The starts run through Locked and then open the
 * window, which window_ tracks. The poll step and each station request pass their StepReport to
 * Act, which ends the display on unlink or drops a station. ShowEnded is the one place that closes
 * the window and repaints after monitoring stops.
 */
#include "monitor/ui/MonitorCommands.h"

#include "app/CommandIds.h"
#include "app/Notifications.h"
#include "app/ui/MyEditClient.h"
#include "app/ui/MyFrame.h"
#include "link/ui/GuiLinkUi.h"
#include "link/ui/RunLocked.h"
#include "link/ui/StatusFields.h"
#include "monitor/ui/MonitorSELDialog.h"
#include "project/ui/FileCommands.h"
#include "simulator/ToolWindows.h"

using namespace fv::app;

namespace fv::monitor::ui {

namespace fields = link::ui;

// The status listener runs whenever the link UI reports a status: it refreshes the link field, and
// refreshes the ladder status only while a ladder monitor runs.
MonitorCommands::MonitorCommands(MyFrame* frame, link::LinkSession& session, LiveState& live, MonitorState& state)
    : QObject(frame),
      frame_(frame),
      session_(session),
      live_(live),
      state_(state),
      ui_(std::make_unique<link::ui::GuiLinkUi>(frame)) {
  setObjectName(QStringLiteral("MonitorCommands"));
  MyEditClient* client = frame_->Client();
  ui_->SetStatusListener([this, client] {
    if (session_.Linked()) fields::ShowLinkField(frame_, session_.Station());
    const RunState& run = client->Run();
    if (run.MonitorMode && state_.kind == MonitorKind::Ladder) fields::ShowLadderStatus(frame_, run.LadderRunning);
  });
  client->SetHandler(CmMonitor, [this] { MonitorCommand(); });
  client->SetMonitorPollStep([this] { PollStep(); });
  client->SetClientRequestStep(ClientRequestMonitorEnd, [this, client] { MonitorWindowClosed(client->Run(), state_); });
  // Each posted station request goes through StationRequest, which picks the station and then
  // calls the given procedure.
  client->SetClientRequestStep(ClientRequestDriveCommand,
                                [this] { StationRequest(ClientRequestDriveCommand, &DriveCommand); });
  client->SetClientRequestStep(ClientRequestParameterWrite,
                                [this] { StationRequest(ClientRequestParameterWrite, &MonitorParameterWrite); });
  client->SetClientRequestStep(ClientRequestFrequencyWrite,
                                [this] { StationRequest(ClientRequestFrequencyWrite, &FrequencyWrite); });
  if (FileCommands* files = FileCommands::Of(frame_))
    files->SetStationTextsChanged([this] {
      if (window_) window_->RefreshMonitor();
    });
}

MonitorCommands::~MonitorCommands() {
  // The window holds references into the application's records; it must not outlive them.
  if (window_) delete window_->Window();
}

// Looks up this object by its name among the frame's direct children; a null frame gives null.
MonitorCommands* MonitorCommands::Of(const MyFrame* frame) {
  return frame ? frame->findChild<MonitorCommands*>(QStringLiteral("MonitorCommands"), Qt::FindDirectChildrenOnly)
               : nullptr;
}

// Runs the procedure through RunLocked with the client and link UI, returning what the procedure
// returns.
template <class Procedure>
auto MonitorCommands::Locked(Procedure procedure) {
  return link::ui::RunLocked(frame_->Client(), *ui_, procedure);
}

int MonitorCommands::MonitoredStation() const {
  if (state_.kind == MonitorKind::All) return session_.Station();  // no one station is monitored
  return state_.station;
}

// ---------------------------------------------------------------------------------------------
// Monitor

void MonitorCommands::MonitorCommand() {
  MyEditClient* client = frame_->Client();
  ProjectData& project = client->Project();
  RunState& run = client->Run();
  client->CloseFindReplace();
  // Without a link, UiBusy is raised only while the not-linked dialog shows.
  if (!session_.Linked()) {
    run.UiBusy = true;
    ui_->Show(link::LinkMessage::Dialog(link::ui::NotLinkedDialog));
    run.UiBusy = false;
    return;
  }
  // While monitoring, the command acts as Stop, and only on the ladder page; otherwise it does
  // nothing.
  if (run.MonitorMode) {
    if (project.LadderPage) StopLadder();
    return;
  }
  // A window left from a monitor that ended without the program (a new project) goes first.
  if (window_) window_->CloseQuietly();
  window_ = nullptr;

  MonitorSELDialog dialog(session_.Station(), project.LadderPage, frame_);
  const std::optional<MonitorSELDialog::Result> choice = dialog.Run();
  // A cancelled dialog returns before anything has changed.
  if (!choice) return;
  // The page of the monitor decides what the project is from now on: the user agrees to that
  // (and saves what the other kind of file cannot keep) before anything changes.
  const bool ladder = choice->mode == MonitorChoice::Ladder;
  // Without FileCommands, both the kind check and the kind change are skipped.
  FileCommands* files = FileCommands::Of(frame_);
  if (files && !files->MayChangeProjectKind(ladder)) return;
  // The dialog's stations become the link's station list, as the Write dialog's do.
  if (choice->mode == MonitorChoice::All) {
    session_.stations = choice->stations;
  } else {
    session_.stations = {choice->station};
    session_.SetStation(choice->station);
    fields::ShowLinkField(frame_, choice->station);
  }
  // Online editing is left and a running simulator is stopped before any start.
  run.OnlineEdit = false;
  fields::ShowEditMode(frame_, false);
  if (run.SimulationActive && stopSimulator_) stopSimulator_();

  if (files) files->ChangeProjectKind(ladder);
  if (ladder) {
    StartLadder();
    return;
  }
  if (choice->mode == MonitorChoice::All) StartAll(choice->stations);
  else StartSingle(choice->station);
}

void MonitorCommands::StartLadder() {
  MyEditClient* client = frame_->Client();
  ProjectData& project = client->Project();
  RunState& run = client->Run();
  // The drive's version and horsepower are taken before the start so the status fields are
  // refreshed only when the start changed them.
  const int versionBefore = session_.driveVersion, horsepowerBefore = session_.driveHorsepower;
  const LadderStart start = Locked([&] { return StartLadderMonitor(session_, project, run, live_, state_, *ui_); });
  if (start.programRead) {
    // As after Operation > Read of the ladder.
    if (FileCommands* files = FileCommands::Of(frame_)) files->ShowAfterRead(start.read.projectCreated, true);
    project.ProjectModified = true;
    client->SendDocumentNotification(NotifyAfterRead);
  }
  if (session_.driveVersion != versionBefore || start.started) fields::ShowVersion(frame_, session_.driveVersion);
  if (session_.driveHorsepower != horsepowerBefore) fields::ShowModel(frame_, session_.driveHorsepower);
  // A start that began but did not complete still stops the simulator timers and shows the ladder
  // status, yet skips the repaint and tool changes.
  if (!start.started) return;
  client->StopSimulatorTimers();
  fields::ShowLadderStatus(frame_, run.LadderRunning);
  if (!start.complete) return;
  client->SendDocumentNotification(NotifyRepaint);
  if (project.LadderPage) client->ApplyToolWants(ToolsOnLadderMonitorStart());
  frame_->activateWindow();
  client->setFocus();
}

void MonitorCommands::StopLadder() {
  MyEditClient* client = frame_->Client();
  RunState& run = client->Run();
  // A stop that was refused leaves everything as it is.
  if (!StopLadderMonitor(session_, run, live_, state_, *ui_)) return;
  client->StopSimulatorTimers();
  fields::ShowVersion(frame_, session_.driveVersion);
  ShowEnded();
}

void MonitorCommands::StartSingle(int station) {
  MyEditClient* client = frame_->Client();
  RunState& run = client->Run();
  const int versionBefore = session_.driveVersion, horsepowerBefore = session_.driveHorsepower;
  const bool started = Locked([&] { return StartSingleStationMonitor(session_, run, state_, *ui_, station); });
  if (started || session_.driveVersion != versionBefore) fields::ShowVersion(frame_, session_.driveVersion);
  if (started || session_.driveHorsepower != horsepowerBefore) fields::ShowModel(frame_, session_.driveHorsepower);
  if (!started) return;
  client->StopSimulatorTimers();
  fields::ShowLadderStatus(frame_, run.LadderRunning);
  OpenWindow();
}

void MonitorCommands::StartAll(const std::vector<int>& stations) {
  MyEditClient* client = frame_->Client();
  RunState& run = client->Run();
  bool started = false;
  // RunLocked gets a procedure that always returns true; the real outcome is captured in
  // `started`.
  Locked([&] {
    started = StartAllStationMonitor(session_, run, state_, *ui_, stations);
    return true;
  });
  if (!started) return;
  client->StopSimulatorTimers();
  OpenWindow();
}

void MonitorCommands::OpenWindow() {
  MyEditClient* client = frame_->Client();
  QPointer<MyEditClient> target(client);
  // The posting callback holds a QPointer, so a request posted after the client is gone does
  // nothing.
  const MonitorWindowContext context{state_, client->Run(), client->Project(), [target](int code) {
                                       if (target) target->PostClientRequest(code);
                                     }};
  // Only single and all-station monitors get a window; a ladder monitor leaves window_ null.
  if (state_.kind == MonitorKind::Single)
    window_ = OpenSingleStationMonitor(context, state_.station, client->mapToGlobal(QPoint(10, 10)), frame_);
  else if (state_.kind == MonitorKind::All)
    window_ = OpenAllStationMonitor(context, state_.page, frame_);
  client->RefreshCommands();
}

// ---------------------------------------------------------------------------------------------
// The tick and the client requests

void MonitorCommands::PollStep() {
  MyEditClient* client = frame_->Client();
  PollHooks hooks;
  hooks.refresh = [this](int station) {
    if (window_) window_->RefreshStation(station);
  };
  hooks.linking = [this](int station) { fields::ShowLinkField(frame_, station); };
  // One step may drop several stations of the page (each Abort) but reports only the first.
  std::array<bool, kStationsPerPage + 1> wasPresent{};
  // Presence is saved per pane before the step so that every station the step drops can be removed
  // afterwards, not only the one the report names.
  for (int pane = 1; pane <= kStationsPerPage; ++pane) wasPresent[pane] = state_.Present(state_.PaneStation(pane));
  Act(MonitorPollStep(session_, client->Run(), live_, state_, *ui_, hooks));
  // Only the all-station window has panes to prune.
  if (state_.kind != MonitorKind::All || !window_) return;
  for (int pane = 1; pane <= kStationsPerPage; ++pane) {
    const int station = state_.PaneStation(pane);
    if (wasPresent[pane] && !state_.Present(station)) window_->DropStation(station);
  }
}

// The station is the posted one when nonzero, else the acting station on the all-station page or
// the monitored station. TakePosted runs first, so the posted station is used up even when the
// request is then ignored.
void MonitorCommands::StationRequest(int code, StepReport (*request)(link::LinkSession&, RunState&, LiveState&,
                                                                     MonitorState&, link::LinkUi&, int)) {
  RunState& run = frame_->Client()->Run();
  const int posted = state_.TakePosted(code);
  if (!run.MonitorMode) return;  // the monitor ended after the window posted
  const bool all = state_.kind == MonitorKind::All;
  const int station = posted ? posted : all ? state_.actingStation : state_.station;
  // A station outside 1..kMaxStations is ignored.
  if (station < 1 || station > kMaxStations) return;
  if (all && !state_.Present(station)) return;  // dropped after the press
  Act(request(session_, run, live_, state_, *ui_, station));
}

// Unlinked closes the window and shows the unlinked fields; StationDropped removes that station
// from the window; every other result needs nothing here.
void MonitorCommands::Act(const StepReport& report) {
  switch (report.result) {
    case StepResult::Unlinked:
      ShowEnded();
      fields::ShowUnlinked(frame_, frame_->Client()->Run());
      break;
    case StepResult::StationDropped:
      if (window_) window_->DropStation(report.station);
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// Ending

void MonitorCommands::EndForUnlinkOrQuit() {
  RunState& run = frame_->Client()->Run();
  // When monitoring is on, ending the mode and closing the window happen together; otherwise only
  // a leftover window is closed.
  if (run.MonitorMode) {
    EndMonitoring(run, live_, state_);
    ShowEnded();
  } else if (window_) {
    // Left open by a monitor that ended without this face (a new project cleared the mode).
    window_->CloseQuietly();
    window_ = nullptr;
  }
}

// The window is closed quietly and window_ cleared before the repaint; on the ladder page the
// tools are set for the monitor's end.
void MonitorCommands::ShowEnded() {
  MyEditClient* client = frame_->Client();
  if (window_) window_->CloseQuietly();
  window_ = nullptr;
  client->SendDocumentNotification(NotifyRepaint);
  if (client->Project().LadderPage) client->ApplyToolWants(ToolsOnMonitorEnd());
}

}  // namespace fv::monitor::ui
