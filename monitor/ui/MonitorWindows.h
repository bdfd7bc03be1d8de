// The two monitor windows as the monitor command sees them: the single-station monitor (dialog
// 43) and the all-station monitor (dialog 51). They never talk to the port: they show what the
// poll stored in MonitorState and turn button presses into pending requests plus a client
// request, which the client runs between two poll steps.
#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class QDialog;
class QWidget;

namespace fv {
struct ProjectData;
struct RunState;
}  // namespace fv
namespace fv::monitor {
struct MonitorState;
}

namespace fv::monitor::ui {

// What a monitor window reads and how it reaches the client.
struct MonitorWindowContext {
  MonitorState& state;
  RunState& run;  // the monitor error flag: buttons do nothing while it is set
  const ProjectData& project;  // station titles for the captions
  std::function<void(int code)> post;  // posts a client request (app/Notifications.h)
};

// A monitor window lives as long as its dialog; a QPointer to it tells whether it is open.
class MonitorWindow : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  virtual QDialog* Window() const = 0;
  // Every shown value from the tables (after set-up, scrolling, a start).
  virtual void RefreshMonitor() = 0;
  // After each read of `station` by the poll step.
  virtual void RefreshStation(int station) = 0;
  // Abort in all-station mode: the station leaves the poll and its pane goes blank (single: no-op).
  virtual void DropStation(int station) = 0;
  // Closed by the program (Unlink, Quit, Abort): no client request 11 is posted.
  virtual void CloseQuietly() = 0;
};

// Opened modeless, shown, as children of `parent`; the user's EXIT or close posts client
// request 11 (ClientRequestMonitorEnd) and the window goes.
MonitorWindow* OpenSingleStationMonitor(const MonitorWindowContext& context, int station, QPoint at,
                                        QWidget* parent);
MonitorWindow* OpenAllStationMonitor(const MonitorWindowContext& context, int firstPage, QWidget* parent);

}  // namespace fv::monitor::ui
