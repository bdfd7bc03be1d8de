// The project as a whole: New (with the model dialog), Open, Save, Save As, the recent files,
// the page switches, Station Title, Clear Program/Comments, Help and About. Installed into the
// client's command table once; other subsystems reach it through Of().
#pragma once

#include "project/ProjectFile.h"
#include "project/ui/DocumentPage.h"

#include <QObject>
#include <QString>

#include <functional>

class MyFrame;
class MyEditChild;

class FileCommands : public QObject {
  Q_OBJECT
 public:
  // Installs the handlers of 101..104, 890..893, 201, 202, 206, 901, 902 and the close hooks.
  explicit FileCommands(MyFrame* frame);
  ~FileCommands() override;

  static FileCommands* Of(const MyFrame* frame);

  // The ladder editor's page, used when the document window is created.
  void SetLadderPageFactory(DocumentPageFactory factory) { ladderFactory_ = std::move(factory); }
  // The simulator's auto-stop before the document is replaced and its double-use check with
  // message, wired at the composition root; without them nothing stops and the check is silent.
  void SetSimulatorSteps(std::function<void()> autoStop, std::function<bool()> doubleUseCheck) {
    autoStopSimulator_ = std::move(autoStop);
    doubleUseCheck_ = std::move(doubleUseCheck);
  }
  // Open monitor dialogs refresh their station texts after a Station Title change.
  void SetStationTextsChanged(std::function<void()> changed) { stationTextsChanged_ = std::move(changed); }

  void NewCommand();
  void OpenCommand();
  // True when the project was written.
  bool SaveCommand();
  bool SaveAsCommand();
  void OpenRecent(int entry);  // 1..4
  // A fresh project of the current page kind, no questions asked (Read, Compare).
  void CreateProject();
  // After the link's Read changed the project: the document window of the project it made (its
  // tables already hold what was read), or the page of the kind it read; the file name field.
  void ShowAfterRead(bool projectCreated, bool oldLadder);
  // False when the double-use check kept the ladder page.
  bool ShowParameterPage();
  void ShowLadderPage();
  // A switch that changes what the project is (Monitor), in two steps so that the command
  // changes nothing before the user agrees: first unsaved changes are offered a save (as Open
  // does) and a ladder page about to go passes the double-use check (false: the command stops,
  // nothing changed); then the page changes and the name follows it as after a Read, and the
  // first Save asks where to write.
  bool MayChangeProjectKind(bool ladder);
  void ChangeProjectKind(bool ladder);
  void StationTitleCommand();
  void ClearProgramCommand();
  void ClearCommentsCommand();
  void HelpCommand();
  void AboutCommand();

  // A file named on the command line at start-up: opened as Open does; one that cannot be loaded
  // gets Open's message and leaves the frame empty.
  void OpenStartFile(const QString& path);
  // The project file loading with its messages, page switch and notifications.
  bool ReadProjectFile(const QString& path);
  // The simulator's double-use check (true when the program passes) and its auto-stop.
  bool DoubleUseCheck();
  void AutoStopSimulator();

  MyEditChild* Document() const { return document_; }

  // The Open command's save question for a project about to be replaced (comparisons use it);
  // false when the chosen save did not write, so the caller stops.
  bool AskToSaveChanges();

 private:
  bool SavePrompt(int textId, int captionId);
  bool ModelDialogCommand();
  // Steps of New after the dialog: reset, timer, names, document window, status fields.
  void StartProject(bool keepDirectoryAndModified);
  // StartProject's steps after the reset.
  void ShowNewProject();
  void CreateDocumentWindow();
  bool SwitchPage(bool ladder, bool checkDoubleUse);
  bool ShowParameterPageImpl(bool checkDoubleUse);
  bool SaveAsImpl();
  // The failure message (path as the user named it), or the recent files and the status field.
  bool AfterWrite(const fv::WriteOutcome& outcome, const QString& path);
  void ShowReadFailure(fv::ReadStatus status);
  void UpdateStatusModel();
  QString ProjectPath() const;

  MyFrame* frame_;
  MyEditChild* document_ = nullptr;  // cleared when the window goes
  DocumentPageFactory ladderFactory_;
  std::function<void()> stationTextsChanged_;
  std::function<void()> autoStopSimulator_;
  std::function<bool()> doubleUseCheck_;
};
