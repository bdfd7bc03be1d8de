// The ladder simulator in the program: owns the one LadderSimulator of the process, runs
// Operation > Ladder Simulator (start, stop, auto-stop), runs the scan on the document's tick and
// creates, refreshes and destroys the four tool windows on the document's notifications.
#pragma once

#include "project/ProjectData.h"
#include "project/RunState.h"
#include "simulator/LadderSimulator.h"
#include "simulator/LiveState.h"
#include "simulator/ToolWindows.h"
#include "simulator/ui/DriveStatusView.h"
#include "simulator/ui/INVStatusList.h"
#include "simulator/ui/SimAnaInDialog.h"
#include "simulator/ui/SimEncInDialog.h"
#include "simulator/ui/SimInDialog.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>

#include <array>
#include <optional>

#include <string>

class MyEditClient;
class QWidget;

class SimulatorController : public QObject {
  Q_OBJECT
 public:
  // Becomes a child of the client, installs the handler of command 302 and receives the document
  // notifications; works on the live state the client was given at the composition root.
  explicit SimulatorController(MyEditClient* client);
  ~SimulatorController() override;

  // The controller of a client (nullptr before one was made), for tests; the program wires it at
  // the composition root and hands it notifications through the client's document receivers.
  static SimulatorController* Of(const QObject* client);

  // Live states, block values, quantities and clock, read by the ladder page and coil dialog.
  const fv::LadderSimulator& Simulator() const { return sim_; }
  fv::LadderSimulator& Simulator() { return sim_; }
  // Shared with the online monitor: the drive values the Inverter Status window shows, and the
  // Input Status Tool's per-input flags and changed-by-hand marks.
  fv::DriveValues& DriveValues() { return driveValues_; }
  fv::InputToolLink& InputLink() { return inputLink_; }

  // Command 302.
  void StartSimulator();
  void StopSimulator();
  // For New, Open, the recent files and the comparisons, before they replace the document:
  // "Simulator I/O Will Auto Stop..." and an orderly stop; nothing unless the simulator runs.
  void AutoStopSimulator();
  // The double-use rule for saving and writing as well: true when the program passes; otherwise
  // the "Double Used !!" message was shown.
  bool PassesDoubleUseCheck();

  // The client offers it every document notification (a document receiver); it takes its share of
  // NotifyTimerTick (the scan, before the page repaints), the second and minute ticks,
  // NotifySimulatorStart, NotifyFileLoaded/NotifyNewProject and the show/hide codes 56..64.
  // Returns true when the code was one of those.
  bool DocumentNotify(int code);

  // The open tool windows (nullptr when closed).
  SimInDialog* InputTool() const { return inputTool_; }
  SimAnaInDialog* AnalogTool() const { return analogTool_; }
  SimEncInDialog* EncoderTool() const { return encoderTool_; }
  INVStatusList* StatusTool() const { return statusTool_; }

 private:
  void Tick();
  void ShowDoubleUse(const std::string& list);
  void SetLadderStatus(int textId);
  void ClearSharedState();
  QWidget* DocumentWidget() const;
  // A new tool, fixed at its template's size, goes where the layout anchors say, moved inside
  // the screen and clear of the other tools, or where the user last put it; showing an open one
  // leaves it where it is.
  void Place(QDialog* tool, fv::ToolKind kind);
  // The title bar and borders a tool has or will have: its own once framed, else those a tool
  // was seen framed with, else the program window's.
  QSize ToolDecorations(const QDialog* tool) const;
  // Notes a tool's real frame once the window manager has put it on.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void Present(QWidget* tool);
  QDialog* OpenWindow(fv::ToolKind kind) const;
  // Notes where the user left a tool before it goes.
  void Remember(QDialog* tool, fv::ToolKind kind);
  template <class Tool>
  void CloseTool(QPointer<Tool>& tool, bool& openFlag, fv::ToolKind kind);
  void ShowInputTool();
  void ShowAnalogTool();
  void ShowEncoderTool();
  void ShowStatusTool();

  MyEditClient* client_;
  fv::ProjectData& project_;
  fv::RunState& run_;
  fv::LiveState& live_;
  fv::LadderSimulator& sim_;
  fv::DriveValues& driveValues_;
  fv::InputToolLink& inputLink_;
  QPointer<SimInDialog> inputTool_;
  QPointer<SimAnaInDialog> analogTool_;
  QPointer<SimEncInDialog> encoderTool_;
  QPointer<INVStatusList> statusTool_;
  // Per tool kind: where it was put, where the user moved it, its last outer size.
  struct Placement {
    QPoint placedAt;
    std::optional<QPoint> userAt;
    QSize outerSize;
  };
  std::array<Placement, 4> placements_{};
  // A framed tool's title bar and borders, for the tools opened after it.
  std::optional<QSize> toolDecorations_;
};
