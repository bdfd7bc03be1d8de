// The whole program for a GUI test: started on a scratch start-up folder with the platform's
// test hooks cleared, projects made or opened through the file commands, ticks driven by hand.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

#include "app/ui/MyApp.h"
#include "app/ui/MyEditClient.h"
#include "project/ProjectData.h"
#include "project/RunState.h"

class FileCommands;
class MyEditChild;

namespace guisupport {

// A test class derives from this beside QObject and calls StartApp() from its init().
class AppFixture {
 protected:
  fv::ProjectData& project() { return app_->Project(); }
  fv::RunState& run() { return app_->Run(); }
  FileCommands* files() const;
  // A file name inside the start-up folder.
  QString Path(const QString& name) const { return start_->path() + "/" + name; }

  // Clears the queued answers and the shown log, then starts the program.
  void StartApp();
  // Starts the program again on the same folder (it reads the recent-file lists from there).
  void RestartApp();
  // Replaces the start-up folder by an empty one; the program is not started.
  void NewStartFolder() { start_ = std::make_unique<QTemporaryDir>(); }

  // Makes a project of the page kind and basis held in the project record, as the model
  // dialog's OK does; the document window.
  MyEditChild* CreateProject();
  // Saves the project in memory as `name` in the start-up folder and opens it through
  // File > Open; the document window, or null when a step failed.
  MyEditChild* OpenAsFile(const QString& name);
  // One 400 ms tick of the client.
  void Tick();

  std::unique_ptr<QTemporaryDir> start_ = std::make_unique<QTemporaryDir>();
  std::unique_ptr<MyApp> app_;
  MyFrame* frame_ = nullptr;
  MyEditClient* client_ = nullptr;
};

// Binds the resource library; a failure fails the calling test (call it from initTestCase).
void BindTexts();

}  // namespace guisupport
