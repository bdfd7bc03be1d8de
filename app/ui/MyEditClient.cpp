// Command routing, enabling, keys, timers and notifications of the MDI client.
#include "app/ui/MyEditClient.h"

#include "app/CommandIds.h"
#include "app/CommandSteps.h"
#include "app/KeyHandling.h"
#include "app/Notifications.h"
#include "app/platform/Channels.h"
#include "app/platform/Keys.h"
#include "app/platform/Messages.h"
#include "app/platform/Texts.h"
#include "app/platform/Timers.h"
#include "app/ui/MyFrame.h"

#include <QAction>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMetaObject>

using namespace fv::app;

namespace {

// What tells one project from another beside its content.
struct ProjectIdentity {
  // Compared before and after a command to tell whether it put a different project in place.
  std::string fileName, directory, title;
  bool ladderPage, compareDocument, neverSaved;
  bool operator==(const ProjectIdentity&) const = default;
};
ProjectIdentity IdentityOf(const fv::ProjectData& p) {
  return {p.ProjectFileName, p.ProjectDirectory, p.ProjectTitle, p.LadderPage, p.CompareDocument, p.NeverSaved};
}

// Notifications that say the document now holds another project.
bool ReplacesProjectNotification(int code) {
  // After any of these, SendDocumentNotification resets the undo history to the new project.
  return code == NotifyNewProject || code == NotifyFileLoaded || code == NotifyParametersRead ||
         code == NotifyAfterRead;
}

}  // namespace

MyEditClient::MyEditClient(fv::ProjectData& project, fv::RunState& run, fv::LiveState& live, QWidget* parent)
    : QMdiArea(parent), project_(project), run_(run), live_(live) {
  setObjectName("MyEditClient");
  setFocusPolicy(Qt::StrongFocus);
  // The timers are a child of the client, so they go with it; each tick reaches OnTimer by id.
  timers_ = new platform::NumberedTimers([this](int id) { OnTimer(id); }, this);
  // Every command in the table gets a slot, empty until a handler is set. SetHandler refuses ids
  // outside this set.
  for (int id : CommandTableIds()) handlers_[id] = nullptr;
  InstallOwnHandlers();
  // Keeps track of which document window receives document notifications.
  connect(this, &QMdiArea::subWindowActivated, this, &MyEditClient::OnSubWindowActivated);
}

void MyEditClient::OnSubWindowActivated(QMdiSubWindow* window) {
  if (!window) return;  // deactivation keeps the last target
  auto* target = dynamic_cast<platform::NotificationTarget*>(window->widget());
  // Only widgets that are notification targets become the active document window. Reactivating the
  // current one connects nothing new.
  if (!target || platform::ActiveDocumentWindow(run_) == target) return;
  platform::SetActiveDocumentWindow(run_, target);
  // Clears the active window when its widget is destroyed while still the target, so notifications
  // are not sent to a destroyed widget.
  connect(window->widget(), &QObject::destroyed, this, [this, target] {
    if (platform::ActiveDocumentWindow(run_) == target)
      platform::SetActiveDocumentWindow(run_, nullptr);
  });
}

MyEditClient::~MyEditClient() {
  // Windows that registered as targets go away with us.
  platform::SetActiveDocumentWindow(run_, nullptr);
  platform::SetPreviewWindow(run_, nullptr);
}

void MyEditClient::SetupWindow() {
  // Texts 3001 to 3006 fill slots 0 to 5 and text 3010 fills slot 6. Each is cut to fit an 80-byte
  // buffer with its NUL.
  for (int i = 0; i < 6; ++i) linkErrorTexts_[i] = platform::TextBytes(3001 + i, 80);
  linkErrorTexts_[6] = platform::TextBytes(3010, 80);
  // Cut to 19 characters, as in a 20-byte buffer.
  linkingText_ = platform::TextBytes(1045, 20);

  platform::SetActiveDocumentWindow(run_, nullptr);
  platform::SetPreviewWindow(run_, nullptr);
  // No timer is started here; the flags record that none runs.
  timerTickFlag_ = timerSecondFlag_ = timerMinuteFlag_ = false;
}

// ---------------------------------------------------------------------------------------------
// Command table

std::vector<int> MyEditClient::CommandTableIds() {
  // Each id here gets an empty handler slot in the constructor.
  return std::vector<int>(kAllCommands.begin(), kAllCommands.end());
}

bool MyEditClient::HasHandler(int id) const {
  auto it = handlers_.find(id);
  // A slot that exists but holds an empty function counts as having no handler.
  return it != handlers_.end() && static_cast<bool>(it->second);
}

void MyEditClient::SetHandler(int id, Handler handler) {
  auto it = handlers_.find(id);
  // In debug builds an unknown id aborts; otherwise it is ignored.
  Q_ASSERT_X(it != handlers_.end(), "SetHandler", "command id is not in the command table");
  if (it == handlers_.end()) return;
  it->second = std::move(handler);
  // Actions are updated at once, since Status depends on HasHandler.
  RefreshCommands();
}

CommandStatus MyEditClient::Status(int id) const {
  const bool toolbarVisible = frame_ ? frame_->LadderToolbarVisible() : true;
  // The base state comes from the project, the run state, the toolbar's visibility and the undo
  // history. The two checks below can only turn it off.
  CommandStatus st = EvaluateCommand(id, CommandFlagsOf(project_, run_, toolbarVisible, &history_));
  // These two popup-menu commands stay enabled without a handler of their own.
  const bool popup = (id == CmCompareMenu || id == CmPasswordMenu);
  if (!popup && !HasHandler(id)) st.enabled = false;
  if (commandsLocked_) st.enabled = false;
  return st;
}

void MyEditClient::SetCommandsLocked(bool locked) {
  commandsLocked_ = locked;
  RefreshCommands();
}

bool MyEditClient::Execute(int id) {
  // A refused command still refreshes the actions, in case one showed it enabled from an older
  // state.
  if (!Status(id).enabled) {
    RefreshCommands();
    return false;
  }
  return RunDirect(id);
}

bool MyEditClient::RunDirect(int id) {
  if (commandsLocked_ || !HasHandler(id)) return false;
  // Copied, so a handler that replaces its own slot still runs to its end.
  Handler handler = handlers_[id];  // a handler may replace itself
  {
    // The whole handler becomes one undo step; the command's own step is the fallback handed to
    // EndEdit.
    EditScope edit(this, StepOfCommand(id));
    // Taken before the handler runs, so a replaced project can be detected.
    const ProjectIdentity before = IdentityOf(project_);
    handler();
    // A project that was replaced starts its own history; a cancelled Open keeps the old one.
    if (ReplacesProject(id) && (IdentityOf(project_) != before || !history_.Matches(project_)))
      history_.Reset(project_);
  }
  RefreshCommands();
  return true;
}

MyEditClient::EditScope::EditScope(MyEditClient* client, fv::EditStep fallback)
    : client_(client), fallback_(std::move(fallback)) {
  // BeginEdit pairs with EndEdit in the destructor, so the step closes however the scope is left.
  if (client_) client_->history_.BeginEdit();
}

MyEditClient::EditScope::~EditScope() {
  // Actions are refreshed only when EndEdit returns true.
  if (client_ && client_->history_.EndEdit(client_->project_, fallback_)) client_->RefreshCommands();
}

void MyEditClient::RegisterAction(QAction* action, bool showsCheckMark) {
  // The command id travels in the action's data; an action without data gives 0.
  const int id = action->data().toInt();
  // Only commands that IsCheckableCommand accepts become checkable, and only when the caller asks
  // for a check mark.
  if (showsCheckMark && IsCheckableCommand(id)) action->setCheckable(true);
  actions_.push_back(action);
  // Removes the action from the list when it is deleted, so RefreshCommands no longer touches it.
  connect(action, &QObject::destroyed, this, [this, action] {
    std::erase(actions_, action);
  });
  // An action that opens a submenu runs no command of its own.
  if (action->menu() == nullptr) {
    connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
  }
}

void MyEditClient::RefreshCommands() {
  // Each registered action takes its enabled state from Status. Check marks change only on
  // checkable actions whose status carries a value.
  for (QAction* action : actions_) {
    const CommandStatus st = Status(action->data().toInt());
    action->setEnabled(st.enabled);
    if (st.checked && action->isCheckable()) action->setChecked(*st.checked);
  }
}

void MyEditClient::InstallOwnHandlers() {
  // Exit closes any find or replace dialog first, then the top-level window, unless the client is
  // its own window.
  handlers_[CmExit] = [this] {
    CloseFindReplace();
    if (QWidget* frame = window(); frame && frame != this) frame->close();
  };
  handlers_[CmIoStatus] = [this] {
    run_.ShowIoStatus = !run_.ShowIoStatus;
    SendDocumentNotification(NotifyRedraw);
  };
  handlers_[CmCapacity] = [this] {
    run_.ShowCapacity = !run_.ShowCapacity;
    SendDocumentNotification(NotifyRedraw);
  };
  handlers_[CmInverterStatus] = [this] {
    // The status tool is toggled on a ladder page that is live or in monitor mode, or in monitor
    // mode on any other page.
    if ((project_.LadderPage && (run_.LadderLive || run_.MonitorMode)) ||
        (run_.MonitorMode && !project_.LadderPage))
      ToggleTool(run_.StatusToolOpen, NotifyShowStatusTool, NotifyHideStatusTool);
  };
  handlers_[CmFind] = [this] {
    // Find opens only on a ladder page, and only when neither find nor replace is open.
    if (!run_.FindDialogOpen && !run_.ReplaceDialogOpen && project_.LadderPage)
      SendDocumentNotification(NotifyOpenFind);
  };
  handlers_[CmReplace] = [this] {
    // Replace adds a further condition: the ladder is neither live nor in monitor mode.
    if (!run_.FindDialogOpen && !run_.ReplaceDialogOpen && project_.LadderPage &&
        !run_.LadderLive && !run_.MonitorMode)
      SendDocumentNotification(NotifyOpenReplace);
  };
  handlers_[CmLadderToolbar] = [this] {
    if (frame_) frame_->ToggleLadderToolbar();
    SendDocumentNotification(NotifyResetLadderScroll);
  };
  handlers_[CmInputStatusTool] = [this] {
    if (project_.LadderPage && (run_.LadderLive || run_.MonitorMode))
      ToggleTool(run_.InputToolOpen, NotifyShowInputTool, NotifyHideInputTool);
  };
  handlers_[CmAnalogTool] = [this] {
    // Analog and encoder tools need a live ladder page with the simulation active.
    if (project_.LadderPage && run_.LadderLive && run_.SimulationActive)
      ToggleTool(run_.AnalogToolOpen, NotifyShowAnalogTool, NotifyHideAnalogTool);
  };
  handlers_[CmEncoderTool] = [this] {
    if (project_.LadderPage && run_.LadderLive && run_.SimulationActive)
      ToggleTool(run_.EncoderToolOpen, NotifyShowEncoderTool, NotifyHideEncoderTool);
  };
  // Tool commands 1 to kToolCount each send their own tool-selection notification.
  for (int tool = 1; tool <= kToolCount; ++tool) {
    handlers_[ToolCommand(tool)] = [this, tool] {
      SendDocumentNotification(SelectToolNotification(tool));
    };
  }
}

void MyEditClient::ToggleTool(bool open, int showCode, int hideCode) {
  // The open flag picks the notification: an open tool gets its hide code, a closed one its show
  // code.
  SendDocumentNotification(open ? hideCode : showCode);
}

void MyEditClient::ApplyToolWants(const fv::ToolWants& w) {
  struct Tool {
    fv::ToolWant want;
    const bool* open;  // read when its turn comes
    int show, hide;
  };
  const Tool tools[] = {{w.input, &run_.InputToolOpen, NotifyShowInputTool, NotifyHideInputTool},
                        {w.status, &run_.StatusToolOpen, NotifyShowStatusTool, NotifyHideStatusTool},
                        {w.analog, &run_.AnalogToolOpen, NotifyShowAnalogTool, NotifyHideAnalogTool},
                        {w.encoder, &run_.EncoderToolOpen, NotifyShowEncoderTool, NotifyHideEncoderTool}};
  for (const Tool& t : tools) {
    // Each tool gets at most one notification. Show is tested first, and hide only when no show is
    // needed.
    if (fv::ToolNeedsShow(t.want, *t.open)) SendDocumentNotification(t.show);
    else if (fv::ToolNeedsHide(t.want, *t.open)) SendDocumentNotification(t.hide);
  }
}

void MyEditClient::CloseFindReplace() {
  if (run_.FindDialogOpen || run_.ReplaceDialogOpen)
    SendDocumentNotification(NotifyCloseFindReplace);
}

// ---------------------------------------------------------------------------------------------
// Notification channels

bool MyEditClient::SendDocumentNotification(int code) {
  // Goes to whichever window is currently registered as the active document window.
  const bool sent = platform::Send(platform::ActiveDocumentWindow(run_), ChannelDocument, code);
  // After the pages took the new project in (they may rebuild its junctions).
  if (ReplacesProjectNotification(code)) history_.Reset(project_);
  return sent;
}

bool MyEditClient::OfferDocumentNotification(int code) {
  // Receivers are asked in registration order. The first that returns true takes the code, and the
  // rest are not asked.
  for (const DocumentReceiver& receiver : documentReceivers_)
    if (receiver(code)) return true;
  return false;
}

bool MyEditClient::SendPreviewNotification(int code) {
  return platform::Send(platform::PreviewWindow(run_), ChannelPreview, code);
}

void MyEditClient::PostClientRequest(int code) {
  // Queued, so the request runs from the event loop after the current step returns, not inside it.
  QMetaObject::invokeMethod(this, [this, code] { OnClientRequest(code); }, Qt::QueuedConnection);
}

void MyEditClient::SetClientRequestStep(int code, Handler step) {
  // One step per code; setting it again replaces the previous step.
  requestSteps_[code] = std::move(step);
}

void MyEditClient::RunBusy(const Handler& step, bool runIt) {
  // The previous value is restored, so a RunBusy inside another busy step leaves the flag set.
  const bool wasBusy = run_.UiBusy;
  run_.UiBusy = true;
  // With runIt false the step is skipped, though the busy flag is still raised and restored.
  if (runIt && step) step();
  run_.UiBusy = wasBusy;
}

void MyEditClient::OnClientRequest(int code) {
  // Outside this state requests run at once. Inside it, the codes IsDeferredRequest lists wait in
  // deferredRequests_.
  if (run_.UiBusy || commandsLocked_) {
    // Delivered inside the event loop of another step's message or progress window: it waits
    // for the end of that step, so no request ever runs inside a poll or a transfer.
    if (IsDeferredRequest(code)) {
      deferredRequests_.push_back(code);
      return;
    }
  }
  // Looked up with count first, so an unknown code adds no empty entry; a missing step leaves the
  // Handler empty.
  const Handler step = requestSteps_.count(code) ? requestSteps_[code] : Handler{};
  switch (code) {
    case ClientRequestOnlineBlockWrite:
      if (!step) break;
      // In monitor mode the write runs busy, since OnTimer starts no poll while UiBusy is set.
      if (run_.MonitorMode) {
        RunBusy(step, true);
      } else {
        step();
      }
      // The drive now holds the preset; no earlier step may take the project's copy back.
      history_.Reset(project_);
      break;
    case ClientRequestMonitorEnd:  // a monitor window closed; the monitor's step ends the mode
      if (step) step();
      break;
    case ClientRequestDriveCommand:
    case ClientRequestParameterWrite:
    case ClientRequestFrequencyWrite:
      // Skipped while a monitor error is pending, though the history is still absorbed and the
      // actions refreshed.
      RunBusy(step, !run_.MonitorErrorPending);
      break;
    case ClientRequestOnlineParameterWrite:
      // The step runs only when a station is linked and online editing is on.
      RunBusy(step, run_.StationLinked && run_.OnlineEdit);
      break;
    default:
      return;  // not a client request
  }
  // What reached the drive is no undo step: the project keeps it whatever is undone later.
  history_.Absorb(project_);
  RefreshCommands();
}

// ---------------------------------------------------------------------------------------------
// Timers

void MyEditClient::StartTimerTick() {
  if (timerTickFlag_) return;
  // If the system refuses, the user is told. The flag is set whether or not the start succeeded,
  // so a later call does not try again.
  if (!timers_->Start(TimerTick, kTimerTickMs)) {
    QMessageBox::information(this, QStringLiteral("PC error"),
                             QStringLiteral("PC System to SetTimer(0x2390) error"));
  }
  timerTickFlag_ = true;
}

void MyEditClient::StartSimulatorTimers() {
  // The flags, not timers_->IsRunning, decide whether each timer is started.
  if (!timerSecondFlag_) timers_->Start(TimerSecond, kTimerSecondMs);
  if (!timerMinuteFlag_) timers_->Start(TimerMinute, kTimerMinuteMs);
  timerSecondFlag_ = timerMinuteFlag_ = true;
}

// Stop ignores ids it does not hold, so stopping timers that never started does nothing.
void MyEditClient::StopSimulatorTimers() {
  timers_->Stop(TimerSecond);
  timers_->Stop(TimerMinute);
  timerSecondFlag_ = timerMinuteFlag_ = false;
}

// Answers from the flags, which record that a start was asked for.
bool MyEditClient::IsTimerRunning(int id) const {
  switch (id) {
    case TimerTick: return timerTickFlag_;
    case TimerSecond: return timerSecondFlag_;
    case TimerMinute: return timerMinuteFlag_;
    default: return false;
  }
}

// The same six codes that OnClientRequest's switch handles are deferred while the client is busy
// or locked.
bool MyEditClient::IsDeferredRequest(int code) {
  switch (code) {
    case ClientRequestOnlineBlockWrite:
    case ClientRequestMonitorEnd:
    case ClientRequestDriveCommand:
    case ClientRequestParameterWrite:
    case ClientRequestOnlineParameterWrite:
    case ClientRequestFrequencyWrite:
      return true;
    default:
      return false;
  }
}

void MyEditClient::RunDeferredRequests() {
  // Runs first in, first out, and stops as soon as the client is busy or locked again.
  while (!deferredRequests_.empty() && !run_.UiBusy && !commandsLocked_) {
    const int code = deferredRequests_.front();
    // Removed before it runs, so a request that defers itself again is queued once and not run
    // twice.
    deferredRequests_.erase(deferredRequests_.begin());
    OnClientRequest(code);
  }
}

void MyEditClient::OnTimer(int id) {
  switch (id) {
    case TimerTick:
      // Deferred requests run first on every tick, before any poll.
      RunDeferredRequests();
      if (run_.MonitorMode) {
        // A poll never starts while another serial step or modal message is under way.
        if (!run_.UiBusy && !commandsLocked_) {  // nor between two requests of a transfer
          // Marks the client busy for the poll, so client requests arriving meanwhile are deferred
          // to a later tick.
          run_.UiBusy = true;
          if (monitorPollStep_) monitorPollStep_();
          SendDocumentNotification(NotifyTimerTick);
          history_.Absorb(project_);  // values the drive reported are no undo step
          run_.UiBusy = false;
        }
      } else {
        SendDocumentNotification(NotifyTimerTick);
      }
      // Refreshed on every tick, since live values can change which commands are enabled.
      RefreshCommands();
      break;
    case TimerSecond:
      SendDocumentNotification(NotifySecondTick);
      break;
    case TimerMinute:
      SendDocumentNotification(NotifyMinuteTick);
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// Keys

void MyEditClient::HandleKeyDown(int vk, bool shiftHeld, bool ctrlHeld) {
  // Any project change made while handling the key becomes one undo step.
  EditScope edit(this);
  // The key state is copied out of run_, changed by PlanKeyDown and written back.
  KeyState keys{run_.CtrlDown, run_.LastKeyCode};
  const KeyDownActions a = PlanKeyDown(vk, keys, run_.PreviewMode, project_.ProjectModified, shiftHeld, ctrlHeld);
  run_.CtrlDown = keys.CtrlDown;
  run_.LastKeyCode = keys.LastKeyCode;
  // The key's command goes through RunDirect, which skips the Status check that Execute makes. The
  // lock and handler checks still apply.
  if (a.directCommand != 0) RunDirect(a.directCommand);
  if (a.notifyKeyDown) SendDocumentNotification(NotifyKeyDown);
  // The preview is the active child while it is up, so paging goes to the active window.
  if (a.previewCode != 0)
    platform::Send(platform::ActiveDocumentWindow(run_), ChannelPreview, a.previewCode);
  if (a.help) {
    RunDirect(CmHelp);
    // Ctrl counts as released after help.
    run_.CtrlDown = false;
  }
  RefreshCommands();  // the document's key handling may have changed the state
}

void MyEditClient::HandleKeyUp(int vk) {
  KeyState keys{run_.CtrlDown, run_.LastKeyCode};
  ApplyKeyUp(vk, keys);
  run_.CtrlDown = keys.CtrlDown;
  run_.LastKeyCode = keys.LastKeyCode;
  SendDocumentNotification(NotifyKeyUp);
  RefreshCommands();
}

void MyEditClient::keyPressEvent(QKeyEvent* event) {
  const int vk = platform::VirtualKey(*event);
  if (vk == 0) {
    // Ignored events pass on to the parent widget.
    event->ignore();
    return;
  }
  HandleKeyDown(vk, event->modifiers().testFlag(Qt::ShiftModifier),
                event->modifiers().testFlag(Qt::ControlModifier));
  event->accept();
}

void MyEditClient::keyReleaseEvent(QKeyEvent* event) {
  const int vk = platform::VirtualKey(*event);
  // Held keys repeat as presses only; a repeat's release is not a release.
  if (vk == 0 || event->isAutoRepeat()) {
    event->ignore();
    return;
  }
  HandleKeyUp(vk);
  event->accept();
}

void MyEditClient::resizeEvent(QResizeEvent* event) {
  // The base class lays out its sub-windows first; the frame then fits the document window to the
  // new size.
  QMdiArea::resizeEvent(event);
  if (frame_) frame_->FitDocumentWindow();
  SendDocumentNotification(NotifyRepaint);
}

void MyEditClient::focusInEvent(QFocusEvent* event) {
  QMdiArea::focusInEvent(event);
  SendDocumentNotification(NotifyRepaint);
}

// ---------------------------------------------------------------------------------------------
// Close

void MyEditClient::SetCloseHooks(std::function<bool()> doubleUseCheck, std::function<bool()> save) {
  // Either hook may be empty: a missing double-use check passes, while a missing save refuses the
  // close.
  doubleUseCheck_ = std::move(doubleUseCheck);
  saveForClose_ = std::move(save);
}

bool MyEditClient::CanClose() {
  // Busy for the whole question, so no poll starts under the message box. A refusal clears the
  // flag; an accepted close leaves it set.
  run_.UiBusy = true;
  auto refuse = [this] {
    run_.UiBusy = false;  // a refused close must not pause monitor polling
    return false;
  };
  // Only a modified project in an open document is asked about.
  if (run_.DocumentOpen && project_.ProjectModified) {
    platform::Beep();
    // Yes saves before closing and No closes without saving. Cancel, or any other answer, keeps
    // the program open.
    const int answer = platform::Message(1002, 1003, platform::Icon::Question,
                                         platform::Buttons::YesNoCancel, window());
    if (answer == platform::AnswerYes) {
      if (doubleUseCheck_ && !doubleUseCheck_()) return refuse();
      // Closing after a save that did not write would lose the project.
      if (!saveForClose_ || !saveForClose_()) return refuse();
    } else if (answer != platform::AnswerNo) {
      return refuse();
    }
  }
  // Past the question the close is decided: the current sub-window closes, and every timer stops
  // with its flag cleared.
  if (QMdiSubWindow* child = currentSubWindow()) child->close();
  timers_->StopAll();
  timerTickFlag_ = timerSecondFlag_ = timerMinuteFlag_ = false;
  return true;
}
