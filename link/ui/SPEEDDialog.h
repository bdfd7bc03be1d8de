// The progress dialog of a transfer: text line 101 and bar 102, one block at a time. Modal to the
// application while it shows, so no other command starts; Cancel (or Esc) asks the running
// procedure to stop between two requests.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;

namespace fv::link::ui {

class SPEEDDialog : public QDialog {
  Q_OBJECT
 public:
  explicit SPEEDDialog(QWidget* parent);

  void Begin(const QString& text, int count);
  void SetText(const QString& text);
  void Step();
  void End();
  bool CancelRequested() const { return cancelled_; }
  void ResetCancel() { cancelled_ = false; }

 protected:
  void reject() override;  // Esc and the Cancel button
  void closeEvent(QCloseEvent* event) override;

 private:
  void Pump();
  QLabel* text_;
  QProgressBar* bar_;
  QPushButton* cancel_;
  bool cancelled_ = false;
};

}  // namespace fv::link::ui
