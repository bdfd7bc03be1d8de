// The Inverter Status tool window (dialog 46): run/stop, direction, the drive's measured values
// and its fault text, refreshed on every tick from what the simulator or the monitor stored.
#pragma once

#include "simulator/ElementImage.h"
#include "simulator/ui/DriveStatusView.h"

#include <QObject>
#include <QString>

class QDialog;
class QLabel;

class INVStatusList : public QObject {
  Q_OBJECT
 public:
  // Builds the window from dialog 46 as a child of parent; nullptr when the template is missing.
  // openFlag is cleared when the user closes the window.
  static INVStatusList* Create(QWidget* parent, const fv::DriveStatusBits& status,
                               const fv::DriveValues& values, bool& openFlag);

  QDialog* Window() const { return window_; }
  void Refresh();
  // The text a value control shows (control ids 101, 104, 105, 109, 112, 115, 118, 121, 124, 129).
  QString ShownText(int controlId) const;

  // "%c%c%c.%c%c" and "%c%c%c.%c" of the value (monitor/ValueTexts.h).
  static QString Hundredths(long long value);
  static QString Tenths(long long value);

 private:
  INVStatusList(QDialog* window, const fv::DriveStatusBits& status, const fv::DriveValues& values,
                bool& openFlag);

  QDialog* window_;
  const fv::DriveStatusBits& status_;
  const fv::DriveValues& values_;
};
