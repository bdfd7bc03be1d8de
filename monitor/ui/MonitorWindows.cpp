// The monitor windows the monitor command opens: dialogs 43 and 51, modeless and shown.
#include "monitor/ui/MonitorWindows.h"

#include "monitor/ui/MonitorDialogs.h"

namespace fv::monitor::ui {

MonitorWindow* OpenSingleStationMonitor(const MonitorWindowContext& context, int station, QPoint at, QWidget* parent) {
  auto* w = new MonitorINVDialog(context, station, at, parent);
  w->Window()->show();
  return w;
}

MonitorWindow* OpenAllStationMonitor(const MonitorWindowContext& context, int firstPage, QWidget* parent) {
  auto* w = new MonitorMINVDialog(context, firstPage, parent);
  w->Window()->show();
  return w;
}

}  // namespace fv::monitor::ui
