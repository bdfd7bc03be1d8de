// The all-station monitor as the user meets it, under a window manager and against fvdrive with
// stations 1-3: linked through the Link dialog, opened through Operation > Monitor, it fits the
// screen (run at several sizes and at twice the scale by tests/CMakeLists.txt) with one vertical
// scroll bar and its buttons in view; a station unlinked and linked again is not polled meanwhile
// and shows nothing until the drive has answered it again; the monitor writes nothing to a drive.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include "app/platform/Texts.h"
#include "app/ui/MyApp.h"
#include "app/ui/MyEditClient.h"
#include "support/AppFixture.h"
#include "support/Dialogs.h"
#include "support/Journey.h"

namespace {

// Dialog 51: pane 2's "Link" and "Unlink", its bus voltage and output frequency fields, its
// RUN/STOP text; pane 1's "Link" and "Unlink".
constexpr int kPane2Link = 355, kPane2Unlink = 352, kPane2Bus = 169, kPane2Output = 154, kPane2RunStop = 148;
constexpr int kPane1Link = 353, kPane1Unlink = 354;

QRect GlobalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

QString Describe(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString TextOf(QWidget* window, int id) {
  QWidget* w = platform::Control<QWidget>(window, id);
  if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
  return QStringLiteral("<no control %1>").arg(id);
}

// Closes a modal window that a failed check left up, so the command under test returns.
struct CloseWhenDone {
  QWidget* window;
  ~CloseWhenDone() {
    if (window && window->isVisible()) window->close();
  }
};

// Whether the whole of `w` can be seen: nothing of it cut by the windows around it.
bool WhollyInView(const QWidget* w) { return w->isVisible() && w->visibleRegion().boundingRect() == w->rect(); }

}  // namespace

class FrameMonitorJourney : public QObject, guisupport::AppFixture {
  Q_OBJECT

  std::unique_ptr<journey::Drive> drive_;
  QWidget* monitor_ = nullptr;

  // A menu command as the keyboard gives it: Alt and the menu's letter, then the item's letter,
  // once the program is idle (no progress window of a link step up) and the frame has the keys.
  void Menu(Qt::Key menu, Qt::Key item) {
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == nullptr, 20000);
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

  static void Click(QWidget* window, int id) {
    auto* button = platform::Control<QAbstractButton>(window, id);
    QVERIFY2(button, qPrintable(QString::number(id)));
    QVERIFY2(button->isEnabled(), qPrintable(QStringLiteral("button %1 enabled").arg(id)));
    QTest::mouseClick(button, Qt::LeftButton);
  }

  static void Retype(QLineEdit* edit, const QString& text) {
    QVERIFY(edit);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
  }

 private Q_SLOTS:
  void initTestCase() { guisupport::BindTexts(); }

  void init() {
    drive_ = std::make_unique<journey::Drive>(std::vector<std::string>{"--stations", "1-3", "--model", "1205"});
    QVERIFY(drive_->Started());
    NewStartFolder();
    const QString path = Path(QStringLiteral("conveyor.plc"));
    QVERIFY(QFile::copy(QStringLiteral(FV_SOURCE_DIR "/examples/conveyor.plc"), path));
    StartApp();
    app_->OpenStartFile(path);
    QVERIFY(QTest::qWaitForWindowExposed(frame_));

    // Operation > Link, stations 1-3.
    guisupport::WhenModal([this](QDialog* d) {
      const CloseWhenDone guard{d};
      Retype(platform::Control<QLineEdit>(d, 110), QStringLiteral("1-3"));
      Click(d, 1);
    });
    Menu(Qt::Key_O, Qt::Key_L);
    QTRY_VERIFY(run().StationLinked);

    // Operation > Monitor, All Stations 1-5.
    guisupport::WhenModal([this](QDialog* d) {
      const CloseWhenDone guard{d};
      Click(d, 106);
      Retype(platform::Control<QLineEdit>(d, 109), QStringLiteral("1-5"));
      Click(d, 1);
    });
    Menu(Qt::Key_O, Qt::Key_M);
    QTRY_VERIFY_WITH_TIMEOUT(monitor_ = [] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("dialog_051") && w->isVisible()) return w;
      return static_cast<QWidget*>(nullptr);
    }(), 20000);
    QVERIFY(QTest::qWaitForWindowExposed(monitor_));
    // The first polls fill the three linked panes (fvdrive's bus voltage is 310 V).
    QTRY_COMPARE_WITH_TIMEOUT(TextOf(monitor_, kPane2Bus), QStringLiteral("310"), 5000);
  }

  void cleanup() {
    monitor_ = nullptr;
    app_.reset();
    drive_.reset();
  }

  // Dialog 51 on the screen with its decorations, the panes scrolling at most sideways (the
  // page scroll bar the only vertical one) and the buttons at the panes' foot in view.
  void allStationMonitorFitsTheScreen() {
    const QRect area = monitor_->screen()->availableGeometry();
    QTRY_VERIFY2(area.contains(monitor_->frameGeometry()),
                 qPrintable(QStringLiteral("monitor %1 in %2").arg(Describe(monitor_->frameGeometry()), Describe(area))));
    auto* panes = monitor_->findChild<QScrollArea*>();
    QVERIFY(panes);
    QVERIFY2(!panes->verticalScrollBar()->isVisible(), "no vertical scroll bar beside the page scroll bar");
    for (int id : {kPane1Link, kPane1Unlink}) {
      auto* button = platform::Control<QPushButton>(monitor_, id);
      QVERIFY(button);
      QVERIFY2(WhollyInView(button), qPrintable(QStringLiteral("button %1 at %2, shown %3")
                                                     .arg(id)
                                                     .arg(Describe(GlobalRect(button)),
                                                          Describe(button->visibleRegion().boundingRect()))));
      QVERIFY(area.contains(GlobalRect(button)));
    }
  }

  // Unlink takes station 2 out of the poll and blanks its pane; Link brings it back blank, and
  // only the drive's next answer fills it, never the values from before.
  void relinkedStationIsBlankUntilTheDriveAnswers() {
    const QStringList written = drive_->Writes();
    Click(monitor_, kPane2Unlink);
    QCOMPARE(TextOf(monitor_, kPane2Bus), QString());
    // Polls go by without station 2: stations 1 and 3 are asked twice more, 2 never.
    const int asked1 = drive_->Requests(1), asked2 = drive_->Requests(2), asked3 = drive_->Requests(3);
    QTRY_VERIFY2_WITH_TIMEOUT(drive_->Requests(1) >= asked1 + 2 && drive_->Requests(3) >= asked3 + 2,
                              qPrintable(QStringLiteral("stations 1 and 3 asked %1 and %2 times, before %3 and %4")
                                             .arg(drive_->Requests(1))
                                             .arg(drive_->Requests(3))
                                             .arg(asked1)
                                             .arg(asked3)),
                              10000);
    QCOMPARE(drive_->Requests(2), asked2);
    Click(monitor_, kPane2Link);
    // At once, before any poll: nothing shown as if it were live.
    for (int id : {kPane2Bus, kPane2Output, kPane2RunStop})
      QVERIFY2(TextOf(monitor_, id).isEmpty(), qPrintable(QStringLiteral("field %1 shows \"%2\"").arg(id).arg(TextOf(monitor_, id))));
    // The next poll answers for station 2.
    QTRY_COMPARE_WITH_TIMEOUT(TextOf(monitor_, kPane2Bus), QStringLiteral("310"), 5000);
    QCOMPARE(TextOf(monitor_, kPane2Output), QStringLiteral("000.00"));
    QVERIFY(drive_->Requests(2) > asked2);
    // Unlink and Link are the program's own bookkeeping: no register of any drive was written.
    QCOMPARE(drive_->Writes(), written);
  }
};

QTEST_MAIN(FrameMonitorJourney)
#include "frame_monitor.moc"
