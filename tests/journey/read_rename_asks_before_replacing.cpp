// conveyor.plc open with conveyor.qpr beside it; Read > Inverter parameter turns the project into
// conveyor.qpr. The first Ctrl+S asks where to write with that name ready, and the existing
// conveyor.qpr is replaced only when the user says so: No (and Cancel) leave it as it was.
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QtTest>

#include "app/platform/Texts.h"
#include "app/ui/MyFrame.h"
#include "link/RegisterMap.h"
#include "support/AppFixture.h"
#include "support/Journey.h"

using journey::ModalWindow;

class ReadRenameAsksBeforeReplacing : public QObject, guisupport::AppFixture {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { guisupport::BindTexts(); }
  void cleanup() { app_.reset(); }

  void theExistingParameterFileSurvivesUnlessTheUserAgrees() {
    // The drive is another model than the example, with 1-00 = 2 (the example holds 3).
    const int rc100 = fv::link::ParameterRegister(100);
    journey::Drive drive({"--stations", "1", "--model", "1205", "--set", std::to_string(rc100) + "=2"});
    QVERIFY(drive.Started());
    StartApp();
    const QString plc = journey::CopyExample("conveyor.plc", start_->path());
    const QString qpr = journey::CopyExample("conveyor.qpr", start_->path());
    const QByteArray plcBytes = journey::FileBytes(plc), qprBytes = journey::FileBytes(qpr);
    QVERIFY(!plcBytes.isEmpty() && !qprBytes.isEmpty());
    QCOMPARE(journey::ReadProjectFile(qpr).Setting(1, 0), 3);
    app_->OpenStartFile(plc);
    frame_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame_));

    auto untouched = [&] {
      QCOMPARE(journey::FileBytes(plc), plcBytes);
      QCOMPARE(journey::FileBytes(qpr), qprBytes);
      QCOMPARE(drive.Writes(), QStringList());
    };
    auto saveAsIsUp = [&] {
      QWidget* w = ModalWindow();
      QVERIFY(w);
      QCOMPARE(w->windowTitle(), platform::Text(1012));
      auto* chooser = qobject_cast<QFileDialog*>(w);
      QVERIFY(chooser);
      QCOMPARE(chooser->selectedFiles().value(0), qpr);
    };
    auto replaceQuestion = [] {
      auto* box = qobject_cast<QMessageBox*>(ModalWindow());
      return box && box->text().contains(QStringLiteral("conveyor.qpr"));
    };

    journey::User user;
    user.Keys("Alt+O L")
        .WaitForModal(QStringLiteral("Link"))
        .Keys("Return")  // station 1
        .WaitNoModal()
        .Check([&] {
          QVERIFY(run().StationLinked);
          untouched();
        })
        // Operation > Read, file type "Inverter parameter".
        .Keys("Alt+O R")
        .WaitForModal(QStringLiteral("Read"))
        .Click([] { return platform::Control(ModalWindow(), 104); })
        .WaitUntil(QStringLiteral("the file type list"), [] { return QApplication::activePopupWidget() != nullptr; })
        .Keys("Up Return")
        .Click([] { return platform::Control(ModalWindow(), 1); })
        .WaitNoModal(30000)
        .Check([&] {
          QVERIFY(!project().LadderPage);
          QCOMPARE(project().ParameterTable[1][0].Setting, 2);
          QCOMPARE(frame_->StatusText(MyFrame::StatusFileName), QStringLiteral("conveyor.qpr"));
          untouched();
        })
        // Ctrl+S: Save As with the name the Read chose; Enter; the replace question: No.
        .Keys("Ctrl+S")
        .WaitUntil(QStringLiteral("a dialog after Ctrl+S"), [] { return ModalWindow() != nullptr; })
        .Check([&] {
          untouched();
          saveAsIsUp();
        })
        .Keys("Return")
        .WaitUntil(QStringLiteral("the question whether to replace conveyor.qpr"), replaceQuestion)
        .Check(untouched)
        .Keys("Esc")
        .WaitForModal(platform::Text(1012))
        .Check(untouched)
        .Keys("Esc")  // and Cancel
        .WaitNoModal()
        .Check([&] {
          untouched();
          QVERIFY(project().ProjectModified);
        })
        // Once more, and Yes: now the drive's parameters replace the file.
        .Keys("Ctrl+S")
        .WaitUntil(QStringLiteral("a dialog after Ctrl+S"), [] { return ModalWindow() != nullptr; })
        .Check(saveAsIsUp)
        .Keys("Return")
        .WaitUntil(QStringLiteral("the question whether to replace conveyor.qpr"), replaceQuestion)
        .Keys("Alt+Y")
        .WaitForModal(QStringLiteral("File Save Message"))
        .Keys("Return")
        .WaitNoModal()
        .Check([&] {
          QCOMPARE(journey::FileBytes(plc), plcBytes);
          QCOMPARE(drive.Writes(), QStringList());
          const journey::ProjectOnDisk saved = journey::ReadProjectFile(qpr);
          QVERIFY(saved.ok);
          QCOMPARE(journey::KindName(saved.kind), "parameter");
          QCOMPARE(saved.data->HorsepowerCode, 1205);
          QCOMPARE(saved.Setting(1, 0), 2);
          QVERIFY(!project().ProjectModified);
        });
    QVERIFY2(user.Walk(), qPrintable(user.Failure()));
  }
};

QTEST_MAIN(ReadRenameAsksBeforeReplacing)
#include "read_rename_asks_before_replacing.moc"
