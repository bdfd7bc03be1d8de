/*
 * A modal progress dialog that a procedure running on the window thread drives one step at a time.
 * Begin sets the text and range and shows the dialog, SetText and Step update it, and End hides
 * it. Each update pumps the event loop, so the window repaints and a Cancel click, Esc or close
 * attempt is delivered between requests. Those only set a flag that the procedure polls through
 * CancelRequested. Begin does not clear that flag; ResetCancel does.
 */
#include "link/ui/SPEEDDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/platform/Texts.h"

namespace fv::link::ui {

SPEEDDialog::SPEEDDialog(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint) {
  setObjectName(QStringLiteral("dialog_007"));
  setWindowModality(Qt::ApplicationModal);
  setMinimumWidth(360);
  auto* layout = new QVBoxLayout(this);
  text_ = new QLabel(this);
  text_->setObjectName(platform::ControlName(101));
  bar_ = new QProgressBar(this);
  bar_->setObjectName(platform::ControlName(102));
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setObjectName(platform::ControlName(2));
  connect(cancel_, &QPushButton::clicked, this, &SPEEDDialog::reject);
  layout->addWidget(text_);
  layout->addWidget(bar_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancel_);
  buttons->addStretch();
  layout->addLayout(buttons);
}

void SPEEDDialog::Begin(const QString& text, int count) {
  text_->setText(text);
  // A count of zero or less gives the range 0..1. A 0..0 range would turn the bar into a busy
  // indicator instead of an empty bar.
  bar_->setRange(0, count > 0 ? count : 1);
  bar_->setValue(0);
  show();
  raise();
  Pump();
}

void SPEEDDialog::SetText(const QString& text) {
  text_->setText(text);
  Pump();
}

void SPEEDDialog::Step() {
  // Steps beyond the count leave the bar full instead of pushing the value past the maximum.
  if (bar_->value() < bar_->maximum()) bar_->setValue(bar_->value() + 1);
  Pump();
}

void SPEEDDialog::End() { hide(); }

void SPEEDDialog::reject() {
  // Stays up: the procedure ends the block itself once it has seen the request.
  cancelled_ = true;
  // Once a cancel has been requested the button stays disabled, because Pump re-enables it only
  // while cancelled_ is false.
  cancel_->setEnabled(false);
}

void SPEEDDialog::closeEvent(QCloseEvent* event) {
  // The window is kept open and the close counts as a cancel request, the same as Esc.
  event->ignore();
  reject();
}

// The transfer runs on the window thread: repaint and take the Cancel click between requests.
void SPEEDDialog::Pump() {
  cancel_->setEnabled(!cancelled_);
  // Socket notifier events are held back while pumping.
  QApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
}

}  // namespace fv::link::ui
