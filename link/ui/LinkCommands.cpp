#include "link/ui/LinkCommands.h"

#include "app/CommandIds.h"
#include "app/platform/Latin1.h"
#include "app/platform/Messages.h"
#include "app/platform/Texts.h"
#include "app/ui/MyEditClient.h"
#include "app/ui/MyFrame.h"
#include "link/LinkProcedures.h"
#include "link/VersionText.h"
#include "link/ui/COMMDialog.h"
#include "link/ui/GuiLinkUi.h"
#include "project/ModelCatalogue.h"

using namespace fv::app;

namespace fv::link::ui {

LinkCommands::LinkCommands(MyFrame* frame, LinkSession& session)
    : QObject(frame), frame_(frame), session_(session), ui_(std::make_unique<GuiLinkUi>(frame)) {
  setObjectName(QStringLiteral("LinkCommands"));
  ui_->SetStatusListener([this] {
    if (session_.Linked()) ShowLinked();
  });
  frame_->Client()->SetHandler(CmLink, [this] { LinkCommand(); });
}

LinkCommands::~LinkCommands() = default;

LinkCommands* LinkCommands::Of(const MyFrame* frame) {
  return frame ? frame->findChild<LinkCommands*>(QStringLiteral("LinkCommands"), Qt::FindDirectChildrenOnly)
               : nullptr;
}

void LinkCommands::LinkCommand() {
  MyEditClient* client = frame_->Client();
  client->CloseFindReplace();
  RunState& run = client->Run();
  if (run.SimulationActive) {
    run.UiBusy = true;
    platform::Beep();
    platform::RunMessageDialog(12, frame_);
    run.UiBusy = false;
    return;
  }
  COMMDialog dialog(session_.settings, session_.Ports(), session_.Station(), session_.Linked(), frame_);
  switch (dialog.Run()) {
    case COMMDialog::Link:
      ui_->ResetCancel();
      if (LinkStations(session_, run, *ui_, platform::Bytes(dialog.Entry()), dialog.All()) == ProcedureResult::Done)
        ShowLinked();
      break;
    case COMMDialog::Unlink:
      Unlink(session_, run);
      ShowUnlinked();
      break;
    case COMMDialog::Close:
      break;
  }
  client->RefreshCommands();
}

void LinkCommands::ShowLinked() {
  const RunState& run = frame_->Client()->Run();
  // Version, model and ladder state are read only when one station is linked.
  if (session_.stations.size() == 1) {
    frame_->SetStatusText(MyFrame::StatusVersion, platform::Latin1(VersionText(session_.driveVersion)));
    frame_->SetStatusText(MyFrame::StatusModel,
                          platform::Latin1(ModelStatusText(session_.driveHorsepower, platform::TextBytes(1025, 80))));
    frame_->SetStatusText(MyFrame::StatusLadder, platform::Text(run.LadderRunning ? 1018 : 1001));
  }
  frame_->SetStatusText(MyFrame::StatusLink,
                        QString::asprintf("%s   %03d", platform::TextBytes(1045, 20).c_str(), int(session_.Station())));
}

void LinkCommands::ShowUnlinked() {
  const RunState& run = frame_->Client()->Run();
  if (!run.SimulationActive) frame_->SetStatusText(MyFrame::StatusLadder, platform::Text(1001));
  frame_->SetStatusText(MyFrame::StatusLink, platform::Text(1039));
  frame_->SetStatusText(MyFrame::StatusVersion, platform::Latin1(kNoLinkVersionText));
  frame_->SetStatusText(MyFrame::StatusEditMode, platform::Text(1048));
}

}  // namespace fv::link::ui
