// Start-up order: records, frame with client, toolbars and status bar, then set-up and show.
#include "app/ui/MyApp.h"

#include "app/CommandLine.h"
#include "app/platform/DialogFocus.h"
#include "app/platform/Texts.h"
#include "app/ui/MyEditClient.h"
#include "simulator/ui/SimulatorController.h"
#include "project/ui/FileCommands.h"
#include "ladder/ui/LadderPage.h"
#include "parameters/ui/CompareCommands.h"
#include "print/ui/PrintCommands.h"
#include "project/ui/UndoCommands.h"
#include "link/LinkSession.h"
#include "link/ui/LinkCommands.h"
#include "monitor/MonitorState.h"
#include "monitor/ui/MonitorCommands.h"
#include "monitor/ui/OnlineWrites.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>

#include <cstdio>

MyApp::MyApp(MyFrame::Options options)
    : options_(std::move(options)),
      project_(std::make_unique<fv::ProjectData>()),
      run_(std::make_unique<fv::RunState>()),
      live_(std::make_unique<fv::LiveState>()),
      link_(std::make_unique<fv::link::LinkSession>(fv::link::PortTable::Discover())),
      monitor_(std::make_unique<fv::monitor::MonitorState>()) {}

MyApp::~MyApp() {
  // The document window's pages take their commands out of the client's table when they go,
  // so the window goes while the client is still whole.
  if (frame_) delete frame_->Client()->DocumentWindow();
}

void MyApp::InitMainWindow() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  run_->HighDpi = screen && screen->logicalDotsPerInchX() > 96;
  frame_ = std::make_unique<MyFrame>(*project_, *run_, *live_, options_);
  QPointer<SimulatorController> simulator = new SimulatorController(frame_->Client());  // owned by the client
  frame_->CreateLadderToolbar();
  auto* files = new FileCommands(frame_.get());  // owned by the frame
  files->SetLadderPageFactory(MakeLadderPage);
  files->SetSimulatorSteps([simulator] { if (simulator) simulator->AutoStopSimulator(); },
                           [simulator] { return simulator ? simulator->PassesDoubleUseCheck() : true; });
  new CompareCommands(frame_.get());                                       // owned by the frame
  new PrintCommands(frame_.get());  // owned by the frame
  new UndoCommands(frame_.get());   // owned by the frame
  auto* link = new fv::link::ui::LinkCommands(frame_.get(), *link_);  // owned by the frame
  link->SetSimulatorStop([simulator] { if (simulator) simulator->StopSimulator(); });
  auto* monitor = new fv::monitor::ui::MonitorCommands(frame_.get(), *link_, *live_, *monitor_);  // owned by the frame
  monitor->SetSimulatorStop([simulator] { if (simulator) simulator->StopSimulator(); });
  QPointer<fv::monitor::ui::MonitorCommands> monitoring(monitor);
  link->SetMonitorSteps([monitoring] { if (monitoring) monitoring->EndForUnlinkOrQuit(); },
                        [monitoring, this] { return monitoring ? monitoring->MonitoredStation() : int(link_->Station()); });
  // Requests 14 and 4 speak through the link commands' dialogs; an Abort that unlinks ends as
  // the monitor's own poll does.
  auto* online = new fv::monitor::ui::OnlineWrites(frame_.get(), *link_, *monitor_, link->Ui());  // owned by the frame
  online->onUnlinked = [monitoring] { if (monitoring) monitoring->ShowUnlinked(); };
  frame_->setWindowIcon(QIcon(QStringLiteral(":/app/icon.svg")));
}

void MyApp::OpenStartFile(const QString& path) {
  if (FileCommands* files = FileCommands::Of(frame_.get())) files->OpenStartFile(path);
}

MyFrame* MyApp::Start() {
  InitMainWindow();
  platform::KeepFocusAcrossDialogs(frame_.get());
  frame_->Create();
  frame_->show();
  frame_->Client()->setFocus();
  return frame_.get();
}

int RunFvStudio(int argc, char** argv) {
  // Read before QApplication exists: --help and --version need no display.
  const fv::app::CommandLine line = fv::app::ParseCommandLine(argc, argv);
  switch (line.What) {
    case fv::app::CommandLine::Action::Help:
      std::fputs(fv::app::HelpText().c_str(), stdout);
      return 0;
    case fv::app::CommandLine::Action::Version:
      std::fputs(fv::app::VersionText().c_str(), stdout);
      return 0;
    case fv::app::CommandLine::Action::Error:
      std::fprintf(stderr, "%s\n", line.Error.c_str());
      return 64;
    case fv::app::CommandLine::Action::Run:
      break;
  }
  QApplication application(argc, argv);
  std::string error;
  if (!platform::BindTexts(&error)) {
    std::fprintf(stderr,
                 "fvstudio: cannot load the resource library libfvtexts.so: %s\n"
                 "It must lie beside the program or on the library path.\n",
                 error.c_str());
    return 2;
  }
  MyFrame::Options options;
  // Automated runs skip the four-second start-up logo.
  if (qEnvironmentVariableIsSet("FV_SKIP_LOGO")) options.logoMs = 0;
  MyApp app(options);
  app.Start();
  if (!line.File.empty()) app.OpenStartFile(QFile::decodeName(line.File.c_str()));
  return application.exec();
}
