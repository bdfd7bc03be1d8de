// Start, stop and auto-stop of the simulator, the tick's scan and the tool windows' lifetimes.
#include "simulator/ui/SimulatorController.h"

#include "app/CommandIds.h"
#include "app/Notifications.h"
#include "app/platform/Messages.h"
#include "app/platform/Texts.h"
#include "app/ui/MyEditClient.h"
#include "app/ui/MyFrame.h"
#include "simulator/ui/INVStatusList.h"
#include "simulator/ui/SimAnaInDialog.h"
#include "simulator/ui/SimEncInDialog.h"

#include <QDialog>
#include <QMdiSubWindow>

using namespace fv::app;

namespace {

// Tool positions in the document window's client coordinates, from the layout anchors.
constexpr int kInputToolDy = 71;
constexpr int kAnalogToolDx = 469, kAnalogToolDy = 20;
constexpr int kEncoderToolDx = 469, kEncoderToolDy = 181;
constexpr int kStatusToolDx = 220, kStatusToolDy = 130;

}  // namespace

SimulatorController::SimulatorController(MyEditClient* client)
    : QObject(client), client_(client), project_(client->Project()), run_(client->Run()), live_(client->Live()),
      sim_(live_.simulator), driveValues_(live_.driveValues), inputLink_(live_.inputLink) {
  setObjectName(QStringLiteral("SimulatorController"));
  QPointer<SimulatorController> self(this);
  client->SetHandler(CmLadderSimulator, [self] {
    if (!self) return;
    if (self->run_.SimulationActive) self->StopSimulator();
    else self->StartSimulator();
  });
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
  return client ? client->findChild<SimulatorController*>(QString(), Qt::FindDirectChildrenOnly)
                : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Start, stop, auto-stop

void SimulatorController::StartSimulator() {
  client_->CloseFindReplace();
  const std::string offenders = sim_.Start(run_, project_.Ladder);
  if (!offenders.empty()) {
    ShowDoubleUse(offenders);
    return;
  }
  ClearSharedState();
  SetLadderStatus(1018);
  client_->StartSimulatorTimers();
  client_->SendDocumentNotification(NotifySimulatorStart);
  client_->SendDocumentNotification(NotifyRepaint);
  if (project_.LadderPage) {
    client_->ApplyToolWants(fv::ToolsOnSimulatorStart());
    client_->setFocus();
  }
}

void SimulatorController::StopSimulator() {
  client_->CloseFindReplace();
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
  run_.UiBusy = true;
  platform::Message(1020, 1016, platform::Icon::None, platform::Buttons::Ok, client_->window());
  StopSimulator();
  run_.UiBusy = false;
  client_->RefreshCommands();
}

bool SimulatorController::PassesDoubleUseCheck() {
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
  if (auto* frame = qobject_cast<MyFrame*>(client_->window()))
    frame->SetStatusText(MyFrame::StatusLadder, platform::Text(textId));
}

void SimulatorController::ClearSharedState() {
  live_.ClearShared();
}

// ---------------------------------------------------------------------------------------------
// The document's notifications

bool SimulatorController::DocumentNotify(int code) {
  switch (code) {
    case NotifyTimerTick:
      Tick();
      return false;  // the document repaints after the scan
    case NotifyFileLoaded:
    case NotifyNewProject:
      sim_.ProjectReplaced();
      if (!run_.SimulationActive) sim_.ResetRuntimeState();
      return false;  // the document resets its view
    case NotifySecondTick: sim_.OnSecondTick(run_); return true;
    case NotifyMinuteTick: sim_.OnMinuteTick(run_); return true;
    case NotifySimulatorStart: sim_.LoadSimulationPresets(project_.Ladder); return true;
    case NotifyShowInputTool: ShowInputTool(); return true;
    case NotifyHideInputTool: CloseTool(inputTool_, run_.InputToolOpen); return true;
    case NotifyShowAnalogTool: ShowAnalogTool(); return true;
    case NotifyHideAnalogTool: CloseTool(analogTool_, run_.AnalogToolOpen); return true;
    case NotifyShowStatusTool: ShowStatusTool(); return true;
    case NotifyHideStatusTool: CloseTool(statusTool_, run_.StatusToolOpen); return true;
    case NotifyShowEncoderTool: ShowEncoderTool(); return true;
    case NotifyHideEncoderTool: CloseTool(encoderTool_, run_.EncoderToolOpen); return true;
    default: return false;
  }
}

void SimulatorController::Tick() {
  const fv::LadderProgram& program = project_.Ladder;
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
  if (!document) return client_;
  return document->widget() ? document->widget() : document;
}

void SimulatorController::Place(QWidget* tool, int x, int y) {
  tool->move(DocumentWidget()->mapToGlobal(QPoint(x, y)));
}

void SimulatorController::Present(QWidget* tool) {
  tool->show();
  tool->raise();
}

template <class Tool>
void SimulatorController::CloseTool(QPointer<Tool>& tool, bool& openFlag) {
  if (tool) {
    QDialog* window = tool->Window();
    window->hide();
    window->deleteLater();
    tool = nullptr;
  }
  openFlag = false;
}

void SimulatorController::ShowInputTool() {
  if (!run_.InputToolOpen || !inputTool_) {
    inputTool_ = SimInDialog::Create(DocumentWidget(), run_, sim_.image, inputLink_, run_.InputToolOpen);
    if (!inputTool_) return;
    run_.InputToolOpen = true;
    Place(inputTool_->Window(), 0, run_.ToolAnchorY + kInputToolDy);
  }
  Present(inputTool_->Window());
}

void SimulatorController::ShowAnalogTool() {
  if (!run_.AnalogToolOpen || !analogTool_) {
    analogTool_ = SimAnaInDialog::Create(DocumentWidget(), sim_.quantities, run_.AnalogToolOpen);
    if (!analogTool_) return;
    run_.AnalogToolOpen = true;
    Place(analogTool_->Window(), run_.ToolAnchorX1 + kAnalogToolDx, run_.ToolAnchorY + kAnalogToolDy);
  }
  Present(analogTool_->Window());
}

void SimulatorController::ShowEncoderTool() {
  if (!run_.EncoderToolOpen || !encoderTool_) {
    QPointer<SimulatorController> self(this);
    encoderTool_ = SimEncInDialog::Create(
        DocumentWidget(), sim_.EncoderToolValue,
        [self] {
          if (self) self->sim_.InjectEncoderPulses();
        },
        run_.EncoderToolOpen);
    if (!encoderTool_) return;
    run_.EncoderToolOpen = true;
    Place(encoderTool_->Window(), run_.ToolAnchorX1 + kEncoderToolDx, run_.ToolAnchorY + kEncoderToolDy);
  }
  Present(encoderTool_->Window());
}

void SimulatorController::ShowStatusTool() {
  if (!run_.StatusToolOpen || !statusTool_) {
    statusTool_ = INVStatusList::Create(DocumentWidget(), sim_.status, driveValues_, run_.StatusToolOpen);
    if (!statusTool_) return;
    run_.StatusToolOpen = true;
    Place(statusTool_->Window(), run_.ToolAnchorX1 + kStatusToolDx, run_.ToolAnchorY + kStatusToolDy);
  }
  Present(statusTool_->Window());
}
