// A ladder page on its own (no frame) on a 1280 x 1024 screen layout, driven by keys, clicks and
// queued dialog answers, with helpers to write cells and to click dialog buttons with the mouse.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QScrollBar>
#include <QDialog>
#include <QMouseEvent>
#include <QtTest>

#include <memory>

#include "app/CommandIds.h"
#include "app/KeyCodes.h"
#include "app/Notifications.h"
#include "app/platform/Messages.h"
#include "app/platform/Texts.h"
#include "ladder/ui/LadderPage.h"
#include "support/Dialogs.h"

namespace ladderharness {

// project and run are declared before page, so they are built before the LadderPage that is given
// them and destroyed after it.
struct Page {
  fv::ProjectData project;
  fv::RunState run;
  std::unique_ptr<LadderPage> page;

  // Here the rows visible are (1024 - 168) / 60 = 14 and the tool anchor is (1280 - 475) / 2 =
  // 402. The page is made 35 + 60 * 15 + 10 = 945 pixels high, one row more than is visible.
  Page() {
    run.ScreenWidth = 1280;
    run.ScreenHeight = 1024;
    run.LadderRowsVisible = (1024 - 168) / 60;
    run.ToolAnchorX1 = (1280 - 475) / 2;
    project.LadderPage = true;
    page = std::make_unique<LadderPage>(DocumentPageContext{project, run, nullptr, nullptr});
    page->resize(1280, 35 + 60 * (run.LadderRowsVisible + 1) + 10);
    page->Notify(fv::app::NotifyNewProject);
    // Clears anything that construction or NotifyNewProject logged, beeped or queued, so each test
    // counts only its own events.
    platform::testing::Reset();
  }
  int X() const { return run.ToolAnchorX1; }
  fv::LadderEditor& Ed() { return page->Editor(); }
  fv::LadderProgram& Prog() { return project.Ladder; }

  // Cell bytes of display column `col` of program line `line`.
  uint8_t* At(int line, int col) { return Prog().Line(line) + fv::CellOffsetOfColumn(col); }
  // Copies exactly two characters, so text must hold at least two. Each setter writes cells
  // directly and ends with RebuildJunctions.
  void SetContact(int line, int col, const char* text) {
    At(line, col)[0] = static_cast<uint8_t>(text[0]);
    At(line, col)[1] = static_cast<uint8_t>(text[1]);
    Prog().RebuildJunctions();
  }
  // A coil cell in column 6 is a type byte followed by two characters. The default type is
  // kOutputTypeBytes[1].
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
  // Resets TopLine and CursorRow before ShowLine, so the resulting scroll depends only on `line`,
  // not on earlier moves.
  void Cursor(int line, int col) {
    Ed().TopLine = 0;
    Ed().CursorRow = 0;
    Ed().ShowLine(line);
    Ed().CursorColumn = col;
  }

  // Sets run.LastKeyCode before delivering the key, so the run state holds the key during its
  // handling.
  void Key(int vk) {
    run.LastKeyCode = vk;
    page->KeyDown(vk);
  }
  void KeyUp(int vk) {
    run.LastKeyCode = vk;
    page->KeyUp(vk);
  }
  // The grid starts 40 pixels right of the tool anchor and 35 below the top, in 60-pixel cells.
  // Cell (2, 2) is centred at (402 + 40 + 120 + 30, 35 + 120 + 30) = (592, 185).
  QPoint CellCenter(int col, int row) const { return QPoint(X() + 40 + 60 * col + 30, 35 + 60 * row + 30); }
  // A plain move with no button, as hover does; the tests read the pointer shape and OverGrid
  // after it.
  void Move(QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, page->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(page.get(), &move);
  }
  // Moves to the cell before pressing, so any hover state is already set for the press.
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

using guisupport::DialogWatch;
using guisupport::SaveShot;
using guisupport::ShownTexts;
using guisupport::WhenModal;

template <class T = QWidget>
T* Ctl(QDialog* d, int id) {
  return platform::Control<T>(d, id);
}

// Presses the button with the mouse rather than calling click(), so the click goes through the
// widget's own event handling.
inline void Click(QDialog* d, int id) { QTest::mouseClick(Ctl<QAbstractButton>(d, id), Qt::LeftButton); }

}  // namespace ladderharness
