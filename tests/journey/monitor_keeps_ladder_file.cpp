// A ladder project watched in the Inverter Status monitor: the monitor shows the parameter page,
// so the project becomes conveyor.qpr; a setting changed and saved lands in conveyor.qpr through
// Save As (also after a Save As that could not write), and conveyor.plc keeps its program. The
// drive is never written to.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QtTest>

#include "app/platform/Texts.h"
#include "app/ui/MyFrame.h"
#include "link/RegisterMap.h"
#include "support/AppFixture.h"
#include "support/Journey.h"

using journey::ModalWindow;

namespace {

QWidget* TopLevelTitled(const QString& prefix) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle().startsWith(prefix)) return w;
  return nullptr;
}

QAbstractButton* ButtonTexted(QWidget* root, const QString& text) {
  if (!root) return nullptr;
  for (auto* b : root->findChildren<QAbstractButton*>())
    if (b->text() == text && b->isVisible()) return b;
  return nullptr;
}

}  // namespace

class MonitorKeepsLadderFile : public QObject, guisupport::AppFixture {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { guisupport::BindTexts(); }
  void cleanup() { app_.reset(); }

  void statusMonitorOnALadderProjectLeavesItsFileAlone() {
    journey::Drive drive({"--stations", "1-3", "--model", "402"});
    QVERIFY(drive.Started());
    StartApp();
    const QString plc = journey::CopyExample("conveyor.plc", start_->path());
    const QString qpr = Path("conveyor.qpr");
    const QByteArray original = journey::FileBytes(journey::ExamplePath("conveyor.plc"));
    QVERIFY(!plc.isEmpty());
    app_->OpenStartFile(plc);
    frame_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame_));

    // After every step: the program is still on disk as it was, and the drive was not written.
    auto untouched = [&] {
      QCOMPARE(journey::FileBytes(plc), original);
      QCOMPARE(drive.Writes(), QStringList());
    };
    auto saveAsIsUp = [&] {
      untouched();
      QVERIFY(ModalWindow());
      QCOMPARE(ModalWindow()->windowTitle(), platform::Text(1012));
      auto* chooser = qobject_cast<QFileDialog*>(ModalWindow());
      QVERIFY(chooser);
      QCOMPARE(chooser->selectedFiles().value(0), qpr);
      QVERIFY(!QFile::exists(qpr));
    };
    const int rc100 = fv::link::ParameterRegister(100);
    std::optional<int> driveRc;

    journey::User user;
    user.Check([&] {
          QCOMPARE(frame_->StatusText(MyFrame::StatusFileName), QStringLiteral("conveyor.plc"));
          QVERIFY(project().LadderPage);
        })
        // Operation > Link, stations 1-3.
        .Keys("Alt+O L")
        .WaitForModal(QStringLiteral("Link"))
        .Click([] { return platform::Control(ModalWindow(), 110); })
        .Keys("Ctrl+A")
        .Type(QStringLiteral("1-3"))
        .Keys("Return")
        .WaitNoModal()
        .Check([&] {
          QVERIFY(run().StationLinked);
          untouched();
          driveRc = journey::ReadRegister(*app_, 1, rc100);
          QVERIFY(driveRc.has_value());
        })
        // Operation > Monitor, Single Station 1, Monitor Inverter Status.
        .Keys("Alt+O M")
        .WaitForModal(QStringLiteral("Monitor"))
        .Click([] { return platform::Control(ModalWindow(), 102); })
        .Keys("Return")
        .WaitUntil(QStringLiteral("the station monitor"), [] { return TopLevelTitled(QStringLiteral("Station: 001")); })
        .Check([&] {
          QVERIFY(run().MonitorMode);
          QVERIFY(!project().LadderPage);
          // The page decides what Save writes: the name says so.
          QCOMPARE(frame_->StatusText(MyFrame::StatusFileName), QStringLiteral("conveyor.qpr"));
          untouched();
        })
        // EXIT closes the monitor; the parameter page stays.
        .Click([] { return ButtonTexted(TopLevelTitled(QStringLiteral("Station: 001")), QStringLiteral("EXIT")); })
        .WaitUntil(QStringLiteral("the monitor gone"), [&] { return !run().MonitorMode; })
        .Check([&] {
          QVERIFY(!project().LadderPage);
          untouched();
        })
        // 1-00 (the 10th row) := 1 with the keyboard: Space opens the value entry.
        .Click([&]() -> QWidget* { return client_->DocumentWindow() ? client_->DocumentWindow()->widget() : nullptr; },
               QPoint(200, 5))
        .Keys("Down Down Down Down Down Down Down Down Down Space")
        .WaitUntil(QStringLiteral("the value entry"), [] { return ModalWindow() != nullptr; })
        .Keys("Backspace Backspace Backspace")
        .Type(QStringLiteral("1"))
        .Keys("Return")
        .WaitNoModal()
        .Check([&] {
          QCOMPARE(project().ParameterTable[1][0].Setting, 1);
          QVERIFY(project().ProjectModified);
          untouched();
        })
        // Ctrl+S: the program chose the name, so Save asks where, with that name ready.
        .Keys("Ctrl+S")
        .WaitUntil(QStringLiteral("a dialog after Ctrl+S"), [] { return ModalWindow() != nullptr; })
        .Check(saveAsIsUp)
        // A place that cannot be written: the error, and the name stays the program's choice.
        .Check([] {
          auto* name = ModalWindow()->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
          QVERIFY(name);
          name->setText(QStringLiteral("/proc/x.qpr"));  // whole, as a paste puts it
        })
        .Keys("Return")
        .WaitForModal(platform::Text(1011))
        .Check(untouched)
        .Keys("Return")
        .WaitNoModal()
        .Check([&] {
          untouched();
          QVERIFY(project().ProjectModified);
          QCOMPARE(frame_->StatusText(MyFrame::StatusFileName), QStringLiteral("conveyor.qpr"));
        })
        // So Ctrl+S asks again rather than writing to a name the user never confirmed.
        .Keys("Ctrl+S")
        .WaitUntil(QStringLiteral("a dialog after the second Ctrl+S"), [] { return ModalWindow() != nullptr; })
        .Check(saveAsIsUp)
        .Keys("Return")
        .WaitForModal(QStringLiteral("File Save Message"))
        .Keys("Return")
        .WaitNoModal()
        .Check([&] {
          untouched();
          const journey::ProjectOnDisk saved = journey::ReadProjectFile(qpr);
          QVERIFY(saved.ok);
          QCOMPARE(journey::KindName(saved.kind), "parameter");
          QCOMPARE(saved.Setting(1, 0), 1);
          QCOMPARE(journey::KindName(journey::ReadProjectFile(plc).kind), "ladder");
          QCOMPARE(frame_->StatusText(MyFrame::StatusFileName), QStringLiteral("conveyor.qpr"));
          QVERIFY(!project().ProjectModified);
          // Offline: the drive kept its own 1-00.
          QCOMPARE(journey::ReadRegister(*app_, 1, rc100), driveRc);
        });
    QVERIFY2(user.Walk(), qPrintable(user.Failure()));
  }
};

QTEST_MAIN(MonitorKeepsLadderFile)
#include "monitor_keeps_ladder_file.moc"
