// The three comparison commands over the comparison core.
#include "parameters/ui/CompareCommands.h"

#include <QFile>

#include "app/CommandIds.h"
#include "app/Notifications.h"
#include "app/platform/Messages.h"
#include "app/platform/Texts.h"
#include "app/ui/MyEditClient.h"
#include "app/ui/MyFrame.h"
#include "parameters/ui/CompareDialogs.h"
#include "project/ui/FileCommands.h"

using namespace fv::app;

namespace {

// Texts of the core are bytes and are shown here as Latin-1.
QString Latin1(const std::string& text) { return QString::fromLatin1(text.c_str()); }

}  // namespace

// The object name lets Of find this object. Commands 111 and 112 are bound here; 110 is bound only
// by SetStationRead.
CompareCommands::CompareCommands(MyFrame* frame) : QObject(frame), frame_(frame) {
  setObjectName("CompareCommands");
  MyEditClient* client = frame_->Client();
  client->SetHandler(CmCompareFileFile, [this] { CompareTwoFilesCommand(); });
  client->SetHandler(CmCompareFilesDefault, [this] { CompareFilesDefaultCommand(); });
}

CompareCommands::~CompareCommands() = default;

// Only direct children of the frame are searched, and a null frame gives null.
CompareCommands* CompareCommands::Of(const MyFrame* frame) {
  return frame ? frame->findChild<CompareCommands*>(QStringLiteral("CompareCommands"),
                                                    Qt::FindDirectChildrenOnly)
               : nullptr;
}

FileCommands* CompareCommands::Files() const { return FileCommands::Of(frame_); }

// An empty read removes the handler of command 110 and leaves it without a command.
void CompareCommands::SetStationRead(StationRead read, std::function<int()> currentStation) {
  stationRead_ = std::move(read);
  currentStation_ = std::move(currentStation);
  MyEditClient* client = frame_->Client();
  if (stationRead_) {
    client->SetHandler(CmCompareInverterDefault, [this] { CompareInverterCommand(); });
  } else {
    client->SetHandler(CmCompareInverterDefault, nullptr);
  }
}

// ---------------------------------------------------------------------------------------------
// Kind 1

void CompareCommands::CompareInverterCommand() {
  MyEditClient* client = frame_->Client();
  fv::ProjectData& project = client->Project();
  fv::RunState& run = client->Run();
  FileCommands* files = Files();
  if (!stationRead_ || !files) return;
  // Without a link the user hears a beep and sees message 9, and nothing changes.
  if (!run.StationLinked) {
    platform::Beep();
    platform::RunMessageDialog(9, frame_);
    return;
  }
  // The dialog starts on the link's current station, or on station 1 when no provider was
  // installed.
  CompINVDef dialog(currentStation_ ? currentStation_() : 1, project.Base50Hz, frame_);
  if (!dialog.Run()) return;
  // The comparison replaces the open project: unsaved work is not dropped without asking.
  if (!files->AskToSaveChanges()) return;
  // The simulator is stopped before the project's basis and page change.
  files->AutoStopSimulator();
  project.Base50Hz = dialog.Base50Hz();
  frame_->SetStatusText(MyFrame::StatusLink,
                        QString::asprintf("%s   %03d", platform::TextBytes(1045, 20).c_str(), dialog.Station()));

  // The memo keeps the page kind, so a failed read or a failed page switch can put it back.
  const fv::parameters::PageKindMemo memo = fv::parameters::BeginStationRead(project);
  // The read applies the values itself and reports its own failures. An empty result only needs
  // the page kind restored.
  const std::optional<fv::parameters::StationValues> values = stationRead_(dialog.Station());
  if (!values) {
    fv::parameters::RestorePageKind(project, memo);
    client->RefreshCommands();
    return;
  }
  fv::parameters::SetStationSource(project, dialog.Station(),
                                   platform::TextBytes(fv::parameters::kTextStation, 20));
  // With a document open the page is switched to; otherwise a new project is made.
  if (run.DocumentOpen) {
    project.LadderPage = true;  // the full switch, tools and layout included
    if (!files->ShowParameterPage()) {
      fv::parameters::RestorePageKind(project, memo);
      client->RefreshCommands();
      return;
    }
  } else {
    files->CreateProject();
  }
  // The station values are applied only once the page or the new project is in place.
  fv::parameters::ApplyStationValues(project, *values);
  Finish();
}

// ---------------------------------------------------------------------------------------------
// Kinds 2 and 3

void CompareCommands::CompareTwoFilesCommand() {
  CompTwoFile dialog(frame_);
  if (!dialog.Run()) return;
  LoadComparison(dialog.Result());
}

void CompareCommands::CompareFilesDefaultCommand() {
  const fv::ProjectData& project = frame_->Client()->Project();
  CompFileDef dialog(project.HorsepowerCode, project.Base50Hz, frame_);
  if (!dialog.Run()) return;
  LoadComparison(dialog.Result());
}

bool CompareCommands::LoadComparison(const fv::parameters::ComparisonRequest& request) {
  MyEditClient* client = frame_->Client();
  fv::ProjectData& project = client->Project();
  fv::RunState& run = client->Run();
  FileCommands* files = Files();
  if (!files) return false;
  // Every file is read before anything changes: a file that cannot be opened leaves the open
  // project (its kind and basis included) as it was.
  fv::parameters::ComparisonSources sources;
  // Sources are read before the save question, so an unreadable file is reported with texts 1010
  // and 1011 and nothing changes.
  if (!fv::parameters::ReadComparisonSources(request, sources)) {
    platform::Beep();
    platform::Message(1010, 1011, platform::Icon::Information, platform::Buttons::Ok, frame_);
    return false;
  }
  if (!files->AskToSaveChanges()) return false;
  files->AutoStopSimulator();
  // A project is created when no document window exists yet, because the page switch below needs
  // one.
  if (!run.DocumentWindowCreated) files->CreateProject();
  client->CloseFindReplace();
  // If the page switch fails, the sources already read are dropped without being applied.
  if (!files->ShowParameterPage()) return false;
  fv::parameters::ApplyComparisonSources(project, run, request, sources);
  frame_->SetStatusText(MyFrame::StatusEditMode, platform::Text(1048));
  Finish();
  return true;
}

// The status fields are refreshed first. NotifyResetView then makes the page reset its scroll and
// rebuild its texts.
void CompareCommands::Finish() {
  MyEditClient* client = frame_->Client();
  const fv::ProjectData& project = client->Project();
  frame_->SetStatusText(MyFrame::StatusFileName, QFile::decodeName(QByteArray::fromStdString(project.ProjectFileName)));
  frame_->SetStatusText(MyFrame::StatusModel,
                        Latin1(fv::parameters::ComparisonStatusModel(
                            project, platform::TextBytes(fv::parameters::kTextModelStatus, 80))));
  client->SendDocumentNotification(NotifyResetView);
  // The preview is recalculated only while preview mode is on.
  if (client->Run().PreviewMode) client->SendPreviewNotification(PreviewRecalc);
  client->RefreshCommands();
}
