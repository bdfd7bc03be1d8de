// Program start-up, project making and ticks shared by the GUI tests.
#include "support/AppFixture.h"

#include <QtTest>

#include "app/CommandIds.h"
#include "app/platform/Messages.h"
#include "app/platform/Texts.h"
#include "app/Notifications.h"
#include "project/ProjectFile.h"
#include "project/ui/FileCommands.h"
#include "project/ui/MyEditChild.h"

namespace guisupport {

// Looked up from frame_ on each call, so after RestartApp it follows the new frame.
FileCommands* AppFixture::files() const { return FileCommands::Of(frame_); }

void AppFixture::StartApp() {
  // Runs before RestartApp so the new program starts with no answers queued and an empty shown
  // log.
  platform::testing::Reset();
  RestartApp();
}

void AppFixture::RestartApp() {
  app_ = std::make_unique<MyApp>(MyFrame::Options{0, start_->path()});
  // frame_ and client_ point into the program that app_ owns, so both are taken again on every
  // restart.
  frame_ = app_->Start();
  client_ = frame_->Client();
}

MyEditChild* AppFixture::CreateProject() {
  files()->CreateProject();
  return files()->Document();
}

MyEditChild* AppFixture::OpenAsFile(const QString& name) {
  FileCommands* commands = files();
  // Gives null instead of running a command the client has no handler for.
  if (!commands || !client_->HasHandler(fv::app::CmOpen)) return nullptr;
  const QString path = Path(name);
  project().ProjectModified = false;  // no save prompt before the open
  // The open needs a real file on disk; a failed write gives null before anything is queued.
  if (!fv::WriteProject(path.toStdString(), project()).Ok) return nullptr;
  // Queued as the file name the open command will be given.
  platform::testing::QueueFileName(path);
  if (!client_->RunDirect(fv::app::CmOpen)) return nullptr;
  return commands->Document();
}

void AppFixture::Tick() { client_->OnTimer(fv::app::TimerTick); }

void BindTexts() {
  std::string error;
  // QVERIFY2 returns from here on failure, with the reader's message as the test's message.
  QVERIFY2(platform::BindTexts(&error), error.c_str());
}

}  // namespace guisupport
