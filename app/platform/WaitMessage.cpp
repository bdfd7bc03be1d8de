// The wait message of the long commands.
#include "app/platform/WaitMessage.h"

#include <QApplication>
#include <QWidget>

#include "app/platform/Texts.h"

namespace platform {

QWidget* ShowWaitMessage(QWidget* parent, int flags) {
  QWidget* w = LoadDialog(4, parent);
  if (!w) return nullptr;
  w->setWindowModality((flags & WaitBlockInput) ? Qt::ApplicationModal : Qt::NonModal);
  w->show();
  // One round of events without user input lets the window paint before the long step blocks the
  // event loop.
  if (flags & WaitPaint) QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  return w;
}

// The unique_ptr deletes the dialog when the WaitMessage is destroyed. A missing template leaves
// it null.
WaitMessage::WaitMessage(QWidget* parent, int flags) : dialog_(ShowWaitMessage(parent, flags)) {}

WaitMessage::~WaitMessage() = default;

}  // namespace platform
