// A ladder page on its own (no frame) on a 1280 x 1024 screen layout, driven by keys, clicks and
// queued dialog answers, with helpers to write cells and to act on the next modal dialog.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QScrollBar>
#include <QDialog>
#include <QDir>
#include <QMouseEvent>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

#include "app/KeyCodes.h"
#include "app/Notifications.h"
#include "app/platform/Messages.h"
#include "app/platform/Texts.h"
#include "ladder/ui/LadderPage.h"

namespace ladderharness {

struct Page {
  fv::ProjectData project;
  fv::RunState run;
  std::unique_ptr<LadderPage> page;

  Page() {
    run.ScreenWidth = 1280;
    run.ScreenHeight = 1024;
    run.LadderRowsVisible = (1024 - 168) / 60;
    run.ToolAnchorX1 = (1280 - 475) / 2;
    project.LadderPage = true;
    page = std::make_unique<LadderPage>(DocumentPageContext{project, run, nullptr, nullptr});
    page->resize(1280, 35 + 60 * (run.LadderRowsVisible + 1) + 10);
    page->Notify(fv::app::NotifyNewProject);
    platform::testing::Reset();
  }
  int X() const { return run.ToolAnchorX1; }
  fv::LadderEditor& Ed() { return page->Editor(); }
  fv::LadderProgram& Prog() { return project.Ladder; }

  // Cell bytes of display column `col` of program line `line`.
  uint8_t* At(int line, int col) { return Prog().Line(line) + fv::CellOffsetOfColumn(col); }
  void SetContact(int line, int col, const char* text) {
    At(line, col)[0] = static_cast<uint8_t>(text[0]);
    At(line, col)[1] = static_cast<uint8_t>(text[1]);
    Prog().RebuildJunctions();
  }
  void SetCoil(int line, const char* text, uint8_t type = fv::kOutputTypeBytes[1]) {
    uint8_t* c = At(line, 6);
    c[0] = type;
    c[1] = static_cast<uint8_t>(text[0]);
    c[2] = static_cast<uint8_t>(text[1]);
    Prog().RebuildJunctions();
  }
  void SetLink(int line, int col) {
    Prog().LineFlags(line)[fv::CellOffsetOfColumn(col)] = fv::kVerticalLinkFlag;
    Prog().RebuildJunctions();
  }
  std::string Contact(int line, int col) { return fv::ContactText(At(line, col)); }
  std::string Coil(int line) { return fv::CoilText(At(line, 6)); }
  void Cursor(int line, int col) {
    Ed().TopLine = 0;
    Ed().CursorRow = 0;
    Ed().ShowLine(line);
    Ed().CursorColumn = col;
  }

  void Key(int vk) {
    run.LastKeyCode = vk;
    page->KeyDown(vk);
  }
  void KeyUp(int vk) {
    run.LastKeyCode = vk;
    page->KeyUp(vk);
  }
  QPoint CellCenter(int col, int row) const { return QPoint(X() + 40 + 60 * col + 30, 35 + 60 * row + 30); }
  void Move(QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, page->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(page.get(), &move);
  }
  void Click(int col, int row, Qt::MouseButton button = Qt::LeftButton) {
    const QPoint at = CellCenter(col, row);
    Move(at);
    QTest::mousePress(page.get(), button, Qt::NoModifier, at);
    QTest::mouseRelease(page.get(), button, Qt::NoModifier, at);
  }
  void DoubleClick(int col, int row) {
    const QPoint at = CellCenter(col, row);
    Move(at);
    QTest::mousePress(page.get(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(page.get(), Qt::LeftButton, Qt::NoModifier, at);
  }
  QImage Grab() { return page->grab().toImage(); }
};

// Runs `act` on the next modal dialog as soon as it is up (the dialog's exec() keeps running).
inline void WhenModal(std::function<void(QDialog*)> act) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    act(dialog);
  });
  timer->start();
}

template <class T = QWidget>
T* Ctl(QDialog* d, int id) {
  return platform::Control<T>(d, id);
}

inline void Click(QDialog* d, int id) { QTest::mouseClick(Ctl<QAbstractButton>(d, id), Qt::LeftButton); }

inline void SaveShot(const QImage& image, const QString& name) {
  const QString dir = qEnvironmentVariable("FV_SCREENSHOT_DIR");
  if (dir.isEmpty()) return;
  QDir().mkpath(dir);
  image.save(dir + "/" + name + ".png");
}

inline void SaveShot(QWidget* w, const QString& name) { SaveShot(w->grab().toImage(), name); }

inline QStringList ShownTexts() {
  QStringList out;
  for (const auto& s : platform::testing::ShownLog()) out << s.text;
  return out;
}

}  // namespace ladderharness

namespace ladderharness {

// Rejects every modal dialog that comes up while it lives and counts them: a guard for steps
// that must open none.
class DialogWatch {
 public:
  DialogWatch() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        ++count_;
        d->reject();
      }
    });
    timer_.start();
  }
  int Count() const { return count_; }

 private:
  QTimer timer_;
  int count_ = 0;
};

}  // namespace ladderharness
