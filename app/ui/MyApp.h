// The application object: owns the project record, the run-time state and the main frame, and
// builds the frame with its toolbars.
#pragma once

#include "app/ui/MyFrame.h"

#include <memory>

namespace fv::link {
class LinkSession;
}
namespace fv::monitor {
struct MonitorState;
}

class MyApp {
 public:
  explicit MyApp(MyFrame::Options options = {});
  ~MyApp();
  MyApp(const MyApp&) = delete;
  MyApp& operator=(const MyApp&) = delete;

  // Builds the frame and its toolbars (not yet set up or shown).
  void InitMainWindow();
  // InitMainWindow, the set-up of client and frame (logo included), then shows the frame.
  MyFrame* Start();
  // A project named on the command line, opened as File > Open does once the frame is up.
  void OpenStartFile(const QString& path);

  MyFrame* Frame() const { return frame_.get(); }
  fv::ProjectData& Project() { return *project_; }
  fv::RunState& Run() { return *run_; }
  fv::LiveState& Live() { return *live_; }
  fv::link::LinkSession& Link() { return *link_; }
  fv::monitor::MonitorState& Monitor() { return *monitor_; }

 private:
  MyFrame::Options options_;
  std::unique_ptr<fv::ProjectData> project_;
  std::unique_ptr<fv::RunState> run_;
  std::unique_ptr<fv::LiveState> live_;  // simulator and live I/O, beside the records
  std::unique_ptr<fv::link::LinkSession> link_;  // the serial line and what the last link found
  std::unique_ptr<fv::monitor::MonitorState> monitor_;  // the monitors' tables, filled by the poll
  std::unique_ptr<MyFrame> frame_;
};

// The program: answers --help and --version (or refuses an unknown option, exit code 64) before
// any display is needed, binds the resource library before any window exists (on failure: a
// message on stderr and exit code 2), builds the frame, opens the file named on the command line
// and runs the event loop.
int RunFvStudio(int argc, char** argv);
