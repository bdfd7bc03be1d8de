/*
 * Runs the two online writes when the client reaches their requests; the constructor installs
 * ParameterWrite and BlockWrite as the steps for those request codes. Each step calls the monitor
 * core with the session, the client's project, run and live state, the shared tables and the
 * link's dialogs, then reacts to the outcome. A written parameter redraws the document, and an
 * Unlinked result runs the unlink face.
 */
#include "monitor/ui/OnlineWrites.h"

#include "app/Notifications.h"
#include "app/ui/MyEditClient.h"
#include "app/ui/MyFrame.h"
#include "link/ui/GuiLinkUi.h"
#include "monitor/Monitor.h"
#include "simulator/ToolWindows.h"

using namespace fv::app;

namespace fv::monitor::ui {

OnlineWrites::OnlineWrites(MyFrame* frame, link::LinkSession& session, MonitorState& state, link::ui::GuiLinkUi& ui)
    : QObject(frame), frame_(frame), session_(session), state_(state), ui_(ui) {
  setObjectName(QStringLiteral("OnlineWrites"));
  MyEditClient* client = frame_->Client();
  client->SetClientRequestStep(ClientRequestOnlineParameterWrite, [this] { ParameterWrite(); });
  client->SetClientRequestStep(ClientRequestOnlineBlockWrite, [this] { BlockWrite(); });
}

void OnlineWrites::ParameterWrite() {
  MyEditClient* client = frame_->Client();
  RunState& run = client->Run();
  // Code and value are read from RunState when the step runs.
  const OnlineWrite w = OnlineParameterWrite(session_, client->Project(), run, client->Live(), state_, ui_,
                                             run.OnlineWriteCode, run.OnlineWriteValue);
  // The setting shown is the project's: 15-06 back to 0, any other the value the drive took.
  if (w.written) client->SendDocumentNotification(NotifyRedraw);
  if (w.result == StepResult::Unlinked) Unlinked();
}

void OnlineWrites::BlockWrite() {
  MyEditClient* client = frame_->Client();
  const OnlineWrite w =
      OnlineBlockWrite(session_, client->Project(), client->Run(), client->Live(), state_, ui_);
  if (w.result == StepResult::Unlinked) Unlinked();
}

void OnlineWrites::Unlinked() {
  // onUnlinked, when set, replaces the default face entirely. The default repaints the document
  // and, on the ladder page, applies the tool windows of a stopped simulator.
  if (onUnlinked) {
    onUnlinked();
    return;
  }
  MyEditClient* client = frame_->Client();
  client->SendDocumentNotification(NotifyRepaint);
  if (client->Project().LadderPage) client->ApplyToolWants(ToolsOnSimulatorStop());
}

}  // namespace fv::monitor::ui
