// File commands, recent files, page switches and the project-wide Edit and Help commands.
#include "project/ui/FileCommands.h"

#include "app/CommandIds.h"
#include "app/Notifications.h"
#include "app/RecentFiles.h"
#include "app/platform/Channels.h"
#include "app/platform/Messages.h"
#include "app/platform/Texts.h"
#include "app/platform/WaitMessage.h"
#include "app/ui/MyEditClient.h"
#include "app/ui/MyFrame.h"
#include "ladder/LadderCommands.h"
#include "project/ModelCatalogue.h"
#include "project/ProjectFile.h"
#include "project/ProjectNaming.h"
#include "project/ProjectReset.h"
#include "project/ui/AboutDialog.h"
#include "project/ui/FileChooser.h"
#include "project/ui/HelpFile.h"
#include "project/ui/MyEditChild.h"
#include "project/ui/StationDesc.h"
#include "project/ui/TypeDialog.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QUrl>

#include <filesystem>
#include <memory>

using namespace fv::app;

namespace {

// Texts inside the project are Latin-1; paths cross into the core as the file system's bytes.
QString Latin1(const std::string& text) { return QString::fromLatin1(text.c_str()); }
// The path is made absolute before it is encoded, so the core always gets an absolute path in the
// file system's bytes; FsName below decodes such bytes back.
std::filesystem::path FsPath(const QString& path) {
  return QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString();
}
QString FsName(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }

}  // namespace

FileCommands::FileCommands(MyFrame* frame) : QObject(frame), frame_(frame) {
  // The name is what Of() searches for among the frame's direct children.
  setObjectName("FileCommands");
  MyEditClient* client = frame_->Client();
  client->SetHandler(CmNew, [this] { NewCommand(); });
  client->SetHandler(CmOpen, [this] { OpenCommand(); });
  client->SetHandler(CmSave, [this] { SaveCommand(); });
  client->SetHandler(CmSaveAs, [this] { SaveAsCommand(); });
  // Each recent entry 1..kRecentFileCount gets its own handler with its number captured.
  for (int k = 1; k <= kRecentFileCount; ++k)
    client->SetHandler(RecentFileCommand(k), [this, k] { OpenRecent(k); });
  client->SetHandler(CmStationTitle, [this] { StationTitleCommand(); });
  client->SetHandler(CmClearProgram, [this] { ClearProgramCommand(); });
  client->SetHandler(CmClearComments, [this] { ClearCommentsCommand(); });
  client->SetHandler(CmHelp, [this] { HelpCommand(); });
  client->SetHandler(CmAbout, [this] { AboutCommand(); });
  // The first hook passes at once on the parameter page and otherwise runs the double-use check;
  // the second saves and returns whether the project was written.
  client->SetCloseHooks(
      [this] { return !frame_->Client()->Project().LadderPage || DoubleUseCheck(); },
      [this] { return SaveCommand(); });
}

FileCommands::~FileCommands() = default;

FileCommands* FileCommands::Of(const MyFrame* frame) {
  // A null frame gives null; only a direct child with the name set in the constructor is found.
  return frame ? frame->findChild<FileCommands*>(QStringLiteral("FileCommands"),
                                                 Qt::FindDirectChildrenOnly)
               : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Checks shared by the commands

bool FileCommands::DoubleUseCheck() {
  MyEditClient* client = frame_->Client();
  // An installed check (with its message) takes precedence; without one the program passes
  // silently when the double-use list of its ladder is empty.
  if (doubleUseCheck_) return doubleUseCheck_();
  return fv::DoubleUseList(client->Project().Ladder).empty();
}

void FileCommands::AutoStopSimulator() {
  MyEditClient* client = frame_->Client();
  // Nothing happens unless a simulation runs; the find/replace box is closed even when no stop
  // step is installed.
  if (!client->Run().SimulationActive) return;
  client->CloseFindReplace();
  if (autoStopSimulator_) autoStopSimulator_();
}

bool FileCommands::SavePrompt(int textId, int captionId) {
  MyEditClient* client = frame_->Client();
  fv::ProjectData& project = client->Project();
  fv::RunState& run = client->Run();
  // No question is asked without an open, modified document, and the caller goes on; answering No
  // also lets it go on without saving.
  if (!run.DocumentOpen || !project.ProjectModified) return true;
  client->CloseFindReplace();
  platform::Beep();
  const int answer = platform::Message(textId, captionId, platform::Icon::Question,
                                       platform::Buttons::YesNo, frame_);
  if (answer != platform::AnswerYes) return true;
  // Yes on a ladder page whose program fails the double-use check stops the caller without saving.
  if (project.LadderPage && !DoubleUseCheck()) {
    run.CtrlDown = false;
    return false;
  }
  // Going on after a save that did not write would throw the work away.
  return SaveCommand();
}

// Open's question and caption; New asks with 1002 and 1003.
bool FileCommands::AskToSaveChanges() { return SavePrompt(1004, 1005); }

void FileCommands::UpdateStatusModel() {
  const fv::ProjectData& project = frame_->Client()->Project();
  // The model field is built from the horsepower code and string 1025.
  frame_->SetStatusText(MyFrame::StatusModel,
                        Latin1(fv::ModelStatusText(project.HorsepowerCode,
                                                   platform::TextBytes(1025, 80))));
}

QString FileCommands::ProjectPath() const {
  return FsName(fv::ProjectFilePath(frame_->Client()->Project()).string());
}

// ---------------------------------------------------------------------------------------------
// New, model dialog, CreateProject

bool FileCommands::ModelDialogCommand() {
  MyEditClient* client = frame_->Client();
  fv::ProjectData& project = client->Project();
  fv::RunState& run = client->Run();
  // The dialog starts from the project's current horsepower code, page kind and base frequency.
  TypeDialog dialog({project.HorsepowerCode, project.LadderPage, project.Base50Hz}, frame_);
  const bool accepted = dialog.Run();
  if (accepted) {
    // The simulator is stopped only when the dialog is accepted; Cancel changes nothing here.
    AutoStopSimulator();
    const TypeDialog::Choice& c = dialog.Result();
    project.Base50Hz = c.Base50Hz;
    project.LadderPage = c.LadderPage;
    // A changed horsepower code marks the project modified only once the document window exists.
    if (c.HorsepowerCode != project.HorsepowerCode) {
      project.HorsepowerCode = c.HorsepowerCode;
      if (run.DocumentWindowCreated) {
        UpdateStatusModel();
        project.ProjectModified = true;
      }
    }
  }
  // The repaint is sent whether the dialog was accepted or not.
  if (run.DocumentWindowCreated) client->SendDocumentNotification(NotifyRepaint);
  return accepted;
}

void FileCommands::NewCommand() {
  MyEditClient* client = frame_->Client();
  fv::ProjectData& project = client->Project();
  fv::RunState& run = client->Run();
  if (run.PreviewMode) client->SendPreviewNotification(PreviewClose);
  // Cancel here stops New before the model dialog; a Yes that saved has already written the old
  // project.
  if (!SavePrompt(1002, 1003)) return;
  const bool oldLadder = project.LadderPage;
  if (!ModelDialogCommand()) return;
  if (run.DocumentWindowCreated) {
    if (project.LadderPage != oldLadder) {
      const bool wanted = project.LadderPage;
      // The show functions return early when LadderPage already equals the target. Example: old
      // false, dialog chose true; LadderPage goes back to false, so ShowLadderPage runs the full
      // switch (layout, tools, scroll reset) and sets it true. Leaving the ladder page runs the
      // double-use check; when it refuses, the project stays a ladder project.
      project.LadderPage = oldLadder;  // so the switch runs
      SwitchPage(wanted, true);
    }
    project.CompareDocument = false;
  }
  // The wait message lives until the function returns.
  const platform::WaitMessage wait(frame_, platform::WaitShow);  // up while the project is prepared
  StartProject(false);
  run.CtrlDown = false;
}

void FileCommands::CreateProject() { StartProject(true); }

void FileCommands::StartProject(bool keepDirectoryAndModified) {
  MyEditClient* client = frame_->Client();
  fv::ProjectData& project = client->Project();
  fv::RunState& run = client->Run();
  // The directory and modified flag are copied before the reset so that CreateProject can put them
  // back.
  const std::string directory = project.ProjectDirectory;
  const bool modified = project.ProjectModified;
  fv::ResetForNew(project, run);
  if (keepDirectoryAndModified) {
    project.ProjectDirectory = directory;
    project.ProjectModified = modified;
  }
  ShowNewProject();
}

void FileCommands::ShowNewProject() {
  MyEditClient* client = frame_->Client();
  fv::ProjectData& project = client->Project();
  fv::RunState& run = client->Run();
  client->StartTimerTick();
  // An existing window is laid out again, shows the page of the project's kind and tells the pages
  // of the new project; the first time, CreateDocumentWindow does this itself.
  if (run.DocumentWindowCreated) {
    frame_->LayoutDocumentWindow(project.LadderPage, false);
    document_->ShowPage(project.LadderPage);
    client->SendDocumentNotification(NotifyNewProject);
  } else {
    CreateDocumentWindow();
  }
  frame_->SetStatusText(MyFrame::StatusFileName, FsName(project.ProjectFileName));
  frame_->SetStatusText(MyFrame::StatusLadder, platform::Text(1001));
  UpdateStatusModel();
  client->RefreshCommands();
}

void FileCommands::CreateDocumentWindow() {
  MyEditClient* client = frame_->Client();
  fv::ProjectData& project = client->Project();
  fv::RunState& run = client->Run();
  // addSubWindow puts the document inside a sub-window of the client, which then owns it.
  document_ = new MyEditChild(project, run, client, ladderFactory_);
  // No caption, no sizing frame, no maximize box: the window is placed by the frame.
  QMdiSubWindow* window = client->addSubWindow(document_, Qt::FramelessWindowHint);
  window->setWindowTitle(QStringLiteral("Editor"));
  client->SetDocumentWindow(window);
  // When the window or the document is destroyed, the client's window pointer and document_ are
  // cleared, so later calls see null and skip the document.
  connect(window, &QObject::destroyed, client, [client] { client->SetDocumentWindow(nullptr); });
  connect(document_, &QObject::destroyed, this, [this] { document_ = nullptr; });
  // Coming back from the print preview: the preview goes, the document takes the notifications.
  connect(client, &QMdiArea::subWindowActivated, document_, [this, window](QMdiSubWindow* active) {
    if (active != window || !document_) return;
    MyEditClient* c = frame_->Client();
    fv::RunState& r = c->Run();
    if (!r.DocumentWindowCreated) return;
    // The toolkit also re-activates the window after every modal dialog; only a return from
    // the preview may end a busy state.
    if (r.PreviewMode) {
      c->SendPreviewNotification(PreviewClose);
      // The busy state ends only on a return from the preview, not on every re-activation.
      r.UiBusy = false;
    }
    platform::SetActiveDocumentWindow(r, document_);
    document_->update();
  });
  platform::SetActiveDocumentWindow(run, document_);
  frame_->LayoutDocumentWindow(project.LadderPage, true);
  window->show();
  // The flag is set only after the window is shown, just before the first NotifyNewProject.
  run.DocumentWindowCreated = true;
  // Tables of the fresh project, then the page of its kind.
  client->SendDocumentNotification(NotifyNewProject);
  const bool ladder = project.LadderPage;
  // Flipping LadderPage makes SwitchPage do the full switch: for a ladder project it becomes
  // false, and ShowLadderPage lays out, applies tools and sets it true again; a parameter project
  // is switched without the double-use check.
  project.LadderPage = !ladder;  // so the switch runs
  SwitchPage(ladder, false);
}

// ---------------------------------------------------------------------------------------------
// Page switches

void FileCommands::ShowAfterRead(bool projectCreated, bool oldLadder) {
  if (projectCreated) {
    // A project the Read made gets the whole new-project display, file name field included.
    ShowNewProject();
    return;
  }
  fv::ProjectData& project = frame_->Client()->Project();
  const bool ladder = project.LadderPage;
  if (ladder != oldLadder) {
    project.LadderPage = oldLadder;  // so the switch runs
    SwitchPage(ladder, false);
    // The kind the Read gave is written back after the switch.
    project.LadderPage = ladder;
  }
  frame_->SetStatusText(MyFrame::StatusFileName, FsName(project.ProjectFileName));
}

bool FileCommands::SwitchPage(bool ladder, bool checkDoubleUse) {
  // Showing the ladder page always succeeds; only leaving it can be refused.
  if (ladder) {
    ShowLadderPage();
    return true;
  }
  return ShowParameterPageImpl(checkDoubleUse);
}

bool FileCommands::ShowParameterPage() { return ShowParameterPageImpl(true); }

bool FileCommands::ShowParameterPageImpl(bool checkDoubleUse) {
  MyEditClient* client = frame_->Client();
  fv::ProjectData& project = client->Project();
  fv::RunState& run = client->Run();
  if (run.PreviewMode) client->SendPreviewNotification(PreviewClose);
  // The check runs only when leaving a ladder page and when asked for; a refusal changes nothing.
  if (project.LadderPage && checkDoubleUse && !DoubleUseCheck()) return false;
  frame_->HideLadderToolbar();
  // Already on the parameter page: the page is only shown, with no layout change or notifications.
  if (!project.LadderPage) {
    if (document_) document_->ShowPage(false);
    return true;
  }
  frame_->LayoutDocumentWindow(false, false);
  client->CloseFindReplace();
  // The tool changes are applied while LadderPage still says ladder; only then does it change.
  client->ApplyToolWants(fv::ToolsLeavingLadderPage(run));
  project.LadderPage = false;
  if (document_) document_->ShowPage(false);
  client->SendDocumentNotification(NotifyResetParameterScroll);
  return true;
}

void FileCommands::ShowLadderPage() {
  MyEditClient* client = frame_->Client();
  fv::ProjectData& project = client->Project();
  fv::RunState& run = client->Run();
  if (run.PreviewMode) client->SendPreviewNotification(PreviewClose);
  frame_->ShowLadderToolbar();
  // Already on the ladder page: the page is only shown, with no layout change or notifications.
  if (project.LadderPage) {
    if (document_) document_->ShowPage(true);
    return;
  }
  frame_->LayoutDocumentWindow(true, false);
  client->ApplyToolWants(fv::ToolsEnteringLadderPage(run));
  project.LadderPage = true;
  if (document_) document_->ShowPage(true);
  client->SendDocumentNotification(NotifyResetLadderScroll);
}

bool FileCommands::MayChangeProjectKind(bool ladder) {
  const fv::ProjectData& project = frame_->Client()->Project();
  // The same kind needs neither question nor check.
  if (project.LadderPage == ladder) return true;
  // The page about to go away may hold work that the other kind of file cannot keep.
  if (!SavePrompt(1004, 1005)) return false;
  // The ladder page gives way only to a program that passes the double-use check.
  return ladder || DoubleUseCheck();
}

void FileCommands::ChangeProjectKind(bool ladder) {
  MyEditClient* client = frame_->Client();
  fv::ProjectData& project = client->Project();
  if (project.LadderPage == ladder) return;
  // No check here, since MayChangeProjectKind has run it before.
  SwitchPage(ladder, false);
  fv::RenameForKind(project, ladder);
  // Turning into a ladder project ends a comparison document.
  if (ladder) project.CompareDocument = false;
  frame_->SetStatusText(MyFrame::StatusFileName, FsName(project.ProjectFileName));
  client->RefreshCommands();
}

// ---------------------------------------------------------------------------------------------
// Open, recent files, reading

void FileCommands::OpenCommand() {
  fv::RunState& run = frame_->Client()->Run();
  // Cancel in the chooser gives an empty path and nothing changes; the simulator is stopped only
  // after a file was chosen.
  if (!SavePrompt(1004, 1005)) return;
  const QString path = ChooseOpenFile(frame_, platform::Text(1007), platform::Text(1006));
  if (!path.isEmpty()) {
    AutoStopSimulator();
    ReadProjectFile(path);
  }
  // Cleared on every path, Cancel included.
  run.CtrlDown = false;
}

void FileCommands::OpenStartFile(const QString& path) {
  // Nothing is open yet: a file that cannot be loaded leaves the frame empty rather than an
  // empty project behind its message.
  const fv::ReadStatus status = fv::ProbeProjectFile(FsPath(path));
  if (status != fv::ReadStatus::Ok) {
    ShowReadFailure(status);
    return;
  }
  // After a good probe the full load runs, creating the document window on the way.
  ReadProjectFile(path);
  frame_->Client()->Run().CtrlDown = false;
}

void FileCommands::ShowReadFailure(fv::ReadStatus status) {
  platform::Beep();
  // An open failure shows 1010; every other failure shows 1015, both under caption 1011.
  const int text = status == fv::ReadStatus::OpenFailed ? 1010 : 1015;
  platform::Message(text, 1011, platform::Icon::Information, platform::Buttons::Ok, frame_);
}

void FileCommands::OpenRecent(int entry) {
  // An entry out of range or an empty slot is ignored before any question is asked.
  if (entry < 1 || entry > kRecentFileCount) return;
  const RecentFiles& files = frame_->RecentFiles();
  const std::string& name = files.Names[entry - 1];
  if (name.empty()) return;
  const QString path =
      FsName((std::filesystem::path(files.Directories[entry - 1]) / name).string());
  // Unsaved work is never dropped without asking: the recent files ask as Open does.
  if (!SavePrompt(1004, 1005)) return;
  // The wait message is up through stop, read and repaint and goes when the function returns.
  const platform::WaitMessage wait(frame_, platform::WaitShow);  // up while the project is prepared
  AutoStopSimulator();
  ReadProjectFile(path);
  frame_->Client()->SendDocumentNotification(NotifyRepaint);
}

bool FileCommands::ReadProjectFile(const QString& path) {
  MyEditClient* client = frame_->Client();
  fv::ProjectData& project = client->Project();
  fv::RunState& run = client->Run();
  QFile probe(path);
  // An unreadable file is refused before any project is started, so the current document stays as
  // it was.
  if (!probe.open(QIODevice::ReadOnly)) {
    ShowReadFailure(fv::ReadStatus::OpenFailed);
    return false;
  }
  probe.close();
  // Without a window a fresh project and its window come first, so the read fills a shown
  // document.
  if (!run.DocumentWindowCreated) StartProject(false);
  client->CloseFindReplace();

  const bool oldLadder = project.LadderPage;
  const fv::ReadOutcome outcome = fv::ReadProject(FsPath(path), project, run);
  if (outcome.Status != fv::ReadStatus::Ok) {
    ShowReadFailure(outcome.Status);
    return false;
  }
  if (outcome.OldVersionNotice)
    platform::Message(1033, 1003, platform::Icon::Information, platform::Buttons::Ok, frame_);
  // The file decides the page; the loaded program is not checked for the switch.
  const bool ladder = project.LadderPage;
  // Same trick as in New: the old kind is put back so the switch to the read kind runs in full,
  // then the read kind is restored.
  project.LadderPage = oldLadder;
  SwitchPage(ladder, false);
  project.LadderPage = ladder;

  UpdateStatusModel();
  frame_->SetStatusText(MyFrame::StatusEditMode, platform::Text(1048));
  // The real name, also when the record could not hold it (Save then asks for a name).
  frame_->SetStatusText(MyFrame::StatusFileName, QFileInfo(path).fileName());
  // Pages learn of the loaded file first, then reset their view; an open preview recalculates.
  client->SendDocumentNotification(NotifyFileLoaded);
  client->SendDocumentNotification(NotifyResetView);
  if (run.PreviewMode) client->SendPreviewNotification(PreviewRecalc);
  client->RefreshCommands();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Save, Save As

bool FileCommands::SaveCommand() {
  MyEditClient* client = frame_->Client();
  fv::ProjectData& project = client->Project();
  fv::RunState& run = client->Run();
  client->CloseFindReplace();
  bool written = false;
  // A ladder program failing the double-use check is not written and the result is false; a
  // project without a usable name goes through Save As.
  if (!project.LadderPage || DoubleUseCheck()) {
    if (fv::SaveNeedsName(project)) {
      written = SaveAsImpl();
    } else {
      written = AfterWrite(fv::SaveProject(project), ProjectPath());
      // Message dialog 26 follows only a successful write.
      if (written) platform::RunMessageDialog(26, frame_);
    }
  }
  // Cleared on every path.
  run.CtrlDown = false;
  return written;
}

bool FileCommands::SaveAsCommand() {
  const fv::ProjectData& project = frame_->Client()->Project();
  // The check comes before the chooser, so a failing program never opens it.
  if (project.LadderPage && !DoubleUseCheck()) return false;
  return SaveAsImpl();
}

bool FileCommands::SaveAsImpl() {
  fv::ProjectData& project = frame_->Client()->Project();
  QString filter, suffix;
  // The kind picks the filter and suffix: ladder .plc, comparison .cmp, any other project .qpr.
  if (project.LadderPage) {
    filter = platform::Text(1042);
    suffix = QStringLiteral("plc");
  } else if (project.CompareDocument) {
    filter = platform::Text(1044);
    suffix = QStringLiteral("cmp");
  } else {
    filter = platform::Text(1043);
    suffix = QStringLiteral("qpr");
  }
  // A name the program chose is offered for the user to confirm or change.
  const QString preset = project.NameChosenByProgram && !project.ProjectFileName.empty() ? ProjectPath() : QString();
  // The chooser opens again after each name too long for the record; Cancel ends with false; any
  // other outcome goes to AfterWrite, counted as written only for Written.
  for (;;) {
    const QString path = ChooseSaveFile(frame_, platform::Text(1012), filter, suffix, preset);
    if (path.isEmpty()) return false;
    const fv::SaveAsOutcome outcome = fv::SaveProjectAs(FsPath(path), project);
    if (outcome.Status == fv::SaveAsStatus::NameTooLong) {
      platform::Message(1013, 1014, platform::Icon::Error, platform::Buttons::Ok, frame_);
      continue;
    }
    const bool ok = outcome.Status == fv::SaveAsStatus::Written;
    // The message names the path as the user chose it, made absolute.
    if (!AfterWrite({ok, outcome.Error}, QFileInfo(path).absoluteFilePath())) return false;
    platform::RunMessageDialog(26, frame_);
    return true;
  }
}

bool FileCommands::AfterWrite(const fv::WriteOutcome& outcome, const QString& path) {
  const fv::ProjectData& project = frame_->Client()->Project();
  if (!outcome.Ok) {
    // ProjectModified stays set: the work is still only in memory.
    platform::Beep();
    // The path is shown with native separators, followed by the core's error text.
    platform::MessageText(QStringLiteral("The file was NOT saved:\n%1\n\n%2")
                              .arg(QDir::toNativeSeparators(path), Latin1(outcome.Error)),
                          1011, platform::Icon::Error, platform::Buttons::Ok, frame_);
    return false;
  }
  // Only a file that exists goes to the top of the recent list.
  RecentFiles files = frame_->RecentFiles();
  PromoteRecentFile(files, project.ProjectFileName, project.ProjectDirectory);
  SaveRecentFiles(files, QFile::encodeName(frame_->StartDirectory()).toStdString());
  frame_->RefreshRecentFileItems();
  frame_->SetStatusText(MyFrame::StatusFileName, FsName(project.ProjectFileName));
  return true;
}

// ---------------------------------------------------------------------------------------------
// Edit and Help

void FileCommands::StationTitleCommand() {
  fv::ProjectData& project = frame_->Client()->Project();
  // Comparison documents have no station titles to edit.
  if (project.CompareDocument) return;
  StationDesc dialog(project.StationDescriptions, frame_);
  // Cancel changes nothing; an accepted edit marks the project modified and tells the listeners.
  if (!dialog.Run()) return;
  project.StationDescriptions = dialog.Result();
  project.ProjectModified = true;
  if (stationTextsChanged_) stationTextsChanged_();
}

void FileCommands::ClearProgramCommand() {
  MyEditClient* client = frame_->Client();
  fv::ClearProgram(client->Project());
  // Pages reset their view after the clear, and an open preview recalculates.
  client->SendDocumentNotification(NotifyResetView);
  if (client->Run().PreviewMode) client->SendPreviewNotification(PreviewRecalc);
}

void FileCommands::ClearCommentsCommand() {
  MyEditClient* client = frame_->Client();
  // As for Clear Program: clear, reset the view, recalculate an open preview.
  fv::ClearComments(client->Project());
  client->SendDocumentNotification(NotifyResetView);
  if (client->Run().PreviewMode) client->SendPreviewNotification(PreviewRecalc);
}

void FileCommands::HelpCommand() {
  // The find/replace box is closed before help is looked for in the start directory.
  frame_->Client()->CloseFindReplace();
  help::OpenHelp(frame_->StartDirectory(), frame_);
}

void FileCommands::AboutCommand() {
  // The dialog lives on the stack; its destructor deletes dialog_ once Run returns.
  AboutDialog dialog(frame_);
  dialog.Run();
}
