// Operation > Monitor as a person uses it, against fvdrive on a pseudo-terminal: dialog 42, the
// ladder monitor with its tool windows and the drive's I/O image, the single- and all-station
// monitors with their windows and drive commands, a station that stops answering, and Unlink,
// Quit and closing the window ending the monitor.
#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "../e2e/DriveProcess.h"
#include "app/CommandIds.h"
#include "app/Notifications.h"
#include "app/platform/Messages.h"
#include "app/platform/Texts.h"
#include "app/ui/MyEditClient.h"
#include "link/LinkSession.h"
#include "link/RegisterMap.h"
#include "monitor/MonitorState.h"
#include "monitor/ui/MonitorCommands.h"
#include "project/ProjectNaming.h"
#include "project/ui/FileCommands.h"
#include "project/ui/MyEditChild.h"
#include "simulator/LiveState.h"
#include "support/AppFixture.h"
#include "support/Dialogs.h"
#include "tests/unit/ladder/ProgramBuilder.h"

using fv::e2e::DriveProcess;
using fv::monitor::MonitorKind;
using fv::monitor::ui::MonitorCommands;
using namespace fv::app;

namespace {

// Register values the drives start with.
const std::string kLadderRunSource = "9=3";  // 1-00 = 3: the built-in PLC drives the inverter
const std::string kUpperLimit = "24=5000";   // 3-00 = 50.00 Hz
const std::string kLowerLimit = "25=300";    // 3-01 = 3.00 Hz

QString RadioOn(QDialog* d) {
  QStringList on;
  for (int id : {103, 102, 105, 106})
    if (platform::Control<QRadioButton>(d, id)->isChecked()) on << QString::number(id);
  return on.join(',');
}

}  // namespace

class MonitorCommandsTest : public QObject, guisupport::AppFixture {
  Q_OBJECT

  std::unique_ptr<DriveProcess> drive_;

  void StartDrive(std::vector<std::string> args) {
    args.insert(args.end(), {"--model", "1205"});
    drive_ = std::make_unique<DriveProcess>(std::move(args));
    QVERIFY(drive_->Started());
    qputenv("FV_PORTS", QByteArray::fromStdString(drive_->Link()));
    StartApp();
  }

  void LinkTo(const QString& entry) {
    guisupport::WhenModal([=](QDialog* d) {
      auto* edit = platform::Control<QLineEdit>(d, 110);
      edit->clear();
      QTest::keyClicks(edit, entry);
      guisupport::PressButton(d, 1);
    });
    QVERIFY(client_->Execute(CmLink));
    QVERIFY(app_->Link().Linked());
  }

  void NewProject(bool ladder) {
    project().LadderPage = ladder;
    project().CompareDocument = false;
    CreateProject();
  }

  // Operation > Monitor: `choose` sets dialog 42 up, then "OK"; `shot` names the manual's picture.
  void Monitor(std::function<void(QDialog*)> choose, const QString& shot = {}) {
    guisupport::WhenModal([=](QDialog* d) {
      QCOMPARE(d->windowTitle(), QStringLiteral("Monitor"));
      choose(d);
      if (!shot.isEmpty()) guisupport::SaveShot(d, shot);
      guisupport::PressButton(d, 1);
    });
    QVERIFY(client_->Execute(CmMonitor));
  }
  void MonitorSingle(int station, bool ladder) {
    Monitor([=](QDialog* d) {
      platform::Control<QComboBox>(d, 104)->setCurrentIndex(station - 1);
      platform::Control<QRadioButton>(d, ladder ? 105 : 102)->click();
    });
  }
  void MonitorAll(const QString& entry, const QString& shot = {}) {
    Monitor(
        [=](QDialog* d) {
          platform::Control<QRadioButton>(d, 106)->click();
          auto* edit = platform::Control<QLineEdit>(d, 109);
          edit->clear();
          QTest::keyClicks(edit, entry);
        },
        shot);
  }

  MonitorCommands* commands() const { return MonitorCommands::Of(frame_); }
  fv::monitor::MonitorState& state() { return app_->Monitor(); }
  fv::ElementImage& image() { return app_->Live().simulator.image; }

  int DriveRegister(int station, uint16_t r) {
    fv::link::LinkSession& s = app_->Link();
    s.SetStation(station);
    if (s.Request([r](fv::link::CommPg& c) { return c.ReadRegisters(r, 1); }) != fv::link::LinkResult::Ok) return -1;
    return s.Value();
  }

 private Q_SLOTS:
  void initTestCase() { guisupport::BindTexts(); }

  void cleanup() {
    app_.reset();
    drive_.reset();
  }

  // The radio buttons follow the page shown, the list the current station; "All Stations" takes
  // the station list and leaves the single-station choices; an entry naming no station is refused
  // beside the field and the dialog stays.
  void dialogDefaultsAndARefusedEntry() {
    StartDrive({"--stations", "1-3"});
    LinkTo("2");
    NewProject(false);
    guisupport::WhenModal([&](QDialog* d) {
      QCOMPARE(RadioOn(d), QStringLiteral("103,102"));
      QCOMPARE(platform::Control<QComboBox>(d, 104)->currentText(), QStringLiteral("2"));
      QCOMPARE(platform::Control<QComboBox>(d, 104)->count(), 254);
      QCOMPARE(platform::Control<QLineEdit>(d, 109)->text(), QStringLiteral("1-254"));
      platform::Control<QRadioButton>(d, 106)->click();
      QCOMPARE(RadioOn(d), QStringLiteral("102,106"));
      for (int id : {104, 102, 105}) QVERIFY(!platform::Control<QWidget>(d, id)->isEnabled());
      QVERIFY(platform::Control<QLineEdit>(d, 109)->isEnabled());
      platform::Control<QLineEdit>(d, 109)->setText(",-,");
      platform::testing::QueueAnswer(platform::AnswerOk);
      guisupport::PressButton(d, 1);
      QVERIFY(d->isVisible());
      guisupport::PressButton(d, 2);
    });
    QVERIFY(client_->Execute(CmMonitor));
    QVERIFY(guisupport::ShownTexts().join('\n').contains("No station in this entry."));
    QVERIFY(!run().MonitorMode);

    NewProject(true);
    guisupport::WhenModal([&](QDialog* d) {
      QCOMPARE(RadioOn(d), QStringLiteral("103,105"));
      guisupport::PressButton(d, 2);
    });
    QVERIFY(client_->Execute(CmMonitor));
    QVERIFY(!run().MonitorMode);

    // Not linked: dialog 9 instead.
    app_->Link().Close();
    app_->Link().SetLinked(false);
    run().StationLinked = false;
    platform::testing::QueueAnswer(platform::ButtonOk);
    guisupport::DialogWatch watch;
    QVERIFY(client_->RunDirect(CmMonitor));
    QCOMPARE(watch.Count(), 0);
    QVERIFY(guisupport::Logged(9, "dialog"));
  }

  void ladderMonitorNeedsTheLadderAsRunSource() {
    StartDrive({"--stations", "1", "--set", "9=1"});
    LinkTo("1");
    NewProject(true);
    platform::testing::QueueAnswer(platform::ButtonOk);  // dialog 1
    MonitorSingle(1, true);
    QVERIFY(guisupport::Logged(1, "dialog"));
    QVERIFY(guisupport::ShownTexts().contains("Build-in PLC Ladder is Disabled !!\nStation: 001"));
    QVERIFY(!run().MonitorMode);
    QVERIFY(!run().InputToolOpen && !run().StatusToolOpen);
  }

  // The drive's inputs I1 and I3 and output Q1 reach the ladder's image; the two status windows
  // come, the simulation tools go; Monitor again stops, Quit stops too.
  void ladderMonitorShowsTheDrivesImage() {
    StartDrive({"--stations", "1,4", "--set", kLadderRunSource, "--set", "765=1280", "--set", "771=256"});
    LinkTo("1");
    NewProject(false);
    run().OnlineEdit = true;
    platform::testing::QueueAnswer(platform::AnswerNo);  // "Do You Want To Read Program From Module ?"
    MonitorSingle(4, true);
    QVERIFY(guisupport::Logged(2011));
    QVERIFY(run().MonitorMode);
    QCOMPARE(state().kind, MonitorKind::Ladder);
    QVERIFY(project().LadderPage);  // switched from the parameter page
    QVERIFY(files()->Document()->ShowsLadderPage());
    QVERIFY(run().InputToolOpen && run().StatusToolOpen);
    QVERIFY(!run().AnalogToolOpen && !run().EncoderToolOpen);
    QVERIFY(!run().OnlineEdit);
    QCOMPARE(frame_->StatusText(MyFrame::StatusEditMode), QStringLiteral("Offline Edit"));
    QCOMPARE(frame_->StatusText(MyFrame::StatusLink), QStringLiteral("Linking   004"));
    QCOMPARE(frame_->StatusText(MyFrame::StatusVersion), QStringLiteral("Ver: 2.30"));
    QCOMPARE(frame_->StatusText(MyFrame::StatusLadder), QStringLiteral("Ladder status: Stop"));
    QVERIFY(!commands()->Window());

    Tick();
    QVERIFY(guisupport::ShownTexts().size() == 1);  // only the question
    QVERIFY(image().Bit(fv::ElementKind::I, 1) && !image().Bit(fv::ElementKind::I, 2) &&
            image().Bit(fv::ElementKind::I, 3));
    QVERIFY(image().Bit(fv::ElementKind::Q, 1) && !image().Bit(fv::ElementKind::Q, 2));

    // Run while monitoring goes to the monitored station without the picker.
    app_->Link().SetStation(1);
    {
      guisupport::DialogWatch watch;
      QVERIFY(client_->Execute(CmLadderRun));
      QCOMPARE(watch.Count(), 0);
    }
    QCOMPARE(DriveRegister(4, fv::link::reg::RunState), 1);
    QCOMPARE(DriveRegister(1, fv::link::reg::RunState), 0);
    Tick();
    QCOMPARE(frame_->StatusText(MyFrame::StatusLadder), QStringLiteral("Ladder status: Run"));

    // Monitor again on the ladder page stops.
    QVERIFY(client_->Execute(CmMonitor));
    QVERIFY(!run().MonitorMode && !run().LadderLive);
    QCOMPARE(state().kind, MonitorKind::None);
    QVERIFY(!run().InputToolOpen && !run().StatusToolOpen);
    QVERIFY(!image().Bit(fv::ElementKind::I, 1));
    QVERIFY(app_->Link().Linked());

    // Quit stops as well; the line stays.
    platform::testing::QueueAnswer(platform::AnswerNo);
    MonitorSingle(4, true);
    QVERIFY(run().MonitorMode && run().InputToolOpen);
    QVERIFY(client_->Execute(CmLadderQuit));
    QVERIFY(!run().MonitorMode && !run().LadderLive);
    QCOMPARE(state().kind, MonitorKind::None);
    QVERIFY(!run().InputToolOpen && !run().StatusToolOpen);
    QCOMPARE(frame_->StatusText(MyFrame::StatusVersion), QStringLiteral("Ver: x.xx"));
    QVERIFY(app_->Link().Linked());
  }

  // "Yes" to reading the program first: the drive's program replaces the project's, as Read
  // does, and the monitor starts on it.
  void ladderMonitorReadsTheProgramFirst() {
    StartDrive({"--stations", "1", "--set", kLadderRunSource});
    LinkTo("1");
    NewProject(true);
    fv::test::Rung(project().Ladder, 0, "I1", "i2", "--", "Q1");
    project().Ladder.RebuildJunctions();
    const auto inDrive = project().Ladder.cells;
    guisupport::WhenModal([](QDialog* d) {
      QCOMPARE(d->windowTitle(), QStringLiteral("Write"));
      guisupport::PressButton(d, 1);
    });
    QVERIFY(client_->Execute(CmWrite));
    NewProject(true);
    fv::test::Rung(project().Ladder, 0, "M3", "--", "--", "T1");
    project().Ladder.RebuildJunctions();
    project().ProjectModified = false;
    QVERIFY(project().Ladder.cells != inDrive);

    platform::testing::QueueAnswer(platform::AnswerYes);
    MonitorSingle(1, true);
    QVERIFY(run().MonitorMode);
    QVERIFY(run().InputToolOpen);
    QVERIFY(project().Ladder.cells == inDrive);
    QVERIFY(project().ProjectModified);
    QVERIFY(files()->Document()->ShowsLadderPage());
  }

  // A monitor on the other page changes what the project is: unsaved work is offered a save
  // first, the name follows the page as after a Read (pump.qpr watched as a ladder becomes
  // pump.plc, and back), and the next Save asks where to write; pump.qpr stays as it was.
  void monitorOnTheOtherPageRenamesTheProject() {
    StartDrive({"--stations", "1", "--set", kLadderRunSource});
    LinkTo("1");
    NewProject(false);
    platform::testing::QueueFileName(Path("pump.qpr"));
    platform::testing::QueueAnswer(platform::ButtonOk);  // "SAVE   OK !!"
    QVERIFY(client_->RunDirect(CmSave));
    QFile saved(Path("pump.qpr"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    project().ProjectModified = true;  // an unsaved parameter change

    platform::testing::ClearShownLog();
    platform::testing::QueueAnswer(platform::AnswerNo);  // "Do You Want To Save ?"
    platform::testing::QueueAnswer(platform::AnswerNo);  // "Do You Want To Read Program From Module ?"
    MonitorSingle(1, true);
    QVERIFY(guisupport::Logged(1004));
    QVERIFY(run().MonitorMode);
    QVERIFY(project().LadderPage);
    QCOMPARE(frame_->StatusText(MyFrame::StatusFileName), QStringLiteral("pump.plc"));
    QCOMPARE(QString::fromStdString(project().ProjectTitle), QStringLiteral("pump"));
    QVERIFY(fv::SaveNeedsName(project()));

    QVERIFY(client_->Execute(CmMonitor));  // ends the ladder monitor
    QVERIFY(!run().MonitorMode);
    platform::testing::QueueAnswer(platform::AnswerNo);  // "Do You Want To Save ?"
    MonitorSingle(1, false);
    QVERIFY(!project().LadderPage);
    QCOMPARE(frame_->StatusText(MyFrame::StatusFileName), QStringLiteral("pump.qpr"));
    QVERIFY(fv::SaveNeedsName(project()));  // still the program's choice
    saved.seek(0);
    QCOMPARE(saved.readAll(), bytes);
    QVERIFY(!QFile::exists(Path("pump.plc")));
  }

  // The user answers before anything changes: a kind change whose save is not completed (Save
  // As cancelled) leaves the page, the name, the station, the link field and the running
  // simulator as they were.
  void aKindChangeTheUserDoesNotCompleteChangesNothing() {
    StartDrive({"--stations", "1-2", "--set", kLadderRunSource});
    LinkTo("1-2");
    NewProject(true);
    QVERIFY(client_->Execute(CmLadderSimulator));
    QVERIFY(run().SimulationActive);
    project().ProjectModified = true;  // an unsaved ladder change
    const int station = app_->Link().Station();
    const auto stations = app_->Link().stations;
    const QString linkField = frame_->StatusText(MyFrame::StatusLink);
    const QString name = frame_->StatusText(MyFrame::StatusFileName);
    QCOMPARE(station, 1);

    platform::testing::ClearShownLog();
    platform::testing::QueueAnswer(platform::AnswerYes);  // "Do You Want To Save ?"
    platform::testing::QueueFileName(QString());          // the Save As chooser cancelled
    MonitorSingle(2, false);
    QVERIFY(guisupport::Logged(1004));
    QVERIFY(!run().MonitorMode);
    QVERIFY(project().LadderPage);
    QVERIFY(project().ProjectModified);
    QVERIFY(run().SimulationActive);
    QCOMPARE(app_->Link().Station(), station);
    QCOMPARE(app_->Link().stations, stations);
    QCOMPARE(frame_->StatusText(MyFrame::StatusLink), linkField);
    QCOMPARE(frame_->StatusText(MyFrame::StatusFileName), name);
  }

  // A running simulator stops before the drive's ladder is shown: its timers and tools go.
  void ladderMonitorStopsTheSimulatorFirst() {
    StartDrive({"--stations", "1", "--set", kLadderRunSource});
    LinkTo("1");
    NewProject(true);
    QVERIFY(client_->Execute(CmLadderSimulator));
    QVERIFY(run().SimulationActive && run().AnalogToolOpen);
    QVERIFY(client_->IsTimerRunning(TimerSecond));
    platform::testing::QueueAnswer(platform::AnswerNo);
    MonitorSingle(1, true);
    QVERIFY(run().MonitorMode);
    QVERIFY(!run().SimulationActive);
    QVERIFY(!client_->IsTimerRunning(TimerSecond) && !client_->IsTimerRunning(TimerMinute));
    QVERIFY(run().InputToolOpen && run().StatusToolOpen);
    QVERIFY(!run().AnalogToolOpen && !run().EncoderToolOpen);
  }

  // One station: it becomes the current station, its window opens, the poll fills its table and
  // RUN reaches its register 257 only.
  void singleStationMonitorCommandsItsStation() {
    StartDrive({"--stations", "1-3", "--set", kUpperLimit, "--set", kLowerLimit});
    LinkTo("1");
    NewProject(true);
    MonitorSingle(3, false);
    QVERIFY(run().MonitorMode);
    QCOMPARE(state().kind, MonitorKind::Single);
    QCOMPARE(state().station, 3);
    QCOMPARE(app_->Link().stations, std::vector<int>{3});
    QVERIFY(!project().LadderPage);  // switched to the parameter page
    QCOMPARE(frame_->StatusText(MyFrame::StatusLink), QStringLiteral("Linking   003"));
    QCOMPARE(frame_->StatusText(MyFrame::StatusModel), QStringLiteral("Model: ZUTHA*200040"));
    QVERIFY(commands()->Window());
    QVERIFY(commands()->Window()->Window()->isVisible());
    QCOMPARE(commands()->Window()->Window()->pos(), client_->mapToGlobal(QPoint(10, 10)));
    QCOMPARE(state().Table(3).horsepower, 1205);

    Tick();
    QCOMPARE(state().Table(3).upperLimit, 5000);
    QCOMPARE(state().Table(3).lowerLimit, 300);
    QCOMPARE(state().Table(1).upperLimit, fv::monitor::kDefaultUpperLimit);  // not polled

    state().Table(3).pending.run = true;
    client_->PostClientRequest(ClientRequestDriveCommand);
    QTRY_VERIFY(!state().Table(3).pending.run);
    QCOMPARE(DriveRegister(3, fv::link::reg::CommandWord) & 1, 1);
    QCOMPARE(DriveRegister(1, fv::link::reg::CommandWord) & 1, 0);

    // The user closes the window: monitoring ends, the line stays.
    commands()->Window()->Window()->close();
    QTRY_VERIFY(!run().MonitorMode);
    QCOMPARE(state().kind, MonitorKind::None);
    QTRY_VERIFY(!commands()->Window());
    QVERIFY(app_->Link().Linked());
  }

  // "1-12" with stations 1..12: all answer, the first page shows; a drive command goes to the
  // station the window acted on.
  void allStationMonitorOpensOnTheFirstPage() {
    StartDrive({"--stations", "1-12", "--set", kUpperLimit});
    LinkTo("1");
    NewProject(false);
    MonitorAll("1-12", QStringLiteral("monitor_select_dialog"));
    QVERIFY(run().MonitorMode);
    QCOMPARE(state().kind, MonitorKind::All);
    QCOMPARE(state().page, 0);
    for (int st = 1; st <= 12; ++st) QVERIFY(state().Present(st));
    QVERIFY(!state().Present(13));
    QCOMPARE(app_->Link().stations, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    QVERIFY(commands()->Window());
    QVERIFY(guisupport::ShownTexts().isEmpty());

    Tick();
    for (int st = 1; st <= 5; ++st) QCOMPARE(state().Table(st).upperLimit, 5000);
    QCOMPARE(state().Table(6).upperLimit, fv::monitor::kDefaultUpperLimit);  // another page

    state().actingStation = 4;
    state().Table(4).pending.run = true;
    client_->PostClientRequest(ClientRequestDriveCommand);
    QTRY_VERIFY(!state().Table(4).pending.run);
    QCOMPARE(DriveRegister(4, fv::link::reg::CommandWord) & 1, 1);
    QCOMPARE(DriveRegister(3, fv::link::reg::CommandWord) & 1, 0);
  }

  // No listed station answers: no message, the monitor opens on the first listed page, blank.
  void allStationMonitorWithNoStationAnswering() {
    StartDrive({"--stations", "1"});
    LinkTo("1");
    NewProject(false);
    MonitorAll("8-9");
    QVERIFY(guisupport::ShownTexts().isEmpty());
    QVERIFY(run().MonitorMode);
    QCOMPARE(state().kind, MonitorKind::All);
    QCOMPARE(state().page, 1);
    QVERIFY(!state().Present(8) && !state().Present(9));
    QVERIFY(commands()->Window());
  }

  // The station stops answering for one read: dialog 62 names it, Continue goes on and the next
  // poll runs without a message.
  void stationSilentForOneReadThenContinue() {
    // Link: 3 requests, start: 3, first poll: 4; the second poll's first read fails.
    StartDrive({"--stations", "1", "--fault", "no-reply#11+3"});
    LinkTo("1");
    NewProject(false);
    MonitorSingle(1, false);
    Tick();
    platform::testing::QueueAnswer(platform::ButtonOk);  // "&Continue"
    Tick();
    QVERIFY(guisupport::Logged(62, "dialog"));
    QVERIFY(guisupport::ShownTexts().contains("Communication Error !!\nStation: 001"));
    QVERIFY(run().MonitorMode && !run().MonitorErrorPending);
    QVERIFY(commands()->Window());
    const int shown = guisupport::ShownTexts().size();
    Tick();
    QCOMPARE(guisupport::ShownTexts().size(), shown);
    QVERIFY(app_->Link().Linked());
  }

  // Abort in the single-station monitor unlinks and closes the window.
  void stationSilentThenAbortUnlinks() {
    StartDrive({"--stations", "1", "--fault", "no-reply#11"});
    LinkTo("1");
    NewProject(false);
    MonitorSingle(1, false);
    Tick();
    platform::testing::QueueAnswer(platform::ButtonCancel);  // "&Abort"
    Tick();
    QVERIFY(guisupport::Logged(62, "dialog"));
    QVERIFY(!app_->Link().Linked());
    QVERIFY(!run().MonitorMode && !run().StationLinked);
    QTRY_VERIFY(!commands()->Window());
    QCOMPARE(frame_->StatusText(MyFrame::StatusLink), QStringLiteral("No station linked"));
    QCOMPARE(frame_->StatusText(MyFrame::StatusVersion), QStringLiteral("Ver: x.xx"));
  }

  // Abort for one station of the all-station monitor drops only that station.
  void abortInAllStationModeDropsOnlyThatStation() {
    // Link: 3 requests, link tests of 1..3: 3; station 2 is silent from then on.
    StartDrive({"--stations", "1-3", "--fault", "no-reply@2#7"});
    LinkTo("1");
    NewProject(false);
    MonitorAll("1-3");
    QVERIFY(state().Present(2));
    platform::testing::QueueAnswer(platform::ButtonCancel);  // "&Abort"
    Tick();
    QVERIFY(guisupport::ShownTexts().contains("Communication Error !!\nStation: 002"));
    QVERIFY(state().Present(1) && !state().Present(2) && state().Present(3));
    QVERIFY(run().MonitorMode && app_->Link().Linked());
    QVERIFY(commands()->Window());
    const int shown = guisupport::ShownTexts().size();
    Tick();
    QCOMPARE(guisupport::ShownTexts().size(), shown);
  }

  // ---- with the monitor windows: the buttons a person presses reach the drive

  // Dialog 43: RUN sends the drive command to the monitored station, and the next poll shows
  // the drive running.
  void singleStationWindowRunButton() {
    StartDrive({"--stations", "1-3"});
    LinkTo("1");
    NewProject(false);
    MonitorSingle(2, false);
    QDialog* w = commands()->Window()->Window();
    Tick();
    QCOMPARE(platform::Control<QLabel>(w, 103)->text(), QStringLiteral("STOP"));
    platform::Control<QPushButton>(w, 132)->click();  // "RUN"
    QTRY_COMPARE(DriveRegister(2, fv::link::reg::CommandWord) & 1, 1);
    QCOMPARE(DriveRegister(1, fv::link::reg::CommandWord) & 1, 0);
    QCOMPARE(DriveRegister(3, fv::link::reg::CommandWord) & 1, 0);
    Tick();
    QCOMPARE(platform::Control<QLabel>(w, 103)->text(), QStringLiteral("RUN"));
  }

  // Dialog 51 on page 1 (stations 6..10): station 7 stops answering; Abort blanks only its pane,
  // the others keep being polled, and RUN in pane 3 goes to station 8 only.
  void allStationWindowAbortDropsOnlyThatPane() {
    // Link: 3 requests, link tests of 1..12: 12; station 7 is silent from then on.
    StartDrive({"--stations", "1-12", "--set", kUpperLimit, "--fault", "no-reply@7#16"});
    LinkTo("1");
    NewProject(false);
    MonitorAll("1-12");
    QDialog* w = commands()->Window()->Window();
    platform::Control<QScrollBar>(w, 281)->setValue(1);
    QCOMPARE(state().page, 1);
    QVERIFY(platform::Control<QPushButton>(w, 298)->isEnabled());  // pane 2 "RUN": station 7

    platform::testing::QueueAnswer(platform::ButtonCancel);  // "&Abort"
    Tick();
    QVERIFY(guisupport::ShownTexts().contains("Communication Error !!\nStation: 007"));
    QVERIFY(!state().Present(7));
    QVERIFY(!platform::Control<QPushButton>(w, 298)->isEnabled());
    QVERIFY(platform::Control<QPushButton>(w, 355)->isEnabled());  // its "Link"
    for (int run : {293, 303, 308, 313}) QVERIFY(platform::Control<QPushButton>(w, run)->isEnabled());

    const int shown = guisupport::ShownTexts().size();
    Tick();
    QCOMPARE(guisupport::ShownTexts().size(), shown);
    for (int st : {6, 8, 9, 10}) QCOMPARE(state().Table(st).upperLimit, 5000);
    QVERIFY(run().MonitorMode && app_->Link().Linked());

    platform::Control<QPushButton>(w, 303)->click();  // pane 3 "RUN"
    QTRY_COMPARE(DriveRegister(8, fv::link::reg::CommandWord) & 1, 1);
    for (int st : {6, 9}) QCOMPARE(DriveRegister(st, fv::link::reg::CommandWord) & 1, 0);
  }

  // Two stations of the page fall silent after their first read of one step (a failed first read
  // would end the step): both Aborts blank their panes, not only the first one the step reports.
  void twoStationsDroppedInOneStep() {
    // Requests 1..15 link and test; page 1's step reads station 6 with 16..19, 7 with 20.. (its
    // second read, three attempts: 21..23), 8 with 24..27, 9 with 28..
    StartDrive({"--stations", "1-12", "--set", kUpperLimit, "--fault", "no-reply@7#21", "--fault", "no-reply@9#29"});
    LinkTo("1");
    NewProject(false);
    MonitorAll("1-12");
    QDialog* w = commands()->Window()->Window();
    platform::Control<QScrollBar>(w, 281)->setValue(1);
    platform::testing::QueueAnswer(platform::ButtonCancel);  // "&Abort" for station 7
    platform::testing::QueueAnswer(platform::ButtonCancel);  // and for station 9
    Tick();
    QVERIFY(!state().Present(7) && !state().Present(9));
    for (int run : {298, 308}) QVERIFY(!platform::Control<QPushButton>(w, run)->isEnabled());  // panes 2, 4
    for (int link : {355, 152}) QVERIFY(platform::Control<QPushButton>(w, link)->isEnabled());
    for (int run : {293, 303, 313}) QVERIFY(platform::Control<QPushButton>(w, run)->isEnabled());
  }

  // RUN on pane 1 and on pane 2 before either request ran: each drive gets its own command.
  void pressesOnTwoPanesReachTheirOwnStations() {
    StartDrive({"--stations", "1-5"});
    LinkTo("1");
    NewProject(false);
    MonitorAll("1-5");
    QDialog* w = commands()->Window()->Window();
    platform::Control<QPushButton>(w, 293)->click();  // pane 1 "RUN"
    platform::Control<QPushButton>(w, 298)->click();  // pane 2 "RUN"
    QTRY_COMPARE(DriveRegister(2, fv::link::reg::CommandWord) & 1, 1);
    QTRY_COMPARE(DriveRegister(1, fv::link::reg::CommandWord) & 1, 1);
    QCOMPARE(DriveRegister(3, fv::link::reg::CommandWord) & 1, 0);
    QVERIFY(!state().Table(1).pending.Any() && !state().Table(2).pending.Any());
  }

  void unlinkEndsTheMonitorAndClosesItsWindow() {
    StartDrive({"--stations", "1"});
    LinkTo("1");
    NewProject(false);
    MonitorSingle(1, false);
    QVERIFY(commands()->Window());
    guisupport::WhenModal([](QDialog* d) { guisupport::PressButton(d, 106); });
    QVERIFY(client_->Execute(CmLink));
    QVERIFY(!app_->Link().Linked());
    QVERIFY(!run().MonitorMode);
    QCOMPARE(state().kind, MonitorKind::None);
    QTRY_VERIFY(!commands()->Window());
    QCOMPARE(frame_->StatusText(MyFrame::StatusLink), QStringLiteral("No station linked"));
    QVERIFY(!client_->Status(CmMonitor).enabled);
  }
};

QTEST_MAIN(MonitorCommandsTest)
#include "monitor_commands.moc"
