/*
 * Installs the Operation menu's online commands into the client's handler table. Each command runs
 * its link procedure through Locked, which clears any pending stop and locks other commands until
 * the procedure returns. A command closes find/replace, checks the run state and the link, asks
 * through a dialog, then runs the procedure on the shared LinkSession and the client's RunState.
 * Afterwards it refreshes status-bar fields and sends document notifications according to what
 * changed. Read also serves the Compare command through ReadStationParameters. Of finds this
 * object among the frame's children by the name the constructor sets.
 */
#include "link/ui/LinkCommands.h"

#include "app/CommandIds.h"
#include "app/Notifications.h"
#include "app/platform/Latin1.h"
#include "app/platform/Messages.h"
#include "app/platform/Texts.h"
#include "app/ui/MyEditClient.h"
#include "app/ui/MyFrame.h"
#include "link/LinkSupport.h"
#include "link/StationList.h"
#include "link/VersionText.h"
#include "link/ui/COMMDialog.h"
#include "link/ui/GuiLinkUi.h"
#include "link/ui/RunLocked.h"
#include "link/ui/StatusFields.h"
#include "link/ui/TransferDialogs.h"
#include "parameters/ui/CompareCommands.h"
#include "project/ui/FileCommands.h"

using namespace fv::app;

namespace fv::link::ui {
// ui_ gets the frame as parent for all its dialogs.
LinkCommands::LinkCommands(MyFrame* frame, LinkSession& session)
    : QObject(frame), frame_(frame), session_(session), ui_(std::make_unique<GuiLinkUi>(frame)) {
  // Of looks up exactly this name among the frame's direct children; changing it breaks the
  // lookup.
  setObjectName(QStringLiteral("LinkCommands"));
  // A status change refreshes the link field only while the session is linked.
  ui_->SetStatusListener([this] {
    if (session_.Linked()) ShowLinkField();
  });
  MyEditClient* client = frame_->Client();
  client->SetHandler(CmLink, [this] { LinkCommand(); });
  client->SetHandler(CmRead, [this] { ReadCommand(); });
  client->SetHandler(CmWrite, [this] { WriteCommand(); });
  client->SetHandler(CmLadderRun, [this] { RunStopCommand(true); });
  client->SetHandler(CmLadderStop, [this] { RunStopCommand(false); });
  client->SetHandler(CmLadderClear, [this] { LadderClearCommand(); });
  client->SetHandler(CmPasswordSet, [this] { PasswordCommand(true); });
  client->SetHandler(CmPasswordClear, [this] { PasswordCommand(false); });
  client->SetHandler(CmLadderQuit, [this] { QuitCommand(); });
  // The station read is wired only if Compare's object already exists when this constructor runs;
  // otherwise Compare gets nothing.
  if (CompareCommands* compare = CompareCommands::Of(frame_))
    compare->SetStationRead([this](int station) { return ReadStationParameters(station); },
                            [this] { return int(session_.Station()); });
}

LinkCommands::~LinkCommands() = default;

LinkCommands* LinkCommands::Of(const MyFrame* frame) {
  return frame ? frame->findChild<LinkCommands*>(QStringLiteral("LinkCommands"), Qt::FindDirectChildrenOnly)
               : nullptr;
}

template <class Procedure>
auto LinkCommands::Locked(Procedure procedure) {
  return link::ui::RunLocked(frame_->Client(), *ui_, procedure);
}

bool LinkCommands::RequireLink() {
  if (session_.Linked()) return true;
  // UiBusy is true only while the not-linked message is up.
  RunState& run = frame_->Client()->Run();
  run.UiBusy = true;
  ui_->Show(LinkMessage::Dialog(NotLinkedDialog));
  run.UiBusy = false;
  return false;
}

// ---------------------------------------------------------------------------------------------
// Link and Unlink

void LinkCommands::LinkCommand() {
  MyEditClient* client = frame_->Client();
  client->CloseFindReplace();
  RunState& run = client->Run();
  // While a simulation runs, Link shows dialog 12 and changes nothing.
  if (run.SimulationActive) {
    run.UiBusy = true;
    platform::Beep();
    platform::RunMessageDialog(12, frame_);
    run.UiBusy = false;
    return;
  }
  // Adapters come and go while the program runs: the ports are looked up afresh for each Link.
  if (!session_.Linked() && !session_.IsOpen()) session_.SetPorts(PortTable::Discover());
  // The dialog edits session_.settings directly, so line settings changed in it persist even when
  // the dialog is closed with Close.
  COMMDialog dialog(session_.settings, session_.Ports(), session_.Station(), session_.Linked(), frame_);
  switch (dialog.Run()) {
    case COMMDialog::Link: {
      const std::string entry = platform::Bytes(dialog.Entry());
      const bool all = dialog.All();
      // Status fields and the summary are shown only after a Done link; a failed or cancelled link
      // leaves them as they were.
      if (Locked([&] { return LinkStations(session_, run, *ui_, entry, all); }) == ProcedureResult::Done) {
        ShowLinked();
        // Stations of the list that did not answer are not dropped silently.
        ShowSummary(LinkSummary(*ui_, ParseStationList(entry, all).stations, session_.stations));
      }
      break;
    }
    case COMMDialog::Unlink:
      // A running monitor, if a hook is set, ends before the link is dropped.
      if (endMonitor_) endMonitor_();
      Unlink(session_, run);
      ShowUnlinked();
      break;
    case COMMDialog::Close:
      break;
  }
}

void LinkCommands::ShowLinked() {
  // Version, model and ladder state are read only when one station is linked.
  if (session_.stations.size() == 1) {
    ShowVersion();
    ShowModel();
    ShowLadderStatus(frame_->Client()->Run().LadderRunning);
  }
  // The link field is shown for any number of stations.
  ShowLinkField();
}

void LinkCommands::ShowUnlinked() { fv::link::ui::ShowUnlinked(frame_, frame_->Client()->Run()); }

void LinkCommands::ShowLinkField() { fv::link::ui::ShowLinkField(frame_, session_.Station()); }

void LinkCommands::ShowVersion() { fv::link::ui::ShowVersion(frame_, session_.driveVersion); }

void LinkCommands::ShowModel() { fv::link::ui::ShowModel(frame_, session_.driveHorsepower); }

void LinkCommands::ShowLadderStatus(bool running) { fv::link::ui::ShowLadderStatus(frame_, running); }

void LinkCommands::ShowEditMode() { fv::link::ui::ShowEditMode(frame_, frame_->Client()->Run().OnlineEdit); }

// ---------------------------------------------------------------------------------------------
// Read and Write

void LinkCommands::ReadCommand() {
  MyEditClient* client = frame_->Client();
  const ProjectData& project = client->Project();
  RunState& run = client->Run();
  if (run.PreviewMode) client->SendPreviewNotification(PreviewClose);
  client->CloseFindReplace();
  if (!RequireLink()) return;
  // Defaults to a ladder read when no document is open or the ladder page is showing; otherwise to
  // parameters.
  ReadDialog::Choice choice{session_.Station(), !run.DocumentOpen || project.LadderPage, run.OnlineEdit};
  // In monitor mode the dialog is skipped and these defaults are read as they are.
  if (!run.MonitorMode) {
    ReadDialog dialog(choice, false, frame_);
    if (!dialog.Run()) return;
    choice = dialog.Result();
    // The online-edit choice is kept only for a parameter read; a ladder read leaves
    // run.OnlineEdit unchanged.
    if (!choice.ladder) run.OnlineEdit = choice.onlineEdit;
    ShowEditMode();
  }
  // The chosen station becomes the session's station before the read, and stays so even if the
  // read fails.
  session_.SetStation(choice.station);
  ShowLinkField();
  Read({choice.station, choice.ladder});
}

std::optional<parameters::StationValues> LinkCommands::ReadStationParameters(int station) {
  // A parameters-only read: the caller gets values only when the read is Done.
  if (!RequireLink()) return std::nullopt;
  const ReadReport report = Read({station, false});
  if (report.result != ProcedureResult::Done) return std::nullopt;
  return report.staging.parameters;
}

ReadReport LinkCommands::Read(const ReadRequest& request) {
  MyEditClient* client = frame_->Client();
  ProjectData& project = client->Project();
  RunState& run = client->Run();
  // Taken before the transfer, which may change the page, so ShowAfterRead can compare old with
  // new.
  const bool oldLadder = project.LadderPage;
  // These let a failed read still refresh the version and model fields when the drive reported new
  // values before the failure.
  const int versionBefore = session_.driveVersion, horsepowerBefore = session_.driveHorsepower;
  ReadReport report = Locked([&] { return ReadTransfer(session_, project, run, *ui_, request); });
  if (report.result == ProcedureResult::Done || session_.driveVersion != versionBefore) ShowVersion();
  if (report.result != ProcedureResult::Done) {
    if (session_.driveHorsepower != horsepowerBefore) ShowModel();
    return report;
  }
  // Every step from here on runs only for a Done read.
  if (FileCommands* files = FileCommands::Of(frame_)) files->ShowAfterRead(report.projectCreated, oldLadder);
  if (!request.ladder) {
    // The page resets the settings to its model's defaults; what was read goes back on top.
    client->SendDocumentNotification(NotifyParametersRead);
    ApplyStagedParameters(project, report.staging);
  }
  // Any Done read marks the project modified, ladder or parameters alike.
  project.ProjectModified = true;
  client->SendDocumentNotification(NotifyAfterRead);
  ShowModel();
  return report;
}

void LinkCommands::WriteCommand() {
  MyEditClient* client = frame_->Client();
  const ProjectData& project = client->Project();
  RunState& run = client->Run();
  client->CloseFindReplace();
  if (!RequireLink()) return;
  // When this check fails, Write stops before its dialog.
  if (!CheckDoubleUse(project, run, *ui_)) return;
  WriteDialog dialog(session_.Station(), frame_);
  if (!dialog.Run()) return;
  const std::string entry = platform::Bytes(dialog.Entry());
  const bool all = dialog.All();
  const WriteReport report = Locked([&] { return WriteTransfer(session_, project, run, *ui_, entry, all); });
  // The version field is refreshed only for a single-station link, whether or not the Write
  // succeeded.
  if (session_.stations.size() == 1) ShowVersion();
  // A stopped Write, or one that did not reach every station, says how far it got.
  ShowSummary(WriteSummary(*ui_, report));
}

void LinkCommands::ShowSummary(const std::string& summary) {
  // An empty summary means there is nothing to report, so no box comes up.
  if (summary.empty()) return;
  RunState& run = frame_->Client()->Run();
  run.UiBusy = true;
  platform::MessageText(platform::Latin1(summary), MessageBoxCaption, platform::Icon::Information,
                        platform::Buttons::Ok, frame_);
  run.UiBusy = false;
}

// ---------------------------------------------------------------------------------------------
// Run, Stop, Clear, Password, Quit

void LinkCommands::RunStopCommand(bool start) {
  MyEditClient* client = frame_->Client();
  const ProjectData& project = client->Project();
  RunState& run = client->Run();
  client->CloseFindReplace();
  // While monitoring, Run and Stop act on the monitored station, which replaces the session's
  // station first.
  if (run.MonitorMode && monitoredStation_) session_.SetStation(monitoredStation_());
  const ProcedureResult r = Locked([&] { return start ? RunLadder(session_, project, run, *ui_)
                                                       : StopLadder(session_, project, run, *ui_); });
  // Status fields change only on Done; the repaint below happens in every case.
  if (r == ProcedureResult::Done) {
    ShowVersion();
    ShowLadderStatus(start);
  }
  client->SendDocumentNotification(NotifyRepaint);
}

void LinkCommands::LadderClearCommand() {
  RunState& run = frame_->Client()->Run();
  // The result is discarded; no status field changes after Clear.
  Locked([&] { return LadderClear(session_, run, *ui_); });
}

void LinkCommands::PasswordCommand(bool set) {
  RunState& run = frame_->Client()->Run();
  Locked([&] { return set ? PasswordSet(session_, run, *ui_) : PasswordClear(session_, run, *ui_); });
}

void LinkCommands::QuitCommand() {
  MyEditClient* client = frame_->Client();
  const ProjectData& project = client->Project();
  RunState& run = client->Run();
  // Quit does nothing unless a ladder is live or a monitor runs.
  if (!run.LadderLive && !run.MonitorMode) return;
  if (run.MonitorMode && endMonitor_) endMonitor_();
  // The simulator is stopped only when one is active and a hook was set.
  if (run.SimulationActive)
    if (stopSimulator_) stopSimulator_();
  // All run flags are cleared together, UiBusy included.
  run.SimulationActive = run.LadderLive = run.MonitorMode = run.LadderRunning = run.UiBusy = false;
  ShowLadderStatus(false);
  frame_->SetStatusText(MyFrame::StatusVersion, platform::Latin1(kNoLinkVersionText));
  client->StopSimulatorTimers();
  client->SendDocumentNotification(NotifyRepaint);
  // Tool windows are hidden only while the ladder page is showing, and only those marked open.
  if (project.LadderPage) {
    // The link stays; only the live views go.
    if (run.InputToolOpen) client->SendDocumentNotification(NotifyHideInputTool);
    if (run.StatusToolOpen) client->SendDocumentNotification(NotifyHideStatusTool);
    if (run.AnalogToolOpen) client->SendDocumentNotification(NotifyHideAnalogTool);
    if (run.EncoderToolOpen) client->SendDocumentNotification(NotifyHideEncoderTool);
  }
}

}  // namespace fv::link::ui
