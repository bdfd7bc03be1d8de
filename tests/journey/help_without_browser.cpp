// F1 on a desktop without a web browser, the manual built beside the program: the message says
// where the manual is, as a file:// address the user can copy, not "Not Find Help File!!".
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QUrl>
#include <QtTest>

#include "project/ui/HelpFile.h"
#include "support/AppFixture.h"
#include "support/Journey.h"

using journey::ModalWindow;

class HelpWithoutBrowser : public QObject, guisupport::AppFixture {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    guisupport::BindTexts();
    // Nothing to start a browser with.
    qputenv("PATH", "/nonexistent");
    qunsetenv("BROWSER");
    qunsetenv("DEFAULT_BROWSER");
  }
  void cleanup() {
    help::testing::SetProgramFolder({});
    app_.reset();
  }

  void f1SaysWhereTheManualIs() {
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
