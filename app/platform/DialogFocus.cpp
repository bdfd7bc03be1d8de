// Remembers the focus when a modal dialog is shown and gives it back when the dialog hides.
#include "app/platform/DialogFocus.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace platform {
namespace {

class FocusWatch : public QObject {
 public:
  explicit FocusWatch(QObject* owner) : QObject(owner) {
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &FocusWatch::FocusMoved);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::MouseButtonPress:
        // The user acts: the keys are where the user wants them now.
        pending_ = nullptr;
        return false;
      case QEvent::Show:
      case QEvent::Hide: break;
      default: return false;
    }
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog || !dialog->isWindow() || !dialog->isModal()) return false;
    if (event->type() == QEvent::Show) {
      pending_ = nullptr;
      // Above the tool windows that float over the frame.
      dialog->raise();
      QWidget* had = QApplication::focusWidget();
      if (!had) had = QApplication::activeWindow();
      // Shown right after another dialog closed, before the window manager gave the keys back:
      // they are due where that one was giving them.
      if (!had) had = returning_;
      if (!had && dialog->parentWidget()) had = dialog->parentWidget()->window();
      if (had && had->window() != dialog) shown_.push_back({dialog, had});
      return false;
    }
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it) {
      if (it->dialog != dialog) continue;
      QPointer<QWidget> had = it->had;
      shown_.erase(std::next(it).base());
      returning_ = had;
      pending_ = had;
      insist_ = kInsist;
      Restore(had, dialog);
      // Once the dialog is unmapped the window manager takes an activation it may have passed
      // over while the dialog still had the keys: ask again when the hide has run its course.
      QMetaObject::invokeMethod(this, [had] { Restore(had, nullptr); }, Qt::QueuedConnection);
      break;
    }
    return false;
  }

  // After a dialog closed, the platform may activate another window (a tool window, the frame
  // under a dialog that had the keys), and a window manager drops the keys on the root window
  // when the dialog (or a progress window shown after it) is unmapped, later still: the keys go
  // back, a few times at most, until the user acts or another dialog comes up.
  void FocusMoved(QWindow* now) {
    if (!pending_ || insist_ <= 0) return;
    const QWidget* top = pending_->isVisible() ? pending_->window() : nullptr;
    if (top && now == top->windowHandle()) return;  // the right place; a later drop still counts
    --insist_;
    Restore(pending_, nullptr);
  }

 private:
  struct Entry {
    QPointer<QDialog> dialog;
    QPointer<QWidget> had;
  };

  static void Restore(QPointer<QWidget> had, const QWidget* closing) {
    // The tool window that had the keys may have closed meanwhile (a simulator stop): its owner
    // takes them back.
    if (had && !had->isVisible() && had->window()->parentWidget()) had = had->window()->parentWidget();
    if (!had || !had->isVisible()) return;
    // Another modal dialog came up meanwhile: it keeps the keys.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != closing && modal != had->window()) return;
    // The command behind the dialog made another child window the active one (Print's Preview):
    // focusing the old one would activate it again, so the keys go to the area.
    for (QWidget* w = had; w; w = w->parentWidget()) {
      auto* child = qobject_cast<QMdiSubWindow*>(w);
      if (!child) continue;
      QMdiArea* area = child->mdiArea();
      if (area && area->activeSubWindow() && area->activeSubWindow() != child) had = area;
      break;
    }
    had->window()->activateWindow();
    if (had->focusPolicy() != Qt::NoFocus) had->setFocus(Qt::OtherFocusReason);
  }

  std::vector<Entry> shown_;
  QPointer<QWidget> returning_;  // where the last dialog that closed gave the keys back
  QPointer<QWidget> pending_;    // where the keys go back while the window system settles
  static constexpr int kInsist = 3;
  int insist_ = 0;
};

}  // namespace

void KeepFocusAcrossDialogs(QObject* owner) {
  static QPointer<QObject> installed;
  if (installed) return;
  installed = new FocusWatch(owner);
}

}  // namespace platform
