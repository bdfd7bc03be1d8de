// Start, stop and auto-stop of the simulator, the tick's scan and the tool windows' lifetimes.
#include "simulator/ui/SimulatorController.h"

#include "app/CommandIds.h"
#include "app/Notifications.h"
#include "app/platform/Decorations.h"
#include "app/platform/Messages.h"
#include "app/platform/Texts.h"
#include "app/ui/MyEditClient.h"
#include "app/ui/MyFrame.h"
#include "simulator/ui/INVStatusList.h"
#include "simulator/ui/SimAnaInDialog.h"
#include "simulator/ui/SimEncInDialog.h"

#include <QDialog>
#include <QEvent>
#include <QMdiSubWindow>
#include <QScreen>

using namespace fv::app;

namespace {

// Place walks this list to collect the other three tools. The ones not shown are passed as
// reserved in this order, so later tools are fitted in opening order.
constexpr fv::ToolKind kOpeningOrder[] = {fv::ToolKind::Input, fv::ToolKind::Status, fv::ToolKind::Analog,
                                          fv::ToolKind::Encoder};
// Sizes of tools not opened yet: their templates laid out in the program's font, without the
// window manager's frame.
constexpr QSize kTemplateSizes[] = {{326, 127}, {223, 204}, {320, 163}, {384, 135}};
// A window manager may shift a new window by about its frame; a larger move is the user's.
constexpr int kUserMoveThreshold = 40;

// A tool's enum value is its index into placements_ and kTemplateSizes, so both follow the
// ToolKind order Input, Status, Analog, Encoder.
size_t Slot(fv::ToolKind kind) { return static_cast<size_t>(kind); }

fv::ScreenRect ToRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

}  // namespace

// The controller is a QObject child of the client, which is how Of finds it. It keeps references
// to the client's project, run state and live state, so they must outlive it.
SimulatorController::SimulatorController(MyEditClient* client)
    : QObject(client), client_(client), project_(client->Project()), run_(client->Run()), live_(client->Live()),
      sim_(live_.simulator), driveValues_(live_.driveValues), inputLink_(live_.inputLink) {
  setObjectName(QStringLiteral("SimulatorController"));
  // The handlers registered with the client hold a QPointer rather than this, so they do nothing
  // once the controller is deleted.
  QPointer<SimulatorController> self(this);
  client->SetHandler(CmLadderSimulator, [self] {
    if (!self) return;
    // The one command toggles: it stops a running simulation and otherwise starts one.
    if (self->run_.SimulationActive) self->StopSimulator();
    else self->StartSimulator();
  });
  // Once the controller is gone the receiver returns false; otherwise it passes on
  // DocumentNotify's result.
  client->AddDocumentReceiver([self](int code) { return self && self->DocumentNotify(code); });
}

SimulatorController::~SimulatorController() {
  // The tool windows hold references into this object; they must not outlive it.
  if (inputTool_) delete inputTool_->Window();
  if (analogTool_) delete analogTool_->Window();
  if (encoderTool_) delete encoderTool_->Window();
  if (statusTool_) delete statusTool_->Window();
}

SimulatorController* SimulatorController::Of(const QObject* client) {
  // Only a direct child is searched for. Returns nullptr for a null client or when none is
  // attached.
  return client ? client->findChild<SimulatorController*>(QString(), Qt::FindDirectChildrenOnly)
                : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Start, stop, auto-stop

void SimulatorController::StartSimulator() {
  client_->CloseFindReplace();
  // Start returns the list of offending elements, and an empty list means it started. On a
  // nonempty list the message is shown and nothing else happens: no timers, no notifications, no
  // tool windows.
  const std::string offenders = sim_.Start(run_, project_.Ladder);
  if (!offenders.empty()) {
    ShowDoubleUse(offenders);
    return;
  }
  ClearSharedState();
  SetLadderStatus(1018);
  client_->StartSimulatorTimers();
  // NotifySimulatorStart comes back through DocumentNotify, which loads the simulation presets,
  // before the repaint is requested.
  client_->SendDocumentNotification(NotifySimulatorStart);
  client_->SendDocumentNotification(NotifyRepaint);
  // The tool windows are opened only while the ladder page is shown. Focus is then given back to
  // the client, since the new tool windows can take it.
  if (project_.LadderPage) {
    client_->ApplyToolWants(fv::ToolsOnSimulatorStart());
    client_->setFocus();
  }
}

void SimulatorController::StopSimulator() {
  client_->CloseFindReplace();
  // When Stop returns false, nothing else is done: the status text, the timers, the shared state
  // and the tool windows stay as they are.
  if (!sim_.Stop(run_, project_.Ladder)) return;
  SetLadderStatus(1001);
  client_->StopSimulatorTimers();
  ClearSharedState();
  client_->SendDocumentNotification(NotifyRepaint);
  if (project_.LadderPage) client_->ApplyToolWants(fv::ToolsOnSimulatorStop());
}

void SimulatorController::AutoStopSimulator() {
  if (!run_.SimulationActive) return;
  platform::Beep();
  // UiBusy stays set across the modal message and the stop that follows, and is cleared before the
  // commands' states are refreshed.
  run_.UiBusy = true;
  platform::Message(1020, 1016, platform::Icon::None, platform::Buttons::Ok, client_->window());
  StopSimulator();
  run_.UiBusy = false;
  client_->RefreshCommands();
}

bool SimulatorController::PassesDoubleUseCheck() {
  // Runs the same double-use check that starting does, without starting anything; a nonempty list
  // is shown to the user.
  const std::string offenders = fv::DoubleUseList(project_.Ladder);
  if (offenders.empty()) return true;
  ShowDoubleUse(offenders);
  return false;
}

void SimulatorController::ShowDoubleUse(const std::string& list) {
  platform::Beep();
  run_.UiBusy = true;
  const std::string text = fv::DoubleUseCheckMessage(platform::TextBytes(5003, 100), list);
  platform::MessageText(QString::fromLatin1(text.c_str()), 1011, platform::Icon::Information,
                        platform::Buttons::Ok, client_->window());
  run_.UiBusy = false;
}

void SimulatorController::SetLadderStatus(int textId) {
  // The status text is set only when the client's window is a MyFrame; otherwise it is silently
  // left unchanged.
  if (auto* frame = qobject_cast<MyFrame*>(client_->window()))
    frame->SetStatusText(MyFrame::StatusLadder, platform::Text(textId));
}

void SimulatorController::ClearSharedState() {
  live_.ClearShared();
}

// ---------------------------------------------------------------------------------------------
// The document's notifications

bool SimulatorController::DocumentNotify(int code) {
  // True ends handling for the codes that are done entirely here. False goes back for the tick and
  // the project loads, which the document still acts on after this.
  switch (code) {
    case NotifyTimerTick:
      Tick();
      return false;  // the document repaints after the scan
    case NotifyFileLoaded:
    case NotifyNewProject:
      sim_.ProjectReplaced();
      // The project's new data always reaches the simulator; its runtime state is reset only when
      // no simulation is running.
      if (!run_.SimulationActive) sim_.ResetRuntimeState();
      return false;  // the document resets its view
    case NotifySecondTick: sim_.OnSecondTick(run_); return true;
    case NotifyMinuteTick: sim_.OnMinuteTick(run_); return true;
    case NotifySimulatorStart: sim_.LoadSimulationPresets(project_.Ladder); return true;
    case NotifyShowInputTool: ShowInputTool(); return true;
    case NotifyHideInputTool: CloseTool(inputTool_, run_.InputToolOpen, fv::ToolKind::Input); return true;
    case NotifyShowAnalogTool: ShowAnalogTool(); return true;
    case NotifyHideAnalogTool: CloseTool(analogTool_, run_.AnalogToolOpen, fv::ToolKind::Analog); return true;
    case NotifyShowStatusTool: ShowStatusTool(); return true;
    case NotifyHideStatusTool: CloseTool(statusTool_, run_.StatusToolOpen, fv::ToolKind::Status); return true;
    case NotifyShowEncoderTool: ShowEncoderTool(); return true;
    case NotifyHideEncoderTool: CloseTool(encoderTool_, run_.EncoderToolOpen, fv::ToolKind::Encoder); return true;
    default: return false;
  }
}

void SimulatorController::Tick() {
  const fv::LadderProgram& program = project_.Ladder;
  // DocumentTick runs the scan and reports whether the simulation is running. The tools are
  // refreshed only on the ladder page while simulating or monitoring, and the analog tool only
  // while simulating.
  const bool simulating = sim_.DocumentTick(run_, program, project_.LadderPage);
  if (!project_.LadderPage || !(simulating || run_.MonitorMode)) return;
  if (inputTool_ && run_.InputToolOpen) inputTool_->Refresh();
  if (statusTool_ && run_.StatusToolOpen) statusTool_->Refresh();
  if (simulating && analogTool_ && run_.AnalogToolOpen) analogTool_->Refresh();
}

// ---------------------------------------------------------------------------------------------
// Tool windows

QWidget* SimulatorController::DocumentWidget() const {
  QMdiSubWindow* document = client_->DocumentWindow();
  // Without a document subwindow the client itself is used, and a subwindow with no widget is used
  // as it is.
  if (!document) return client_;
  return document->widget() ? document->widget() : document;
}

QDialog* SimulatorController::OpenWindow(fv::ToolKind kind) const {
  switch (kind) {
    case fv::ToolKind::Input: return inputTool_ ? inputTool_->Window() : nullptr;
    case fv::ToolKind::Status: return statusTool_ ? statusTool_->Window() : nullptr;
    case fv::ToolKind::Analog: return analogTool_ ? analogTool_->Window() : nullptr;
    case fv::ToolKind::Encoder: return encoderTool_ ? encoderTool_->Window() : nullptr;
  }
  // Reached only for a value outside the enum's four cases.
  return nullptr;
}

QSize SimulatorController::ToolDecorations(const QDialog* tool) const {
  // The tool's own frame size is used when it is already framed. Otherwise the frame last seen by
  // eventFilter on any tool is used, and before any frame has been seen the platform's estimate.
  if (const QSize own = tool->frameGeometry().size() - tool->size(); !own.isNull()) return own;
  if (toolDecorations_) return *toolDecorations_;
  return platform::DecorationsOf(tool);
}

void SimulatorController::Place(QDialog* tool, fv::ToolKind kind) {
  QWidget* document = DocumentWidget();
  // The window is sized to its contents and then fixed at that size, so the outer size computed
  // below stays true.
  tool->adjustSize();
  // A tool's template has one size. Fixed, it is framed as the program's own fixed-size window
  // is (a window manager gives a resizable window a resize handle as well), so that window's
  // frame tells the tool's before the tool is first framed.
  tool->setFixedSize(tool->size());
  const QSize decorations = ToolDecorations(tool);
  const QSize outer = tool->size() + decorations;
  // placements_ keeps, per kind, the outer size, where the window was placed and where the user
  // last put it, across closing and reopening.
  Placement& mine = placements_[Slot(kind)];
  mine.outerSize = outer;
  // Converts a rectangle in the document's client coordinates to screen coordinates, keeping its
  // size.
  auto onScreen = [document](const fv::ScreenRect& r) {
    const QPoint at = document->mapToGlobal(QPoint(r.x, r.y));
    return fv::ScreenRect{at.x(), at.y(), r.width, r.height};
  };
  auto described = [&](fv::ToolKind k, QSize size) {
    const fv::ClientPoint at = fv::DescribedToolPosition(k, run_.ToolAnchorX1, run_.ToolAnchorY);
    return onScreen({at.x, at.y, size.width(), size.height()});
  };

  fv::ToolPlacement p;
  p.wanted = described(kind, outer);
  const QScreen* screen = document->screen();
  // Without a screen, the usable area is taken as just the wanted rectangle.
  p.area = screen ? ToRect(screen->availableGeometry()) : fv::ScreenRect{p.wanted.x, p.wanted.y, outer.width(), outer.height()};
  // Only the Input Status Tool on the ladder page gets work areas to keep clear.
  if (fv::ToolKeepsWorkAreasClear(kind) && project_.LadderPage)
    for (const fv::ScreenRect& r : fv::LadderWorkAreas(run_.ToolAnchorX1, run_.LadderRowsVisible))
      p.keepClear.push_back(onScreen(r));
  for (fv::ToolKind other : kOpeningOrder) {
    if (other == kind) continue;
    if (QDialog* w = OpenWindow(other); w && w->isVisible()) {
      // A window just shown may not know its frame yet: count the one it was placed with.
      const QRect frame = w->frameGeometry();
      p.otherTools.push_back(ToRect(QRect(frame.topLeft(), frame.size().expandedTo(placements_[Slot(other)].outerSize))));
    } else {
      const QSize known = placements_[Slot(other)].outerSize;
      // A tool not shown is reserved at its described place. Its size is the outer size it last
      // had, or else its template size plus this tool's frame: Analog with a frame of 2 by 30
      // would reserve 322 by 193.
      p.reserved.push_back(described(other, known.isEmpty() ? kTemplateSizes[Slot(other)] + decorations : known));
    }
  }
  // userPlaced is set only once Remember has recorded a move by the user.
  if (mine.userAt) p.userPlaced = fv::ScreenRect{mine.userAt->x(), mine.userAt->y(), outer.width(), outer.height()};
  const fv::ScreenRect r = fv::PlaceToolWindow(p);
  // The placed corner is kept so Remember can tell a move by the user from the window manager's
  // own shift.
  mine.placedAt = QPoint(r.x, r.y);
  tool->move(mine.placedAt);
  tool->installEventFilter(this);
  // The user's own closing (title bar, Esc) keeps the place too.
  connect(tool, &QDialog::finished, this, [this, tool, kind] { Remember(tool, kind); });
}

bool SimulatorController::eventFilter(QObject* watched, QEvent* event) {
  // Framing moves the window's inside by the frame: the move tells the real frame, which the
  // tools opened later count.
  if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
    if (auto* tool = qobject_cast<QDialog*>(watched); tool && tool->isVisible())
      if (const QSize own = tool->frameGeometry().size() - tool->size(); !own.isNull()) toolDecorations_ = own;
  return QObject::eventFilter(watched, event);
}

void SimulatorController::Remember(QDialog* tool, fv::ToolKind kind) {
  Placement& mine = placements_[Slot(kind)];
  const QPoint at = tool->pos();
  // Only a Manhattan distance over 40 pixels counts as the user's move: a shift by (8, 30), 38 in
  // all, does not. A shorter move leaves any earlier userAt as it was.
  if ((at - mine.placedAt).manhattanLength() > kUserMoveThreshold) mine.userAt = at;
  // The outer size is taken only while the window is visible, when its frame is known.
  if (tool->isVisible()) mine.outerSize = tool->frameGeometry().size();
}

void SimulatorController::Present(QWidget* tool) {
  // Raising after showing brings a window that is already open to the front.
  tool->show();
  tool->raise();
}

template <class Tool>
void SimulatorController::CloseTool(QPointer<Tool>& tool, bool& openFlag, fv::ToolKind kind) {
  if (tool) {
    // The place and size are recorded while the window is still visible, before it is hidden and
    // queued for deletion.
    QDialog* window = tool->Window();
    Remember(window, kind);
    window->hide();
    window->deleteLater();
    tool = nullptr;
  }
  // The open flag is cleared even when there was no window to close.
  openFlag = false;
}

void SimulatorController::ShowInputTool() {
  // A new window is built when the flag is off or the QPointer has gone null because its window
  // was deleted. Otherwise the existing window is only brought to the front.
  if (!run_.InputToolOpen || !inputTool_) {
    inputTool_ = SimInDialog::Create(DocumentWidget(), run_, sim_.image, inputLink_, run_.InputToolOpen);
    // When the template is missing, the open flag is left as it was and nothing is shown.
    if (!inputTool_) return;
    // The flag is set before Place, so the window counts as open while it is positioned.
    run_.InputToolOpen = true;
    Place(inputTool_->Window(), fv::ToolKind::Input);
  }
  Present(inputTool_->Window());
}

void SimulatorController::ShowAnalogTool() {
  if (!run_.AnalogToolOpen || !analogTool_) {
    analogTool_ = SimAnaInDialog::Create(DocumentWidget(), sim_.quantities, run_.AnalogToolOpen);
    if (!analogTool_) return;
    run_.AnalogToolOpen = true;
    Place(analogTool_->Window(), fv::ToolKind::Analog);
  }
  Present(analogTool_->Window());
}

void SimulatorController::ShowEncoderTool() {
  if (!run_.EncoderToolOpen || !encoderTool_) {
    // The inject callback checks that the controller still exists before it reaches sim_.
    QPointer<SimulatorController> self(this);
    encoderTool_ = SimEncInDialog::Create(
        DocumentWidget(), sim_.EncoderToolValue,
        [self] {
          if (self) self->sim_.InjectEncoderPulses();
        },
        run_.EncoderToolOpen);
    if (!encoderTool_) return;
    run_.EncoderToolOpen = true;
    Place(encoderTool_->Window(), fv::ToolKind::Encoder);
  }
  Present(encoderTool_->Window());
}

void SimulatorController::ShowStatusTool() {
  if (!run_.StatusToolOpen || !statusTool_) {
    // The status window reads sim_.status and the drive values by reference, so each Refresh shows
    // whatever the simulator or the monitor last stored there.
    statusTool_ = INVStatusList::Create(DocumentWidget(), sim_.status, driveValues_, run_.StatusToolOpen);
    if (!statusTool_) return;
    run_.StatusToolOpen = true;
    Place(statusTool_->Window(), fv::ToolKind::Status);
  }
  Present(statusTool_->Window());
}
