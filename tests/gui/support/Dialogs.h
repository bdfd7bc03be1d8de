// Acting on modal dialogs from a GUI test while their exec() runs, and keeping screenshots and
// the shown-message log at hand.
#pragma once

#include <QDialog>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace guisupport {

// Runs `act` on the next modal window as soon as it is up (its exec() keeps running).
void OnModal(std::function<void(QWidget*)> act);
// The same for the next modal window that is a QDialog.
void WhenModal(std::function<void(QDialog*)> act);

// Presses push button `id` of `window` through the button itself (no mouse events, no focus
// change); a missing button fails the test.
void PressButton(QWidget* window, int id);

// Saves a picture as <name>.png under FV_SCREENSHOT_DIR when that is set.
void SaveShot(const QImage& image, const QString& name);
void SaveShot(QWidget* w, const QString& name);

// The texts of the message boxes and dialogs shown since the hooks were last reset.
QStringList ShownTexts();
// Whether something of `kind` with resource number `id` was shown.
bool Logged(int id, const QString& kind = QStringLiteral("message"));

// Rejects every modal dialog that comes up while it lives and counts them: a guard for steps
// that must open none.
class DialogWatch {
 public:
  DialogWatch();
  int Count() const { return count_; }

 private:
  QTimer timer_;
  int count_ = 0;
};

}  // namespace guisupport
