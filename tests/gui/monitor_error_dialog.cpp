// The program's face of the monitor's communication errors: dialog 62 names the station, dialog
// 11 does not; "&Continue" goes on, "&Abort" and closing the dialog abort.
#include <QtTest>

#include "app/platform/Messages.h"
#include "app/platform/Texts.h"
#include "link/ui/GuiLinkUi.h"

using fv::link::ui::GuiLinkUi;

// Runs GuiLinkUi with no parent widget, and answers its dialogs from the platform's test queue
// instead of by hand.
class MonitorErrorDialog : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // If binding fails, the run stops and shows the binder's error text; dialog 62 must then exist,
  // because both station tests depend on it.
  void initTestCase() {
    std::string error;
    QVERIFY2(platform::BindTexts(&error), error.c_str());
    QVERIFY(platform::HasDialog(62));
  }
  // Resets the platform test state before each test, so the log size and beep count checked below
  // start from this point.
  void init() { platform::testing::Reset(); }

  void stationErrorNamesTheStation() {
    GuiLinkUi ui(nullptr);
    platform::testing::QueueAnswer(platform::ButtonOk);
    // ButtonOk stands for "&Continue", so the call returns true; ButtonCancel below stands for
    // "&Abort" and returns false.
    QVERIFY(ui.AskMonitorContinue(7));
    platform::testing::QueueAnswer(platform::ButtonCancel);
    QVERIFY(!ui.AskMonitorContinue(254));
    const auto& log = platform::testing::ShownLog();
    QCOMPARE(log.size(), size_t(2));
    QCOMPARE(log[0].kind, QStringLiteral("dialog"));
    QCOMPARE(log[0].id, 62);
    // The station is padded to three digits: 7 shows as 007, while 254 stays 254.
    QCOMPARE(log[0].text, QStringLiteral("Communication Error !!\nStation: 007"));
    QCOMPARE(log[1].text, QStringLiteral("Communication Error !!\nStation: 254"));
    // Two dialogs, two beeps.
    QCOMPARE(platform::testing::BeepCount(), 2);
  }

  void ladderErrorIsDialogEleven() {
    GuiLinkUi ui(nullptr);
    platform::testing::QueueAnswer(platform::ButtonOk);
    // The ladder form shows dialog 11, whose text names no station.
    QVERIFY(ui.AskContinue(fv::link::LinkUi::kMonitorErrorDialog, true));
    QCOMPARE(platform::testing::ShownLog().back().id, 11);
    QCOMPARE(platform::testing::ShownLog().back().text, QStringLiteral("Communication Error!!"));
  }
};

QTEST_MAIN(MonitorErrorDialog)
#include "monitor_error_dialog.moc"
