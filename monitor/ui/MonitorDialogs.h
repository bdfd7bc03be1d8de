// The single-station monitor (dialog 43, MonitorINVDialog) and the all-station monitor (dialog 51,
// MonitorMINVDialog). Each is a child of its window and goes with it; the monitor command holds
// them through MonitorWindows.h only.
#pragma once

#include <QPointer>

#include <array>

#include "app/platform/LoadedDialog.h"
#include "monitor/MonitorState.h"
#include "monitor/ui/MonitorWindows.h"

class QEvent;

namespace fv::monitor::ui {

class StationControls;

// What both monitors share: the user closes them with EXIT, Esc or the close box (client request
// 11 follows), never while the monitor's communication error is handled; the program closes them
// quietly.
class MonitorDialog : public MonitorWindow, public platform::LoadedDialog {
 public:
  MonitorDialog(int templateId, const MonitorWindowContext& context, QWidget* parent);
  QDialog* Window() const override { return dialog_; }
  void CloseQuietly() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The user's close, refused while the error is up.
  void Close();
  bool Refused() const;

  MonitorWindowContext context_;
  bool quiet_ = false;
};

class MonitorINVDialog : public MonitorDialog {
 public:
  // Shown at `at` (screen coordinates) for `station`.
  MonitorINVDialog(const MonitorWindowContext& context, int station, QPoint at, QWidget* parent);
  void RefreshMonitor() override;
  void RefreshStation(int station) override;
  void DropStation(int) override {}

 private:
  int station_;
  StationControls* controls_ = nullptr;
};

class MonitorMINVDialog : public MonitorDialog {
 public:
  MonitorMINVDialog(const MonitorWindowContext& context, int firstPage, QWidget* parent);
  void RefreshMonitor() override;
  void RefreshStation(int station) override;
  void DropStation(int station) override;

 private:
  // Pane k (1..5) for the station the page gives it: caption, list and values when the station
  // is polled, else blank and disabled but for "Link".
  void SetUpPane(int pane);
  void OnScroll(int position);
  void OnLink(int pane);
  void OnUnlink(int pane);
  // Fits the dialog on the screen: the panes scroll when it is narrower than five of them.
  void FitScreen();

  std::array<StationControls*, kStationsPerPage + 1> panes_{};  // index = pane
  std::array<bool, kStationsPerPage + 1> paneLinked_{};         // what the pane was set up as
};

}  // namespace fv::monitor::ui
