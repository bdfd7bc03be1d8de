// The ladder monitor's document side and the two online writes, against fvdrive on a
// pseudo-terminal: the ladder page, its I/O strip, the Input Status Tool and the Inverter Status
// window showing the drive; an input forced through the tool; a parameter written with online
// editing on; a changed timer preset written while monitoring; a silent drive during a write.
#include <QtTest>

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

#include "../e2e/DriveProcess.h"
#include "app/CommandIds.h"
#include "app/KeyCodes.h"
#include "app/Notifications.h"
#include "app/platform/Messages.h"
#include "app/platform/Texts.h"
#include "app/ui/MyEditClient.h"
#include "ladder/FunctionBlockKind.h"
#include "ladder/ui/LadderPage.h"
#include "link/LinkProcedures.h"
#include "link/LinkSession.h"
#include "link/RegisterMap.h"
#include "link/ui/GuiLinkUi.h"
#include "link/ui/LinkCommands.h"
#include "monitor/Monitor.h"
#include "monitor/ui/OnlineWrites.h"
#include "parameters/ui/ParameterPage.h"
#include "project/ParameterTable.h"
#include "project/ui/FileCommands.h"
#include "project/ui/MyEditChild.h"
#include "simulator/ui/INVStatusList.h"
#include "simulator/ui/SimInDialog.h"
#include "simulator/ui/SimulatorController.h"
#include "support/AppFixture.h"
#include "support/Dialogs.h"
#include "tests/unit/ladder/ProgramBuilder.h"

using fv::ElementKind;
using fv::e2e::DriveProcess;
using fv::monitor::StepResult;
using namespace fv::app;

namespace {

// A write the drive received, from its frame log.
struct LoggedWrite {
  int function = 0;  // 0x06 or 0x10
  int reg = 0;
  int value = 0;  // function 06: the value; 10: the register count
  bool operator==(const LoggedWrite&) const = default;
};

int Hex(const QString& s) { return s.toInt(nullptr, 16); }

// Inverter Status controls.
constexpr int kRunStop = 101;
constexpr int kSetFrequency = 105;
constexpr int kOutputFrequency = 109;

bool IsMagenta(QRgb c) { return qRed(c) > 200 && qBlue(c) > 200 && qGreen(c) < 100; }

}  // namespace

class MonitorLiveTest : public QObject, guisupport::AppFixture {
  Q_OBJECT

  std::unique_ptr<DriveProcess> drive_;
  QTemporaryDir logDir_;
  QString log_;
  int logMark_ = 0;
  StepResult lastStep_ = StepResult::Skipped;

  // fvdrive (one station, model 1205, 1-00 = 3: the ladder runs in the drive) behind port 1,
  // logging its frames; then the program, linked to station 1.
  void StartDrive(std::vector<std::string> args) {
    log_ = logDir_.filePath(QStringLiteral("frames.log"));
    args.insert(args.end(), {"--stations", "1", "--model", "1205", "--set", "9=3", "--log", log_.toStdString()});
    drive_ = std::make_unique<DriveProcess>(std::move(args));
    QVERIFY(drive_->Started());
    qputenv("FV_PORTS", QByteArray::fromStdString(drive_->Link()));
    StartApp();
    guisupport::WhenModal([](QDialog* d) {
      auto* edit = platform::Control<QLineEdit>(d, 110);
      edit->clear();
      QTest::keyClicks(edit, QStringLiteral("1"));
      guisupport::PressButton(d, 1);
    });
    QVERIFY(client_->Execute(CmLink));
    QVERIFY(app_->Link().Linked());
  }

  fv::link::ui::GuiLinkUi& Ui() { return fv::link::ui::LinkCommands::Of(frame_)->Ui(); }
  SimulatorController* Sim() { return SimulatorController::Of(client_); }

  // What the frame log holds after the mark: the writes the drive received.
  std::vector<LoggedWrite> WritesSinceMark() {
    QFile f(log_);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QStringList lines = QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
    std::vector<LoggedWrite> out;
    for (int i = logMark_; i < lines.size(); ++i) {
      const int at = lines[i].indexOf(QStringLiteral(" rx :"));
      if (at < 0) continue;
      const QString frame = lines[i].mid(at + 4);
      const int function = Hex(frame.mid(3, 2));
      if (function != 0x06 && function != 0x10) continue;
      out.push_back({function, Hex(frame.mid(5, 4)), Hex(frame.mid(9, 4))});
    }
    return out;
  }
  void MarkLog() {
    QFile f(log_);
    QVERIFY(f.open(QIODevice::ReadOnly));
    logMark_ = int(QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts).size());
  }

  int DriveRegister(uint16_t r) {
    fv::link::LinkSession& s = app_->Link();
    if (s.Request([r](fv::link::CommPg& c) { return c.ReadRegisters(r, 1); }) != fv::link::LinkResult::Ok) return -1;
    return s.Value();
  }

  // The project's program goes to the drive and its ladder runs there.
  void WriteAndRunLadder() {
    QCOMPARE(fv::link::WriteTransfer(app_->Link(), project(), run(), Ui(), "1", false).result,
             fv::link::ProcedureResult::Done);
    guisupport::WhenModal([](QDialog* d) { guisupport::PressButton(d, 1); });  // station picker: 1
    QCOMPARE(fv::link::RunLadder(app_->Link(), project(), run(), Ui()), fv::link::ProcedureResult::Done);
    QVERIFY(guisupport::ShownTexts().isEmpty());
  }

  // The ladder monitor as the Monitor command starts it, without reading the program first;
  // the client's tick then runs the ladder poll step.
  void StartLadderMonitor() {
    platform::testing::QueueAnswer(platform::AnswerNo);  // "Do You Want To Read Program From Module ?"
    const fv::monitor::LadderStart s = fv::monitor::StartLadderMonitor(app_->Link(), project(), run(), app_->Live(),
                                                                     app_->Monitor(), Ui());
    QVERIFY(s.started && s.complete);
    // The client sets communication busy around its poll step.
    client_->SetMonitorPollStep([this] {
      lastStep_ = fv::monitor::LadderPollStep(app_->Link(), run(), app_->Live(), app_->Monitor(), Ui()).result;
    });
    client_->SendDocumentNotification(NotifyRepaint);
    client_->ApplyToolWants({fv::ToolWant::Show, fv::ToolWant::Show, fv::ToolWant::Hide, fv::ToolWant::Hide});
    QVERIFY(run().InputToolOpen && run().StatusToolOpen);
  }
  void PollTick() {
    lastStep_ = StepResult::Skipped;
    Tick();
    QCOMPARE(lastStep_, StepResult::Done);
  }
  // Ticks until `done` holds (the drive's own scan and ramp run in real time), at most 20.
  template <class Done>
  void PollUntil(Done done) {
    for (int i = 0; i < 20 && !done(); ++i) {
      QTest::qWait(150);
      PollTick();
    }
    QVERIFY(done());
  }

  LadderPage* Ladder() { return static_cast<LadderPage*>(files()->Document()->LadderPageObject()); }
  QImage Page() { return Ladder()->grab().toImage(); }
  // Whether the strip's mark line at `y` has magenta ink under character `column`.
  static bool StripMark(const QImage& img, int y, int column) {
    for (int x = 4 + 8 * column; x < 4 + 8 * column + 8; ++x)
      for (int dy = 0; dy < 14; ++dy)
        if (IsMagenta(img.pixel(x, y + dy))) return true;
    return false;
  }

  // The parameter page with online editing on: Space on the row of `code`, `text` typed, OK.
  void EnterOnline(int code, const QString& text) {
    ParameterPage* page = files()->Document()->ParameterPageObject();
    QVERIFY(page);
    client_->SendDocumentNotification(NotifyResetParameterScroll);
    const int row = fv::RowOfSlot(code / 100, code % 100);
    for (int i = 0; i < row; ++i) client_->HandleKeyDown(VkDown);
    QCOMPARE(page->Nav().Selected(), row);
    guisupport::OnModal([text](QWidget* d) {
      auto* edit = platform::Control<QLineEdit>(d, 101);
      edit->selectAll();
      edit->del();
      QTest::keyClicks(edit, text);
      platform::Control<QPushButton>(d, 1)->click();
    });
    client_->HandleKeyDown(VkSpace);
  }
  QString ShownSetting(int code) {
    const auto& texts = files()->Document()->ParameterPageObject()->Texts();
    return QString::fromStdString(texts[static_cast<size_t>(fv::RowOfSlot(code / 100, code % 100))].Setting);
  }

 private Q_SLOTS:
  void initTestCase() { guisupport::BindTexts(); }

  void cleanup() {
    app_.reset();
    drive_.reset();
  }

  // The drive runs I3 -> Q1 with S3 a ladder input (5-02 = 24), terminal S2 and relay R2
  // switched on by the command word (bits 6 and 13) and the motor at 5.00 Hz. Pressing I3's "o" in the Input Status Tool
  // makes the next poll write 765 with bit 10; the drive's scan turns Q1 on; the page, the strip
  // and the Inverter Status window show what the drive reports.
  void ladderPageAndToolsShowTheDrive() {
    StartDrive({"--set", "55=24", "--set", "257=8257", "--set", "258=500"});
    project().LadderPage = true;
    QVERIFY(CreateProject());
    fv::test::Rung(project().Ladder, 0, "I3", "--", "--", "Q1");
    project().Ladder.RebuildJunctions();
    WriteAndRunLadder();
    StartLadderMonitor();
    PollTick();
    QVERIFY(run().MonitorMode && run().LadderLive);
    QCOMPARE(app_->Live().simulator.image.Bit(ElementKind::Q, 1), uint8_t(0));

    // Only the inputs the drive hands to the ladder can be forced.
    SimInDialog* tool = Sim()->InputTool();
    QVERIFY(tool);
    QVERIFY(tool->OnButton(ElementKind::I, 3)->isEnabled());
    QVERIFY(!tool->OnButton(ElementKind::I, 1)->isEnabled());
    QVERIFY(tool->OnButton(ElementKind::M, 1)->isEnabled());

    // The drive's scan takes terminal S2 into its I2.
    PollUntil([&] { return app_->Live().simulator.image.Bit(ElementKind::I, 2) == 1; });
    MarkLog();
    tool->OnButton(ElementKind::I, 3)->click();
    QVERIFY(WritesSinceMark().empty());  // nothing goes out until the poll
    PollTick();
    // 765 carries the image's I1..I7 in bits 8..14 (I2 is on: terminal S2).
    const auto forced = WritesSinceMark();
    QCOMPARE(forced.size(), size_t(1));
    QCOMPARE(forced[0].function, 0x06);
    QCOMPARE(forced[0].reg, int(fv::link::reg::ForceInputs));
    QCOMPARE(forced[0].value, (1 << 9) | (1 << 10));
    PollUntil([&] { return app_->Live().simulator.image.Bit(ElementKind::Q, 1) == 1; });
    QCOMPARE(app_->Live().simulator.image.Bit(ElementKind::I, 3), uint8_t(1));
    QVERIFY(tool->OnButton(ElementKind::I, 3)->isChecked());

    // Q1's coil in magenta. The strip's terminal lines are the drive's register 290, not the
    // image: S2 and R2 on (R1 too, the ladder's Q1 drives it); S3 off, though the ladder's I3
    // is forced on; the image's Q2 is off.
    const QImage shown = Page();
    const int X = run().ToolAnchorX1;
    QCOMPARE(QColor(shown.pixel(X + 400 + 21, 65)), QColor(255, 0, 255));
    QVERIFY(!StripMark(shown, 393, 0));  // S1
    QVERIFY(StripMark(shown, 393, 3));   // S2
    QVERIFY(!StripMark(shown, 393, 6));  // S3
    QVERIFY(StripMark(shown, 427, 6));   // R1
    QVERIFY(StripMark(shown, 427, 9));   // R2
    QCOMPARE(app_->Live().simulator.image.Bit(ElementKind::Q, 2), uint8_t(0));

    // The Inverter Status window: running at the drive's 5.00 Hz.
    INVStatusList* status = Sim()->StatusTool();
    QVERIFY(status);
    PollUntil([&] { return app_->Live().driveValues.w[1] == 500; });
    QCOMPARE(status->ShownText(kRunStop), QStringLiteral("RUN"));
    QCOMPARE(status->ShownText(kSetFrequency), QStringLiteral("005.00"));
    QCOMPARE(status->ShownText(kOutputFrequency), QStringLiteral("005.00"));
    if (qEnvironmentVariableIsSet("FV_SCREENSHOT_DIR")) {
      // The whole screen: the tool windows are windows of their own.
      QTest::qWait(300);
      guisupport::SaveShot(frame_->screen()->grabWindow(0).toImage(), "monitor_live_ladder");
    }

    // I3 off again: the next write has bit 10 clear, and the drive's Q1 follows.
    MarkLog();
    tool->OffButton(ElementKind::I, 3)->click();
    PollTick();
    QCOMPARE(WritesSinceMark(), (std::vector<LoggedWrite>{{0x06, fv::link::reg::ForceInputs, 1 << 9}}));
    PollUntil([&] { return app_->Live().simulator.image.Bit(ElementKind::Q, 1) == 0; });
  }

  // The block box shows the drive's count of the counter under the cursor.
  void blockBoxShowsTheDrivesCurrentValue() {
    const int current = fv::BlockInfoOf(ElementKind::C)->CurrentRegister(2);
    StartDrive({"--set", QStringLiteral("%1=37").arg(current).toStdString()});
    project().LadderPage = true;
    QVERIFY(CreateProject());
    fv::test::Rung(project().Ladder, 0, "I1", "--", "--", "C2");
    project().Ladder.RebuildJunctions();
    StartLadderMonitor();
    Ladder()->Editor().CursorColumn = 6;
    client_->SendDocumentNotification(NotifyRedraw);
    QCOMPARE(run().InfoBlockKind, fv::DocumentBlockCode(ElementKind::C));
    QCOMPARE(run().InfoBlockNumber, 2);
    PollTick();
    QCOMPARE(app_->Live().simulator.counters[2].count, 37);
  }

  // 15-06 = 1112 with online editing: asked with 6023, written, and the project's 15-06 reads
  // 0 afterwards; another parameter becomes the project's value.
  void onlineParameterWrite() {
    StartDrive({});
    project().LadderPage = false;
    QVERIFY(CreateProject());
    run().OnlineEdit = true;
    project().ProjectModified = false;

    platform::testing::QueueAnswer(platform::AnswerYes);  // 6023
    platform::testing::QueueAnswer(platform::ButtonOk);   // dialog 55
    MarkLog();
    EnterOnline(1506, QStringLiteral("1112"));
    QCOMPARE(project().ParameterTable[15][6].Setting, 0);  // not before the drive took it
    QTRY_VERIFY(guisupport::Logged(55, "dialog"));
    QVERIFY(guisupport::Logged(6023));
    QCOMPARE(WritesSinceMark().front().reg, int(fv::link::ParameterRegister(1506)));
    QCOMPARE(project().ParameterTable[15][6].Setting, 0);
    QCOMPARE(ShownSetting(1506), QStringLiteral("0       "));

    platform::testing::QueueAnswer(platform::ButtonOk);  // dialog 55
    EnterOnline(302, QStringLiteral("7.5"));
    QTRY_COMPARE(project().ParameterTable[3][2].Setting, 75);
    QCOMPARE(DriveRegister(fv::link::ParameterRegister(302)), 75);
    QCOMPARE(ShownSetting(302), QStringLiteral("7.5     "));
    QVERIFY(project().ProjectModified);
  }

  // 0-00 = 0 makes the drive reset 3-00: the write reads 3-00 first and puts it back.
  void zeroForParameterZeroKeepsTheDrivesUpperLimit() {
    StartDrive({"--set", QStringLiteral("%1=4500").arg(fv::link::ParameterRegister(300)).toStdString()});
    project().LadderPage = false;
    QVERIFY(CreateProject());
    run().OnlineEdit = true;
    project().ParameterTable[0][0].Setting = 1;
    platform::testing::QueueAnswer(platform::ButtonOk);  // dialog 55
    EnterOnline(0, QStringLiteral("0"));
    QTRY_VERIFY(guisupport::Logged(55, "dialog"));
    QCOMPARE(project().ParameterTable[0][0].Setting, 0);
    QCOMPARE(DriveRegister(fv::link::ParameterRegister(300)), 4500);
  }

  // Timer 1's presets changed while monitoring: only registers 613 and 614 are written.
  void changedTimerPresetWritesOnlyItsPresets() {
    StartDrive({});
    project().LadderPage = true;
    QVERIFY(CreateProject());
    fv::test::Rung(project().Ladder, 0, "I1", "--", "--", "T1");
    project().Ladder.RebuildJunctions();
    StartLadderMonitor();
    PollTick();
    // Presets 12.3 s and 4.5 s as the coil dialog stores them (d1 d2, d3 d4 in BCD).
    auto& d = project().Ladder.TimerTable[1].d;
    d[1] = 0x01, d[2] = 0x23, d[3] = 0x00, d[4] = 0x45;
    run().ChangedBlockKind = fv::DocumentBlockCode(ElementKind::T);
    run().ChangedBlockNumber = 1;
    MarkLog();
    client_->SendDocumentNotification(NotifyAskOnlineBlockWrite);
    QTRY_VERIFY(!WritesSinceMark().empty());
    QCOMPARE(WritesSinceMark(), (std::vector<LoggedWrite>{{0x10, 608 + 5, 2}}));
    QCOMPARE(DriveRegister(613), 123);
    QCOMPARE(DriveRegister(614), 45);
    QVERIFY(project().ProjectModified);
    QVERIFY(run().MonitorMode);
  }

  // The drive stops answering during an online write while monitoring: dialog 11; Continue
  // keeps monitoring, Abort unlinks through the hook; neither project nor drive takes the value.
  void silentDriveDuringAnOnlineWrite() {
    StartDrive({"--fault", "no-reply#30"});
    project().LadderPage = false;
    QVERIFY(CreateProject());
    platform::testing::QueueAnswer(platform::AnswerNo);
    QVERIFY(fv::monitor::StartLadderMonitor(app_->Link(), project(), run(), app_->Live(), app_->Monitor(), Ui()).started);
    // The Monitor command switches online editing off; on again, the write meets the monitor's
    // failure row (dialog 11).
    run().OnlineEdit = true;
    auto* writes = frame_->findChild<fv::monitor::ui::OnlineWrites*>();
    QVERIFY(writes);
    int unlinked = 0;
    writes->onUnlinked = [&] { ++unlinked; };
    // Requests until the drive falls silent: the next request, the write, gets no answer.
    while (app_->Link().Request([](fv::link::CommPg& c) { return c.ReadRunState(); }) == fv::link::LinkResult::Ok) {
    }
    const int before = project().ParameterTable[3][2].Setting;
    platform::testing::ClearShownLog();
    platform::testing::QueueAnswer(platform::ButtonOk);  // dialog 11: "&Continue"
    EnterOnline(302, QStringLiteral("7.5"));
    QTRY_VERIFY(guisupport::Logged(11, "dialog"));
    QVERIFY(guisupport::ShownTexts().contains("Communication Error!!\nStation: 001"));
    QCOMPARE(project().ParameterTable[3][2].Setting, before);
    QVERIFY(run().MonitorMode && app_->Link().Linked());
    QCOMPARE(unlinked, 0);

    platform::testing::ClearShownLog();
    platform::testing::QueueAnswer(platform::ButtonCancel);  // dialog 11: "&Abort"
    EnterOnline(302, QStringLiteral("7.5"));
    QTRY_VERIFY(guisupport::Logged(11, "dialog"));
    QTRY_COMPARE(unlinked, 1);
    QCOMPARE(project().ParameterTable[3][2].Setting, before);
    QVERIFY(!run().MonitorMode && !app_->Link().Linked() && !run().StationLinked);
  }
};

QTEST_MAIN(MonitorLiveTest)
#include "monitor_live.moc"
