// F1 on a desktop without a web browser, the manual built beside the program: the message says
// where the manual is, as a file:// address the user can copy, not "Not Find Help File!!" —
// both without xdg-open and with an xdg-open that finds no browser.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include "project/ui/HelpFile.h"
#include "support/AppFixture.h"
#include "support/Journey.h"

using journey::ModalWindow;

class HelpWithoutBrowser : public QObject, guisupport::AppFixture {
  Q_OBJECT

  QTemporaryDir bin_;

 private Q_SLOTS:
  void initTestCase() {
    guisupport::BindTexts();
    qunsetenv("BROWSER");
    qunsetenv("DEFAULT_BROWSER");
    // xdg-open as it ends on a desktop without a browser: "no method available" (3).
    QFile viewer(bin_.filePath(QStringLiteral("xdg-open")));
    QVERIFY(viewer.open(QIODevice::WriteOnly));
    viewer.write("#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n");
    viewer.close();
    QVERIFY(viewer.setPermissions(viewer.permissions() | QFile::ExeOwner));
  }
  void cleanup() {
    help::testing::SetProgramFolder({});
    app_.reset();
  }

  void f1SaysWhereTheManualIs_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("no xdg-open") << QStringLiteral("/nonexistent");
    QTest::newRow("xdg-open, no browser") << bin_.path();
  }

  void f1SaysWhereTheManualIs() {
    QFETCH(QString, path);
    qputenv("PATH", QFile::encodeName(path));
    const QString manual = QStringLiteral(FV_BIN_DIR "/manual/index.html");
    QVERIFY2(QFile::exists(manual), "the manual is built beside the program");
    help::testing::SetProgramFolder(QStringLiteral(FV_BIN_DIR));
    StartApp();
    frame_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame_));

    journey::User user;
    user.Keys("F1")
        .WaitUntil(QStringLiteral("a message"), [] { return qobject_cast<QMessageBox*>(ModalWindow()); })
        .Shot(QStringLiteral("journey_help_without_browser"))
        .Check([&] {
          auto* box = qobject_cast<QMessageBox*>(ModalWindow());
          QVERIFY(!box->text().contains(QStringLiteral("Not Find Help File")));
          QVERIFY2(box->text().contains(QUrl::fromLocalFile(manual).toString()), qPrintable(box->text()));
          QVERIFY(box->textInteractionFlags() & Qt::TextSelectableByMouse);
        })
        .Keys("Return")
        .WaitNoModal();
    QVERIFY2(user.Walk(), qPrintable(user.Failure()));
  }
};

QTEST_MAIN(HelpWithoutBrowser)
#include "help_without_browser.moc"
