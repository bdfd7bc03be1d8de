// The Link command as a person uses it, against fvdrive on a pseudo-terminal: the Link dialog,
// the status bar after a link, the linked dialog offering only Unlink and Close.
#include <QtTest>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "../e2e/DriveProcess.h"
#include "app/CommandIds.h"
#include "app/platform/Messages.h"
#include "app/platform/Texts.h"
#include "app/ui/MyEditClient.h"
#include "link/LinkSession.h"
#include "support/AppFixture.h"
#include "support/Dialogs.h"

using fv::e2e::DriveProcess;

class LinkCommandsTest : public QObject, guisupport::AppFixture {
  Q_OBJECT

  std::unique_ptr<DriveProcess> drive_;

  void StartDrive(std::vector<std::string> args) {
    drive_ = std::make_unique<DriveProcess>(std::move(args));
    QVERIFY(drive_->Started());
    qputenv("FV_PORTS", QByteArray::fromStdString(drive_->Link()));
    StartApp();
  }

  // Link through the dialog: type the entry and press "&Link".
  void LinkTo(const QString& entry, bool* sawDevice = nullptr) {
    guisupport::WhenModal([=, this](QDialog* d) {
      auto* port = platform::Control<QComboBox>(d, 102);
      QCOMPARE(port->count(), 8);
      if (sawDevice) *sawDevice = port->itemData(0, Qt::ToolTipRole).toString() == QString::fromStdString(drive_->Link());
      auto* edit = platform::Control<QLineEdit>(d, 110);
      edit->clear();
      QTest::keyClicks(edit, entry);
      guisupport::SaveShot(d, "link_dialog");
      guisupport::PressButton(d, 1);
    });
    QVERIFY(client_->Execute(fv::app::CmLink));
  }

 private Q_SLOTS:
  void initTestCase() { guisupport::BindTexts(); }

  void cleanup() {
    app_.reset();
    drive_.reset();
  }

  void linkToOneStationShowsItsVersionAndModel() {
    StartDrive({"--stations", "1", "--version", "1234", "--model", "1205"});
    bool sawDevice = false;
    LinkTo("1", &sawDevice);
    QVERIFY(sawDevice);
    QVERIFY(app_->Link().Linked());
    QCOMPARE(frame_->StatusText(MyFrame::StatusVersion), QStringLiteral("Ver: 12.34"));
    QCOMPARE(frame_->StatusText(MyFrame::StatusLink), QStringLiteral("Linking   001"));
    QCOMPARE(frame_->StatusText(MyFrame::StatusModel), QStringLiteral("Model: ZUTHA*200040"));
    QCOMPARE(frame_->StatusText(MyFrame::StatusLadder), QStringLiteral("Ladder status: Stop"));

    // Linked: the dialog leaves only Unlink and Close; Unlink ends the link.
    QStringList enabled;
    guisupport::WhenModal([&](QDialog* d) {
      for (QWidget* w : d->findChildren<QWidget*>())
        if (w->objectName().startsWith("id") && w->isEnabled()) enabled << w->objectName();
      guisupport::PressButton(d, 106);
    });
    QVERIFY(client_->Execute(fv::app::CmLink));
    enabled.sort();
    QCOMPARE(enabled, (QStringList{"id106", "id2"}));
    QVERIFY(!app_->Link().Linked());
    QCOMPARE(frame_->StatusText(MyFrame::StatusLink), QStringLiteral("No station linked"));
    QCOMPARE(frame_->StatusText(MyFrame::StatusVersion), QStringLiteral("Ver: x.xx"));
  }

  void aListLinksTheFirstStationThatAnswers() {
    StartDrive({"--stations", "3,7"});
    LinkTo("1,3,5-8");
    QVERIFY(app_->Link().Linked());
    QCOMPARE(int(app_->Link().Station()), 3);
    QCOMPARE(app_->Link().stations, (std::vector<int>{0, 3, 0, 0, 7, 0}));
    QCOMPARE(frame_->StatusText(MyFrame::StatusLink), QStringLiteral("Linking   003"));
  }

  void noStationAnsweringShowsTimeOutAndStaysUnlinked() {
    StartDrive({"--stations", "2"});
    platform::testing::QueueAnswer(platform::ButtonOk);  // dialog 5
    LinkTo("1");
    QVERIFY(guisupport::Logged(5, "dialog"));
    QVERIFY(!app_->Link().Linked());
    QCOMPARE(frame_->StatusText(MyFrame::StatusLink), QStringLiteral("No station linked"));
  }

  void simulatorMustQuitFirst() {
    StartDrive({"--stations", "1"});
    run().SimulationActive = true;
    platform::testing::QueueAnswer(platform::ButtonOk);
    guisupport::DialogWatch watch;
    client_->RunDirect(fv::app::CmLink);
    QCOMPARE(watch.Count(), 0);
    QVERIFY(guisupport::Logged(12, "dialog"));
    QVERIFY(!app_->Link().Linked());
    run().SimulationActive = false;
  }
};

QTEST_MAIN(LinkCommandsTest)
#include "link_commands.moc"
