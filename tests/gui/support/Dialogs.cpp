// Modal-dialog helpers shared by the GUI tests.
#include "support/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QtTest>

#include "app/platform/Messages.h"
#include "app/platform/Texts.h"

namespace guisupport {
namespace {

// Polls for the active modal window; `act` says whether it took the window.
void Watch(std::function<bool(QWidget*)> act) {
  // The timer has no parent and polls every 5 ms until `act` takes a window; only then does it
  // delete itself.
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    QWidget* w = QApplication::activeModalWidget();
    // A modal widget that is not yet shown is passed over, so `act` runs only once the dialog is
    // on screen.
    if (!w || !w->isVisible()) return;
    // Returning false keeps the poll going, as WhenModal does when the modal window is not a
    // QDialog.
    if (!act(w)) return;
    timer->stop();
    timer->deleteLater();
  });
  timer->start();
}

}  // namespace

void OnModal(std::function<void(QWidget*)> act) {
  Watch([act](QWidget* w) {
    act(w);
    return true;
  });
}

void WhenModal(std::function<void(QDialog*)> act) {
  Watch([act](QWidget* w) {
    auto* dialog = qobject_cast<QDialog*>(w);
    if (!dialog) return false;
    act(dialog);
    return true;
  });
}

void PressButton(QWidget* window, int id) {
  auto* button = platform::Control<QAbstractButton>(window, id);
  // The failure message is the missing id as a number; QVERIFY2 returns before the click.
  QVERIFY2(button, qPrintable(QString::number(id)));
  button->click();
}

void SaveShot(const QImage& image, const QString& name) {
  const QString dir = qEnvironmentVariable("FV_SCREENSHOT_DIR");
  // With the variable unset, nothing is written.
  if (dir.isEmpty()) return;
  // Creates the folder and any missing parents.
  QDir().mkpath(dir);
  image.save(dir + "/" + name + ".png");
}

void SaveShot(QWidget* w, const QString& name) { SaveShot(w->grab().toImage(), name); }

QStringList ShownTexts() {
  QStringList out;
  for (const auto& s : platform::testing::ShownLog()) out << s.text;
  return out;
}

bool Logged(int id, const QString& kind) {
  for (const auto& s : platform::testing::ShownLog())
    if (s.kind == kind && s.id == id) return true;
  return false;
}

DialogWatch::DialogWatch() {
  timer_.setInterval(5);
  // The timer is a member, so polling stops when the watch is destroyed.
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      // Counts each rejection made; a dialog that is rejected is counted once per tick in which it
      // is the active modal widget.
      ++count_;
      d->reject();
    }
  });
  timer_.start();
}

}  // namespace guisupport
