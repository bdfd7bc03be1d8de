// The online commands of the Operation menu over the link procedures: Link/Unlink (308), Read
// (305), Write (306), Ladder Run/Stop (303/304), Ladder Clear (307), Password Set/Clear
// (311/312) and Ladder Quit (309); also the parameter read of Compare Inverter with Default.
// Installed into the client's command table; the session belongs to the application.
#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

#include "link/LinkProcedures.h"
#include "link/LinkSession.h"
#include "parameters/Comparison.h"

class MyFrame;

namespace fv::link::ui {

class GuiLinkUi;

class LinkCommands : public QObject {
  Q_OBJECT
 public:
  LinkCommands(MyFrame* frame, LinkSession& session);
  ~LinkCommands() override;

  static LinkCommands* Of(const MyFrame* frame);
  LinkSession& Session() { return session_; }
  GuiLinkUi& Ui() { return *ui_; }

  void LinkCommand();
  void ReadCommand();
  void WriteCommand();
  void RunStopCommand(bool start);
  void LadderClearCommand();
  void PasswordCommand(bool set);
  void QuitCommand();
  // How Quit stops a running simulator; wired by the composition root.
  void SetSimulatorStop(std::function<void()> stop) { stopSimulator_ = std::move(stop); }
  // How Unlink and Quit end a running monitor (its window, the live views), and the station Run
  // and Stop act on while monitoring; wired by the composition root.
  void SetMonitorSteps(std::function<void()> end, std::function<int()> monitoredStation) {
    endMonitor_ = std::move(end);
    monitoredStation_ = std::move(monitoredStation);
  }
  // A parameter Read of `station` without its dialog, applied to the project as Read does; the
  // values read, or nothing after a failure or a cancel (the project is then as it was).
  std::optional<parameters::StationValues> ReadStationParameters(int station);

 private:
  // A procedure runs with every other command locked out and no stop request pending.
  template <class Procedure>
  auto Locked(Procedure procedure);
  // Dialog 9 when not linked; true when linked.
  bool RequireLink();
  // The read into the project and the page, document and status steps after it.
  ReadReport Read(const ReadRequest& request);
  void ShowLinked();
  void ShowUnlinked();
  void ShowLinkField();
  void ShowVersion();
  void ShowModel();
  void ShowLadderStatus(bool running);
  void ShowEditMode();
  // The summary of a multi-station Link or Write in a message box; nothing when empty.
  void ShowSummary(const std::string& summary);
  MyFrame* frame_;
  LinkSession& session_;
  std::function<void()> stopSimulator_;
  std::function<void()> endMonitor_;
  std::function<int()> monitoredStation_;
  std::unique_ptr<GuiLinkUi> ui_;
};

}  // namespace fv::link::ui
