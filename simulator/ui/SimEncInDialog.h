// The Simulation Encoder Tool (dialog 47): steps the encoder tool value digit by digit and
// injects it as pulses into the encoder comparators with "Set".
#pragma once

#include "app/platform/LoadedDialog.h"

#include <QObject>
#include <QString>

#include <functional>

class QDialog;

// The object is a child of its window and goes with it.
class SimEncInDialog : public QObject, public platform::LoadedDialog {
  Q_OBJECT
 public:
  // Builds the window from dialog 47 as a child of parent; nullptr when the template is missing.
  // value is the document's encoder tool value (it outlives the window); inject runs "Set".
  // openFlag is cleared when the user closes the window.
  static SimEncInDialog* Create(QWidget* parent, int& value, std::function<void()> inject,
                                bool& openFlag);

  QDialog* Window() const { return dialog_; }
  int Cursor() const { return cursor_; }
  QString ValueText() const;
  QString CaretText() const;

 private:
  SimEncInDialog(QWidget* parent, int& value, std::function<void()> inject, bool& openFlag);
  void NextDigit();
  void Minus();
  void Plus();
  void ShowValue();
  void ShowCaret();

  int& value_;
  std::function<void()> inject_;
  int cursor_ = 4;
};
