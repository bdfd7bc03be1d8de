// The simulator's tool windows under a window manager: minimising one (its title bar's button,
// which a window manager may offer whatever the window asks for) leaves the program on the
// screen; the frame's own minimise still takes the tools along and brings them back; the tools'
// titles are not cut in their title bars; all four tools lie whole on the screen, side by side.
#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QWindow>
#include <QtTest>

#include "app/CommandIds.h"
#include "app/ui/MyApp.h"
#include "app/ui/MyEditClient.h"
#include "ladder/ui/LadderPage.h"
#include "project/ui/MyEditChild.h"
#include "simulator/ui/INVStatusList.h"
#include "simulator/ui/SimInDialog.h"
#include "simulator/ui/SimulatorController.h"
#include "support/AppFixture.h"

namespace {

constexpr int kSettleMs = 3000;

// The width openbox's title bar (its Clearlooks theme: "sans" bold 8 points, the window icon on
// the left, three buttons on the right, the title centred) needs to show `title` whole, in the
// screen's pixels.
int OpenboxTitleNeeds(const QString& title) {
  QFont font(QStringLiteral("Sans"));
  font.setPointSizeF(8);
  font.setBold(true);
  // The window manager does not scale: its 8 points are the program's 8 points at scale 1.
  return int(QFontMetricsF(font).horizontalAdvance(title) + 0.5) + 110;
}

}  // namespace

class FrameToolsJourney : public QObject, guisupport::AppFixture {
  Q_OBJECT

  SimulatorController* simulator() const { return SimulatorController::Of(client_); }

  void Menu(Qt::Key menu, Qt::Key item) {
    // The window manager may let a request to activate pass by while it is busy: ask again.
    for (int i = 0; i < 50 && QApplication::activeWindow() != frame_; ++i) {
      frame_->activateWindow();
      QTest::qWait(100);
    }
    QVERIFY(QApplication::activeWindow() == frame_);
    QTest::keyClick(frame_, menu, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), item);
  }

 private Q_SLOTS:
  void initTestCase() {
    guisupport::BindTexts();
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs a window manager");
  }

  void init() {
    StartApp();
    project().LadderPage = true;
    QVERIFY(OpenAsFile(QStringLiteral("tools.plc")));
    QVERIFY(QTest::qWaitForWindowExposed(frame_));
    // Operation > Ladder Simulator opens the tool windows.
    Menu(Qt::Key_O, Qt::Key_S);
    QTRY_VERIFY(run().SimulationActive);
    QVERIFY(simulator()->InputTool());
    QVERIFY(QTest::qWaitForWindowExposed(simulator()->InputTool()->Window()));
  }

  void cleanup() { app_.reset(); }

  void minimisingAToolLeavesTheProgramOnTheScreen() {
    QDialog* tool = simulator()->InputTool()->Window();
    // As a press on the tool's title bar does, the tool gets the focus; then its minimise button
    // asks the window manager to minimise it.
    tool->activateWindow();
    QTRY_VERIFY(tool->isActiveWindow());
    tool->windowHandle()->showMinimized();
    QTest::qWait(kSettleMs / 2);
    QTRY_VERIFY2_WITH_TIMEOUT(!frame_->isMinimized() && frame_->isVisible(), "the frame stays on the screen", kSettleMs);
    QTRY_VERIFY_WITH_TIMEOUT(!tool->isMinimized() && tool->isVisible(), kSettleMs);
    QVERIFY(run().SimulationActive);
    QVERIFY(run().InputToolOpen);
    // The keys are the ladder page's again.
    QTRY_VERIFY(frame_->isActiveWindow());
  }

  void theFramesOwnMinimiseStillWorks() {
    QDialog* tool = simulator()->InputTool()->Window();
    frame_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame_));
    frame_->showMinimized();
    QTRY_VERIFY_WITH_TIMEOUT(frame_->isMinimized(), kSettleMs);
    QTest::qWait(500);
    QVERIFY2(frame_->isMinimized(), "it stays minimised");
    QVERIFY(!tool->isVisible() || tool->isMinimized());
    frame_->showNormal();
    QTRY_VERIFY_WITH_TIMEOUT(!frame_->isMinimized() && frame_->isVisible(), kSettleMs);
    QTRY_VERIFY_WITH_TIMEOUT(tool->isVisible() && !tool->isMinimized(), kSettleMs);
  }

  void toolTitlesAreWhole() {
    const qreal ratio = frame_->screen()->devicePixelRatio();
    for (QDialog* tool : {static_cast<QDialog*>(simulator()->StatusTool()->Window()),
                          static_cast<QDialog*>(simulator()->InputTool()->Window())}) {
      QVERIFY(QTest::qWaitForWindowExposed(tool));
      const int width = int(tool->frameGeometry().width() * ratio);
      QVERIFY2(width >= OpenboxTitleNeeds(tool->windowTitle()),
               qPrintable(QStringLiteral("\"%1\": %2 pixels, the title bar needs %3")
                              .arg(tool->windowTitle())
                              .arg(width)
                              .arg(OpenboxTitleNeeds(tool->windowTitle()))));
    }
  }

  // Wherever the screen's size and scale put them, the four tools lie whole inside the screen's
  // available area, their title bars and borders included, and none covers another.
  void allFourToolsLieWholeOnTheScreenSideBySide() {
    if (!run().AnalogToolOpen) QVERIFY(client_->Execute(fv::app::CmAnalogTool));
    if (!run().EncoderToolOpen) QVERIFY(client_->Execute(fv::app::CmEncoderTool));
    QVERIFY(simulator()->StatusTool() && simulator()->AnalogTool() && simulator()->EncoderTool());
    const std::vector<QDialog*> tools{simulator()->InputTool()->Window(), simulator()->StatusTool()->Window(),
                                      simulator()->AnalogTool()->Window(), simulator()->EncoderTool()->Window()};
    for (QDialog* tool : tools) {
      QVERIFY(QTest::qWaitForWindowExposed(tool));
      // Placed in earnest once the window manager has framed it.
      QTRY_VERIFY(tool->frameGeometry().size() != tool->size());
    }
    const QRect area = frame_->screen()->availableGeometry();
    // What is wrong with the tools' places, empty when nothing is; the window manager carries out
    // the moves of tools placed again once their frames were known a little later.
    auto misplaced = [&]() -> QString {
      for (std::size_t i = 0; i < tools.size(); ++i) {
        const QRect at = tools[i]->frameGeometry();
        if (!area.contains(at))
          return QStringLiteral("\"%1\" at %2,%3 %4x%5 leaves the screen's area %6x%7")
              .arg(tools[i]->windowTitle())
              .arg(at.x())
              .arg(at.y())
              .arg(at.width())
              .arg(at.height())
              .arg(area.width())
              .arg(area.height());
        for (std::size_t j = i + 1; j < tools.size(); ++j)
          if (const QRect other = tools[j]->frameGeometry(); at.intersects(other))
            return QStringLiteral("\"%1\" (%2,%3 %4x%5) covers \"%6\" (%7,%8 %9x%10)")
                .arg(tools[i]->windowTitle())
                .arg(at.x())
                .arg(at.y())
                .arg(at.width())
                .arg(at.height())
                .arg(tools[j]->windowTitle())
                .arg(other.x())
                .arg(other.y())
                .arg(other.width())
                .arg(other.height());
      }
      return {};
    };
    QTRY_COMPARE_WITH_TIMEOUT(misplaced(), QString(), kSettleMs);
  }
};

QTEST_MAIN(FrameToolsJourney)
#include "frame_tools.moc"
