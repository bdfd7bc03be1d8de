// The online commands as a person uses them, against fvdrive on a pseudo-terminal: the Link
// dialog and the status bar, Read and Write through their dialogs, run/stop and the password
// with the station picker, and a Read cut by a fault leaving the project alone.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <set>

#include "../e2e/DriveProcess.h"
#include "app/CommandIds.h"
#include "app/Notifications.h"
#include "app/platform/Messages.h"
#include "app/platform/Texts.h"
#include "app/ui/MyEditClient.h"
#include "link/LinkSession.h"
#include "link/RegisterMap.h"
#include "link/ui/SPEEDDialog.h"
#include "parameters/ui/ParameterPage.h"
#include "project/ui/FileCommands.h"
#include "project/ui/MyEditChild.h"
#include "support/AppFixture.h"
#include "support/Dialogs.h"
#include "tests/unit/ladder/ProgramBuilder.h"

using fv::e2e::DriveProcess;
using namespace fv::app;

namespace {

constexpr uint16_t kRegister311 = 35;  // parameter 3-11

}  // namespace

class LinkCommandsTest : public QObject, guisupport::AppFixture {
  Q_OBJECT

  std::unique_ptr<DriveProcess> drive_;

  // fvdrive behind port 1, then the program.
  void StartDrive(std::vector<std::string> args) {
    if (std::find(args.begin(), args.end(), "--model") == args.end()) args.insert(args.end(), {"--model", "1205"});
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
    QVERIFY(client_->Execute(CmLink));
  }

  // The Read dialog: station, file type ("PLC Ladder" or "Inverter parameter"), OK. `shot` names
  // the manual's picture of the dialog as filled in.
  void ReadThroughDialog(int station, bool ladder, bool onlineEdit = false, const QString& shot = {}) {
    guisupport::WhenModal([=](QDialog* d) {
      QCOMPARE(d->windowTitle(), QStringLiteral("Read"));
      platform::Control<QComboBox>(d, 106)->setCurrentIndex(station - 1);
      auto* type = platform::Control<QComboBox>(d, 104);
      type->setCurrentIndex(type->findText(ladder ? "PLC Ladder" : "Inverter parameter"));
      auto* online = platform::Control<QCheckBox>(d, 103);
      QCOMPARE(online->isEnabled(), !ladder);  // online edit is for parameters only
      if (onlineEdit) online->click();
      if (!shot.isEmpty()) guisupport::SaveShot(d, shot);
      guisupport::PressButton(d, 1);
    });
    QVERIFY(client_->Execute(CmRead));
  }

  void WriteThroughDialog(const QString& entry, const QString& shot = {}) {
    guisupport::WhenModal([=](QDialog* d) {
      QCOMPARE(d->windowTitle(), QStringLiteral("Write"));
      auto* edit = platform::Control<QLineEdit>(d, 104);
      edit->clear();
      QTest::keyClicks(edit, entry);
      if (!shot.isEmpty()) guisupport::SaveShot(d, shot);
      guisupport::PressButton(d, 1);
    });
    QVERIFY(client_->Execute(CmWrite));
  }

  // The station picker (dialog 50): chooses `station` and remembers the caption.
  void PickStation(int station, QString* caption) {
    guisupport::WhenModal([=](QDialog* d) {
      *caption = d->windowTitle();
      platform::Control<QComboBox>(d, 103)->setCurrentIndex(station - 1);
      guisupport::PressButton(d, 1);
    });
  }

  int DriveRegister(int station, uint16_t r) {
    fv::link::LinkSession& s = app_->Link();
    s.SetStation(station);
    if (s.Request([r](fv::link::CommPg& c) { return c.ReadRegisters(r, 1); }) != fv::link::LinkResult::Ok) return -1;
    return s.Value();
  }

  // A project of the page kind, made as New makes it.
  void NewProject(bool ladder) {
    project().LadderPage = ladder;
    project().CompareDocument = false;
    CreateProject();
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
    QVERIFY(client_->Execute(CmLink));
    enabled.sort();
    QCOMPARE(enabled, (QStringList{"id106", "id2"}));
    QVERIFY(!app_->Link().Linked());
    QCOMPARE(frame_->StatusText(MyFrame::StatusLink), QStringLiteral("No station linked"));
    QCOMPARE(frame_->StatusText(MyFrame::StatusVersion), QStringLiteral("Ver: x.xx"));
    QCOMPARE(frame_->StatusText(MyFrame::StatusEditMode), QStringLiteral("Offline Edit"));
  }

  // The stations that did not answer are named, not dropped silently.
  void aListLinksTheFirstStationThatAnswers() {
    StartDrive({"--stations", "3,7"});
    platform::testing::QueueAnswer(platform::AnswerOk);  // the summary
    LinkTo("1,3,5-12");
    QCOMPARE(guisupport::ShownTexts(), (QStringList{"Answered: 3, 7\nNo answer: 1, 5-6, 8-12"}));
    QVERIFY(app_->Link().Linked());
    QCOMPARE(int(app_->Link().Station()), 3);
    QCOMPARE(app_->Link().stations, (std::vector<int>{0, 3, 0, 0, 7, 0, 0, 0, 0, 0}));
    QCOMPARE(frame_->StatusText(MyFrame::StatusLink), QStringLiteral("Linking   003"));
    QVERIFY(client_->Status(CmRead).enabled);
  }

  void noStationAnsweringShowsTimeOutAndStaysUnlinked() {
    StartDrive({"--stations", "2"});
    platform::testing::QueueAnswer(platform::ButtonOk);  // dialog 5
    LinkTo("1");
    QVERIFY(guisupport::Logged(5, "dialog"));
    QCOMPARE(guisupport::ShownTexts(), (QStringList{"TIME-OUT !!\nStation: 001"}));
    QVERIFY(!app_->Link().Linked());
    QVERIFY(!client_->Status(CmRead).enabled);
    QCOMPARE(frame_->StatusText(MyFrame::StatusLink), QStringLiteral("No station linked"));
  }

  void simulatorMustQuitFirst() {
    StartDrive({"--stations", "1"});
    run().SimulationActive = true;
    platform::testing::QueueAnswer(platform::ButtonOk);
    guisupport::DialogWatch watch;
    client_->RunDirect(CmLink);
    QCOMPARE(watch.Count(), 0);
    QVERIFY(guisupport::Logged(12, "dialog"));
    QVERIFY(!app_->Link().Linked());
    run().SimulationActive = false;
  }

  // Written from one project, read back into a parameter project named Pump.qpr: the page and
  // the name follow what was read; meanwhile the progress advances and no command can start.
  void ladderWrittenThenReadIntoAParameterProject() {
    StartDrive({"--stations", "1"});
    LinkTo("1");
    NewProject(true);
    fv::test::Rung(project().Ladder, 0, "I1", "i2", "--", "Q1");
    fv::test::Rung(project().Ladder, 1, "M3", "--", "--", "T1");
    project().Ladder.RebuildJunctions();
    const auto written = project().Ladder.cells;
    WriteThroughDialog("1");
    QVERIFY(guisupport::ShownTexts().isEmpty());

    NewProject(false);
    QVERIFY(OpenAsFile("Pump.qpr"));
    QVERIFY(!project().LadderPage);

    // Watches the progress window while the Read runs.
    std::set<int> barValues;
    bool lockedWhileRunning = true, sawProgress = false, shot = false;
    QTimer watch;
    watch.setInterval(2);
    connect(&watch, &QTimer::timeout, this, [&] {
      auto* progress = qobject_cast<fv::link::ui::SPEEDDialog*>(QApplication::activeModalWidget());
      if (!progress || !progress->isVisible()) return;
      auto* bar = platform::Control<QProgressBar>(progress, 102);
      if (!shot && bar->value() >= 3) {
        guisupport::SaveShot(progress, "link_progress");
        shot = true;
      }
      sawProgress = true;
      barValues.insert(bar->value());
      lockedWhileRunning = lockedWhileRunning && !client_->Status(CmOpen).enabled && !client_->RunDirect(CmNew);
    });
    watch.start();
    ReadThroughDialog(1, true);
    watch.stop();

    QVERIFY(guisupport::ShownTexts().isEmpty());
    QVERIFY(sawProgress);
    QVERIFY(barValues.size() >= 3);  // it advanced while we looked
    QVERIFY(lockedWhileRunning);
    QVERIFY(client_->Status(CmOpen).enabled);  // and unlocked afterwards
    QVERIFY(project().LadderPage);
    QVERIFY(files()->Document()->ShowsLadderPage());
    QCOMPARE(QString::fromStdString(project().ProjectFileName), QStringLiteral("Pump.plc"));
    QCOMPARE(frame_->StatusText(MyFrame::StatusFileName), QStringLiteral("Pump.plc"));
    QVERIFY(project().ProjectModified);
    QVERIFY(project().Ladder.cells == written);
  }

  // With no project open, Read makes one holding what was read.
  void parametersReadWithNoProjectMakeOne() {
    StartDrive({"--stations", "1,2", "--set", std::to_string(kRegister311) + "=77"});
    LinkTo("1");
    QVERIFY(!run().DocumentOpen);
    ReadThroughDialog(2, false, true, QStringLiteral("link_read_dialog"));
    QVERIFY(guisupport::ShownTexts().isEmpty());
    QVERIFY(run().DocumentOpen);
    QVERIFY(files()->Document());
    QVERIFY(!project().LadderPage);
    QCOMPARE(project().ParameterTable[3][11].Setting, 77);
    QCOMPARE(project().ParameterTable[15][0].Setting, 1205);
    QVERIFY(project().ProjectModified);
    QCOMPARE(frame_->StatusText(MyFrame::StatusLink), QStringLiteral("Linking   002"));
    QCOMPARE(frame_->StatusText(MyFrame::StatusFileName), QStringLiteral("None.qpr"));
    QVERIFY(run().OnlineEdit);
    QCOMPARE(frame_->StatusText(MyFrame::StatusEditMode), QStringLiteral("Online Edit"));
  }

  // A time-out half-way through a parameter Read: the message, and the project as it was.
  void failedReadLeavesTheProjectAlone() {
    // Request 20 is the 15th parameter read one by one, or within the first blocks.
    StartDrive({"--stations", "1", "--fault", "no-reply#20"});
    LinkTo("1");
    NewProject(false);
    project().ParameterTable[3][11].Setting = 120;
    QVERIFY(OpenAsFile("Pump.qpr"));
    const auto before = project().ParameterTable;
    platform::testing::QueueAnswer(platform::ButtonOk);  // dialog 5
    ReadThroughDialog(1, false);
    QVERIFY(guisupport::Logged(5, "dialog"));
    QCOMPARE(guisupport::ShownTexts(), (QStringList{"TIME-OUT !!\nStation: 001"}));
    QVERIFY(!project().ProjectModified);
    QCOMPARE(QString::fromStdString(project().ProjectFileName), QStringLiteral("Pump.qpr"));
    for (int g = 0; g < fv::kGroupCount; ++g)
      for (int s = 0; s < fv::kSlotsPerGroup; ++s) QCOMPARE(project().ParameterTable[g][s].Setting, before[g][s].Setting);
    QVERIFY(app_->Link().Linked());  // the line stays open
  }

  void writeParametersGoesOnPastAnAbsentStation() {
    StartDrive({"--stations", "1,3"});
    platform::testing::QueueAnswer(platform::AnswerOk);  // the link summary
    LinkTo("1,2,3");
    NewProject(false);
    project().ParameterTable[3][11].Setting = 120;  // something other than the drive's 5.0 %
    platform::testing::QueueAnswer(platform::ButtonOk);  // dialog 53: "&Continue"
    platform::testing::QueueAnswer(platform::AnswerOk);  // the write summary
    WriteThroughDialog("1,2,3", QStringLiteral("link_write_dialog"));
    QVERIFY(guisupport::Logged(53, "dialog"));
    QVERIFY(guisupport::ShownTexts().contains("Written: 1, 3\nSkipped: 2"));
    QCOMPARE(DriveRegister(1, kRegister311), 120);
    QCOMPARE(DriveRegister(3, kRegister311), 120);
  }

  // Write to 1-4 with 4 absent: the time-out names station 4, and the Write ends with one
  // summary of what each station got; the drives hold what the summary says.
  void writeToStationsWithOneAbsentNamesItAndSummarises() {
    StartDrive({"--stations", "1-3"});
    platform::testing::QueueAnswer(platform::AnswerOk);  // the link summary
    LinkTo("1-4");
    QCOMPARE(guisupport::ShownTexts(), (QStringList{"Answered: 1-3\nNo answer: 4"}));
    QVERIFY(app_->Link().Linked());

    NewProject(false);
    project().ParameterTable[3][11].Setting = 120;  // something other than the drive's 5.0 %
    platform::testing::ClearShownLog();
    platform::testing::QueueAnswer(platform::ButtonOk);  // dialog 53: "&Continue"
    platform::testing::QueueAnswer(platform::AnswerOk);  // the summary
    WriteThroughDialog("1-4");
    QVERIFY(guisupport::Logged(53, "dialog"));
    QCOMPARE(guisupport::ShownTexts(),
             (QStringList{"TIME-OUT !!\nContinue to Next Station ?\nStation: 004", "Written: 1-3\nSkipped: 4"}));
    for (int st : {1, 2, 3}) QCOMPARE(DriveRegister(st, kRegister311), 120);

    // A ladder Write stops at the first station that fails: the rest are named as not written.
    NewProject(true);
    fv::test::Rung(project().Ladder, 0, "I1", "--", "--", "Q1");
    project().Ladder.RebuildJunctions();
    platform::testing::ClearShownLog();
    platform::testing::QueueAnswer(platform::ButtonOk);  // dialog 5
    platform::testing::QueueAnswer(platform::AnswerOk);  // the summary
    WriteThroughDialog("2,4-5");
    QCOMPARE(guisupport::ShownTexts(), (QStringList{"TIME-OUT !!\nStation: 004", "Written: 2\nFailed: 4\nNot written: 5"}));
    QVERIFY(DriveRegister(2, fv::link::reg::LadderFrame(0)) != 0);
    QCOMPARE(DriveRegister(3, fv::link::reg::LadderFrame(0)), 0);
  }

  // No station of a list answers: the time-out names them all.
  void aListWithoutAnswerNamesEveryStation() {
    StartDrive({"--stations", "1"});
    platform::testing::QueueAnswer(platform::ButtonOk);  // dialog 5
    LinkTo("5,7-8");
    QVERIFY(guisupport::Logged(5, "dialog"));
    QCOMPARE(guisupport::ShownTexts(), (QStringList{"TIME-OUT !!\nNo answer: 5, 7-8"}));
    QVERIFY(!app_->Link().Linked());
  }

  // Cancel in the progress window while the second station is written: the Write stops, names
  // the station that received everything and the one that took only some of it.
  void cancelledWriteNamesTheWrittenStations() {
    StartDrive({"--stations", "1,3"});
    LinkTo("1,3");
    NewProject(false);
    QTimer press;
    press.setInterval(2);
    connect(&press, &QTimer::timeout, this, [&] {
      auto* progress = qobject_cast<fv::link::ui::SPEEDDialog*>(QApplication::activeModalWidget());
      if (!progress || app_->Link().Station() != 3) return;
      if (platform::Control<QProgressBar>(progress, 102)->value() < 5) return;
      guisupport::PressButton(progress, 2);
      press.stop();
    });
    press.start();
    platform::testing::QueueAnswer(platform::AnswerOk);
    WriteThroughDialog("1,3");
    QVERIFY(guisupport::ShownTexts().contains("Write stopped.\nWritten: 1\nPartly written: 3"));
    QVERIFY(client_->Status(CmWrite).enabled);
  }

  void quitLeavesTheSimulator() {
    StartDrive({"--stations", "1"});
    NewProject(true);
    QVERIFY(client_->Execute(CmLadderSimulator));
    QVERIFY(run().SimulationActive && run().LadderLive);
    QVERIFY(client_->Execute(CmLadderQuit));
    QVERIFY(!run().SimulationActive && !run().LadderLive && !run().LadderRunning);
    QCOMPARE(frame_->StatusText(MyFrame::StatusLadder), QStringLiteral("Ladder status: Stop"));
    QCOMPARE(frame_->StatusText(MyFrame::StatusVersion), QStringLiteral("Ver: x.xx"));
    QVERIFY(!client_->IsTimerRunning(fv::app::TimerSecond));
  }

  void runStopClearAndPasswordOnThePickedStation() {
    StartDrive({"--stations", "1,2"});
    LinkTo("1");
    NewProject(true);
    QString caption;
    PickStation(2, &caption);
    QVERIFY(client_->Execute(CmLadderRun));
    QCOMPARE(caption, QStringLiteral("Select Station (RUN)"));
    QCOMPARE(DriveRegister(2, fv::link::reg::RunState), 1);
    QCOMPARE(DriveRegister(1, fv::link::reg::RunState), 0);
    QCOMPARE(frame_->StatusText(MyFrame::StatusLadder), QStringLiteral("Ladder status: Run"));
    PickStation(2, &caption);
    QVERIFY(client_->Execute(CmLadderStop));
    QCOMPARE(caption, QStringLiteral("Select Station (STOP)"));
    QCOMPARE(DriveRegister(2, fv::link::reg::RunState), 0);
    QCOMPARE(frame_->StatusText(MyFrame::StatusLadder), QStringLiteral("Ladder status: Stop"));

    // A drive without a password asks once for the new one.
    PickStation(2, &caption);
    platform::testing::QueueAnswer(4321);  // typed into dialog 20
    QVERIFY(client_->Execute(CmPasswordSet));
    QCOMPARE(caption, QStringLiteral("Select Station (Set Password)"));
    QCOMPARE(DriveRegister(2, fv::link::reg::Password), 4321);
    QCOMPARE(DriveRegister(1, fv::link::reg::Password), 0);
    for (const QString& text : guisupport::ShownTexts()) QVERIFY(!text.contains("4321"));
  }

  // Compare Inverter with Default reads the station's parameters without the Read dialog: the
  // two the drive has changed are listed; a failed read leaves the ladder project as it was.
  void compareInverterWithDefaultListsTheDriveChanges() {
    StartDrive({"--stations", "1,5", "--set", std::to_string(fv::link::ParameterRegister(302)) + "=50", "--set",
                std::to_string(fv::link::ParameterRegister(802)) + "=9"});
    LinkTo("1");
    NewProject(true);
    auto compare = [this](int station) {
      guisupport::WhenModal([=](QDialog* d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Compare Inverter with Default"));
        platform::Control<QComboBox>(d, 103)->setCurrentIndex(station - 1);
        platform::Control<QComboBox>(d, 106)->setCurrentIndex(1);  // 60 Hz
        guisupport::PressButton(d, 1);
      });
      QVERIFY(client_->Execute(CmCompareInverterDefault));
    };
    compare(5);
    QVERIFY(guisupport::ShownTexts().isEmpty());
    QCOMPARE(project().CompareKind, 1);
    QVERIFY(project().CompareDocument);
    QCOMPARE(QString::fromStdString(project().CompareSourceNames[0]), QStringLiteral("Station_005"));
    const ParameterPage* page = files()->Document()->ParameterPageObject();
    QStringList codes;
    for (int i = 0; i < 4; ++i)
      codes << QString::fromLatin1(page->ComparisonTexts()[static_cast<size_t>(i)].Code.c_str()).trimmed();
    // 15-01 is the drive's software version, which the default ("x.xx", 0) never matches.
    QCOMPARE(codes, (QStringList{"3-02", "8-02", "15-01", ""}));
    QCOMPARE(QString::fromLatin1(page->ComparisonTexts()[2].Values[0].c_str()).trimmed(), QStringLiteral("2.30"));
    QCOMPARE(frame_->StatusText(MyFrame::StatusLink), QStringLiteral("Linking   005"));

    // A station that does not answer: the ladder project stays what it was.
    NewProject(true);
    project().ProjectModified = false;
    platform::testing::QueueAnswer(platform::ButtonOk);  // dialog 5
    compare(7);
    QVERIFY(guisupport::Logged(5, "dialog"));
    QVERIFY(project().LadderPage);
    QVERIFY(!project().CompareDocument);
    QVERIFY(!project().ProjectModified);
    QVERIFY(files()->Document()->ShowsLadderPage());
  }

  void commandsNeedTheLink() {
    StartDrive({"--stations", "1"});
    NewProject(true);
    for (int id : {CmRead, CmWrite, CmLadderRun, CmLadderClear, CmPasswordSet}) {
      platform::testing::Reset();
      platform::testing::QueueAnswer(platform::ButtonOk);
      QVERIFY(client_->RunDirect(id));
      QVERIFY2(guisupport::Logged(9, "dialog"), qPrintable(QString::number(id)));
    }
  }
};

QTEST_MAIN(LinkCommandsTest)
#include "link_commands.moc"
