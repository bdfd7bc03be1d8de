// The simulator in the program: Operation > Ladder Simulator start and stop, the double-use
// refusal, auto-stop, the tick's scan driven by the test, and the four tool windows.
#include "app/CommandIds.h"
#include "app/Notifications.h"
#include "app/platform/Channels.h"
#include "app/platform/Messages.h"
#include "app/platform/Texts.h"
#include "app/ui/MyApp.h"
#include "app/ui/MyEditClient.h"
#include "project/ui/FileCommands.h"
#include "project/ui/MyEditChild.h"
#include "simulator/SimulationTools.h"
#include "simulator/ui/INVStatusList.h"
#include "simulator/ui/SimAnaInDialog.h"
#include "simulator/ui/SimEncInDialog.h"
#include "simulator/ui/SimInDialog.h"
#include "simulator/ui/SimulatorController.h"
#include "support/AppFixture.h"
#include "support/Dialogs.h"
#include "tests/unit/ladder/ProgramBuilder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QMdiSubWindow>
#include <QPainter>
#include <QtTest>

#include <memory>

using namespace fv::app;
using fv::ElementKind;
using guisupport::PressButton;

namespace {

// Stands in for the document window: records the codes and hands them to the simulator first,
// as the document window does before its page repaints.
struct DocumentStandIn : QWidget, platform::NotificationTarget {
  // Stays null until init sets it. While it is null, codes are only recorded.
  SimulatorController* sim = nullptr;
  std::vector<int> codes;
  void Notify(int channel, int code) override {
    if (channel != ChannelDocument) return;
    // The code is recorded before it is forwarded, so the order in codes is the order in which the
    // codes were sent.
    codes.push_back(code);
    if (sim) sim->DocumentNotify(code);
  }
};

// Tries the four tool types in turn. Any other object gives null.
QDialog* WindowOf(QObject* tool) {
  if (auto* t = qobject_cast<SimInDialog*>(tool)) return t->Window();
  if (auto* t = qobject_cast<SimAnaInDialog*>(tool)) return t->Window();
  if (auto* t = qobject_cast<SimEncInDialog*>(tool)) return t->Window();
  if (auto* t = qobject_cast<INVStatusList*>(tool)) return t->Window();
  return nullptr;
}

}  // namespace

class SimulatorTest : public QObject, guisupport::AppFixture {
  Q_OBJECT
  SimulatorController* sim_ = nullptr;
  // Owned by its MDI sub-window. It is null after OpenThroughFileCommands deletes that window,
  // which is why cleanup checks it.
  DocumentStandIn* doc_ = nullptr;

  fv::LadderProgram& ladder() { return app_->Project().Ladder; }
  const fv::LadderSimulator& core() const { return sim_->Simulator(); }
  // Reads the live image bit of kind k and number n, for example Bit(ElementKind::Q, 1) for Q1.
  uint8_t Bit(ElementKind k, int n) const { return core().image.Bit(k, n); }
  // Runs the menu command and reports whether simulation became active. It returns false when the
  // start is refused, as with a double-used coil.
  bool Start() {
    client_->Execute(CmLadderSimulator);
    return run().SimulationActive;
  }
  std::vector<int> CodesSince(size_t from) const {
    // Returns the codes recorded from index from onward. from must not exceed the number already
    // recorded.
    return std::vector<int>(doc_->codes.begin() + static_cast<long>(from), doc_->codes.end());
  }
  // Replays "q3 u1 > + -" on the analog tool: quantity, unit index, next digit, minus, plus.
  void Play(SimAnaInDialog* tool, const QString& script) {
    for (const QString& step : script.split(' ', Qt::SkipEmptyParts)) {
      // "q3" selects index 2 of control 102, that is V3. "u1" selects index 1 of control 105
      // unchanged. ">" presses 116, "-" presses 117, and any other step presses 118.
      if (step[0] == 'q')
        platform::Control<QComboBox>(tool->Window(), 102)->setCurrentIndex(step.mid(1).toInt() - 1);
      else if (step[0] == 'u')
        platform::Control<QComboBox>(tool->Window(), 105)->setCurrentIndex(step.mid(1).toInt());
      else
        PressButton(tool->Window(), step == ">" ? 116 : step == "-" ? 117 : 118);
    }
  }
  void Play(SimEncInDialog* tool, const QString& script) {
    for (const QString& step : script.split(' ', Qt::SkipEmptyParts))
      for (QChar c : step) PressButton(tool->Window(), c == '>' ? 116 : c == '-' ? 117 : c == '+' ? 118 : 101);
  }

  // Swaps the stand-in for the real document window: the test program saved as a ladder file
  // and opened through File > Open. Null when the file commands are not in this build.
  MyEditChild* OpenThroughFileCommands() {
    if (!files() || !client_->HasHandler(CmOpen)) return nullptr;
    // The active window and the client's document window are unbound before the sub-window is
    // deleted, so that neither keeps a pointer to it. Deleting the sub-window also deletes doc_,
    // which it owns.
    platform::SetActiveDocumentWindow(run(), nullptr);
    client_->SetDocumentWindow(nullptr);
    delete doc_->parentWidget();
    doc_ = nullptr;
    // Cleared so that the run state shows no open document before the file is opened.
    run().DocumentOpen = false;
    return OpenAsFile(QStringLiteral("sim.plc"));
  }

 private Q_SLOTS:
  void initTestCase() { guisupport::BindTexts(); }

  void init() {
    StartApp();
    // The controller is looked up through the client. Every test below needs it.
    sim_ = SimulatorController::Of(client_);
    QVERIFY2(sim_, "the application makes the simulator's controller");
    doc_ = new DocumentStandIn;
    doc_->sim = sim_;
    QMdiSubWindow* window = client_->addSubWindow(doc_);
    window->show();
    client_->SetDocumentWindow(window);
    platform::SetActiveDocumentWindow(run(), doc_);
    frame_->LayoutDocumentWindow(true, true);
    run().DocumentOpen = true;
    project().LadderPage = true;
    // Line 0: I1 -- -- Q1. Line 1: I2 -- -- M3. Line 2: -- -- -- H1, counting up (I3 off).
    fv::test::Rung(ladder(), 0, "I1", "--", "--", "Q1");
    fv::test::Rung(ladder(), 1, "I2", "--", "--", "M3");
    fv::test::Rung(ladder(), 2, "--", "--", "--", "H1");
    // Fills H1's compare table. The offsets are those the test helpers write.
    auto& h1 = ladder().EncoderCompareTable[1].d;
    h1[0] = 0;  // mode 1
    fv::test::SetBcd(&h1[1], 9999);
    fv::test::SetBcd(&h1[3], 1);
    fv::test::SetRef(&h1[5], "I3");
    fv::test::SetRef(&h1[7], "I4");
    h1[9] = 0;  // no ten-thousands in A2 or C
    // Junctions are rebuilt after the rungs change, and command states are refreshed so that they
    // reflect the new program and the open document.
    ladder().RebuildJunctions();
    client_->RefreshCommands();
  }

  void cleanup() {
    if (doc_) platform::SetActiveDocumentWindow(run(), nullptr);
    app_.reset();
  }

  void startSetsTheModeTimersAndOpensTheFourTools() {
    QVERIFY(client_->Status(CmLadderSimulator).enabled);
    QVERIFY(!client_->Status(CmAnalogTool).enabled);
    const size_t before = doc_->codes.size();
    QVERIFY(Start());
    QVERIFY(run().LadderLive && run().LadderRunning && !run().MonitorMode);
    QCOMPARE(frame_->StatusText(MyFrame::StatusLadder), QStringLiteral("Ladder status: Run"));
    QVERIFY(client_->IsTimerRunning(TimerSecond) && client_->IsTimerRunning(TimerMinute));
    // The start code comes first, then a repaint, then the show codes in the order input, status,
    // analog, encoder.
    QCOMPARE(CodesSince(before), (std::vector<int>{NotifySimulatorStart, NotifyRepaint, NotifyShowInputTool,
                                            NotifyShowStatusTool, NotifyShowAnalogTool,
                                            NotifyShowEncoderTool}));
    QVERIFY(run().InputToolOpen && run().StatusToolOpen && run().AnalogToolOpen && run().EncoderToolOpen);
    // Each tool where the layout anchors put it, in the document's client coordinates.
    const int x1 = run().ToolAnchorX1, y = run().ToolAnchorY;
    const std::pair<QObject*, QPoint> placed[] = {
        {sim_->InputTool(), {0, y + 71}},
        {sim_->AnalogTool(), {x1 + 469, y + 20}},
        {sim_->EncoderTool(), {x1 + 469, y + 181}},
        {sim_->StatusTool(), {x1 + 220, y + 130}},
    };
    for (auto [tool, at] : placed) {
      QVERIFY(tool);
      QVERIFY(WindowOf(tool)->isVisible());
      QCOMPARE(WindowOf(tool)->pos(), doc_->mapToGlobal(at));
    }
    QCOMPARE(sim_->InputTool()->Window()->windowTitle(), QStringLiteral("Input Status Tool"));
    QCOMPARE(sim_->StatusTool()->Window()->windowTitle(), QStringLiteral("Inverter Status"));
    QVERIFY(client_->Status(CmLadderSimulator).checked.value_or(false));
    QVERIFY(client_->Status(CmAnalogTool).checked.value_or(false));
  }

  void inputToolButtonDrivesQ1FromTheNextTick() {
    QVERIFY(Start());
    SimInDialog* tool = sim_->InputTool();
    QAbstractButton* on = tool->OnButton(ElementKind::I, 1);
    QAbstractButton* off = tool->OffButton(ElementKind::I, 1);
    QVERIFY(off->isChecked() && !on->isChecked());
    // The click writes I1 into the image at once and marks it changed, but Q1 stays 0 until a tick
    // scans the rung.
    on->click();
    QCOMPARE(Bit(ElementKind::I, 1), uint8_t(1));
    QVERIFY(on->isChecked() && !off->isChecked());
    QCOMPARE(sim_->InputLink().changedI[1], uint8_t(1));
    QCOMPARE(Bit(ElementKind::Q, 1), uint8_t(0));
    Tick();
    QCOMPARE(Bit(ElementKind::Q, 1), uint8_t(1));
    QCOMPARE(core().clock.ticks, 1u);
    // Pressing "o" again keeps it on (a checkable button would have toggled itself off).
    on->click();
    QVERIFY(on->isChecked());
    off->click();
    Tick();
    QCOMPARE(Bit(ElementKind::Q, 1), uint8_t(0));
    QVERIFY(off->isChecked() && !on->isChecked());
  }

  void relaySetByHandLastsUntilItsCoilIsScanned() {
    QVERIFY(Start());
    SimInDialog* tool = sim_->InputTool();
    // Sets M3 by hand, and the link records the change.
    tool->OnButton(ElementKind::M, 3)->click();
    QVERIFY(tool->OnButton(ElementKind::M, 3)->isChecked());
    QCOMPARE(sim_->InputLink().changedM[3], uint8_t(1));
    Tick();  // M3's coil is unpowered (I2 off): the scan resets it and the tool follows
    QCOMPARE(Bit(ElementKind::M, 3), uint8_t(0));
    QVERIFY(tool->OffButton(ElementKind::M, 3)->isChecked());
    QVERIFY(!tool->OnButton(ElementKind::M, 3)->isChecked());
  }

  void secondsAndMinutesCountOnlyWhileSimulating() {
    // A second's tick before the start is ignored. After the start, two second ticks and one
    // minute tick give 2 and 1.
    client_->OnTimer(TimerSecond);
    QCOMPARE(core().clock.seconds, 0u);
    QVERIFY(Start());
    client_->OnTimer(TimerSecond);
    client_->OnTimer(TimerSecond);
    client_->OnTimer(TimerMinute);
    QCOMPARE(core().clock.seconds, 2u);
    QCOMPARE(core().clock.minutes, 1u);
  }

  void stopClosesTheToolsAndClearsEveryState() {
    QVERIFY(Start());
    sim_->InputTool()->OnButton(ElementKind::I, 1)->click();
    Play(sim_->AnalogTool(), "+");
    // I1 on, V1 raised by one press and a drive value set, so the stop has something to clear in
    // each kind of state.
    sim_->DriveValues().w[0] = 6000;
    Tick();
    QCOMPARE(Bit(ElementKind::Q, 1), uint8_t(1));
    // QPointer becomes null once the dialog is deleted, which shows whether the stop deletes the
    // window or only hides it.
    QPointer<QDialog> input = sim_->InputTool()->Window();
    const size_t before = doc_->codes.size();
    client_->Execute(CmLadderSimulator);
    QVERIFY(!run().SimulationActive && !run().LadderLive && !run().LadderRunning && !run().MonitorMode);
    QCOMPARE(frame_->StatusText(MyFrame::StatusLadder), QStringLiteral("Ladder status: Stop"));
    QVERIFY(!client_->IsTimerRunning(TimerSecond) && !client_->IsTimerRunning(TimerMinute));
    // The stop sends a repaint first, then hides the tools in the same order in which they were
    // shown.
    QCOMPARE(CodesSince(before), (std::vector<int>{NotifyRepaint, NotifyHideInputTool,
                                                   NotifyHideStatusTool, NotifyHideAnalogTool,
                                                   NotifyHideEncoderTool}));
    QVERIFY(!run().InputToolOpen && !run().StatusToolOpen && !run().AnalogToolOpen && !run().EncoderToolOpen);
    QVERIFY(!sim_->InputTool() && !sim_->AnalogTool() && !sim_->EncoderTool() && !sim_->StatusTool());
    QVERIFY(input.isNull() || !input->isVisible());
    // The window is gone only after deferred deletions run, so closing deletes it later.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(input.isNull());
    for (const auto& row : core().image.rows)
      for (uint8_t b : row) QCOMPARE(b, uint8_t(0));
    QCOMPARE(core().quantities.QuantityValue[1], 0);
    QCOMPARE(sim_->DriveValues().w[0], 0);
    QCOMPARE(sim_->InputLink().changedI[1], uint8_t(0));
    // Ticks after the stop scan nothing.
    Tick();
    // The count is still the 1 from the tick before the stop.
    QCOMPARE(core().clock.ticks, 1u);
    QVERIFY(!client_->Status(CmAnalogTool).enabled);
  }

  void doubleUsedCoilRefusesToStart() {
    // Rungs 5 to 8 drive T1 twice and F2 twice.
    fv::test::Rung(ladder(), 5, "I1", "--", "--", "T1");
    fv::test::Rung(ladder(), 6, "I2", "--", "--", "T1");
    fv::test::Rung(ladder(), 7, "I2", "--", "--", "F2");
    fv::test::Rung(ladder(), 8, "I3", "--", "--", "F2");
    // The queued answer closes the message box that the refusal shows.
    platform::testing::QueueAnswer(platform::AnswerOk);
    const size_t before = doc_->codes.size();
    QVERIFY(!Start());
    QCOMPARE(platform::testing::BeepCount(), 1);
    const auto& log = platform::testing::ShownLog();
    QCOMPARE(log.size(), size_t(1));
    // Each double-used name appears once, followed by a space, in the order T1 then F2.
    QCOMPARE(log[0].text, QStringLiteral("Double Used !!\nT1 F2 "));
    QCOMPARE(log[0].captionId, 1011);
    // A refused start leaves the ladder not live and the interface not busy, sends no codes and
    // starts no timers.
    QVERIFY(!run().LadderLive && !run().UiBusy);
    QVERIFY(CodesSince(before).empty());
    QVERIFY(!client_->IsTimerRunning(TimerSecond));
    QCOMPARE(frame_->StatusText(MyFrame::StatusLadder), QStringLiteral("Ladder status: Stop"));
    // The same check serves saving and writing.
    platform::testing::QueueAnswer(platform::AnswerOk);
    // A second call shows the message again, so another answer is queued for it.
    QVERIFY(!sim_->PassesDoubleUseCheck());
  }

  void autoStopWarnsThenStops() {
    // With nothing running, the call returns without showing a message.
    sim_->AutoStopSimulator();  // nothing runs: no message
    QVERIFY(platform::testing::ShownLog().empty());
    QVERIFY(Start());
    platform::testing::QueueAnswer(platform::AnswerOk);
    // While running, it warns with message 1020 and a beep, then stops the simulation, closes the
    // tools and halts the timers.
    sim_->AutoStopSimulator();
    const auto& log = platform::testing::ShownLog();
    QCOMPARE(log.size(), size_t(1));
    QCOMPARE(log[0].id, 1020);
    QCOMPARE(log[0].text, QStringLiteral("Simulator I/O Will Auto Stop..."));
    QCOMPARE(log[0].captionId, 1016);
    QCOMPARE(platform::testing::BeepCount(), 1);
    QVERIFY(!run().SimulationActive && !run().InputToolOpen && !run().UiBusy);
    QVERIFY(!client_->IsTimerRunning(TimerSecond));
  }

  void viewCommandsToggleTheTools() {
    QVERIFY(Start());
    // Pointers into the run state let each loop pass check the flag of the tool it toggled.
    const std::pair<int, bool*> commands[] = {
        {CmInputStatusTool, &run().InputToolOpen},
        {CmAnalogTool, &run().AnalogToolOpen},
        {CmEncoderTool, &run().EncoderToolOpen},
        {CmInverterStatus, &run().StatusToolOpen},
    };
    for (auto [id, open] : commands) {
      // Start opened every tool, so the first execute closes one and the second reopens it.
      // value_or(true) makes a missing checked state fail the check.
      QVERIFY(client_->Execute(id));
      QVERIFY2(!*open, qPrintable(QString::number(id)));
      QVERIFY(!client_->Status(id).checked.value_or(true));
      QVERIFY(client_->Execute(id));
      QVERIFY(*open);
    }
    QVERIFY(sim_->InputTool() && sim_->AnalogTool() && sim_->EncoderTool() && sim_->StatusTool());
  }

  void closingAToolByHandClearsItsFlag() {
    QVERIFY(Start());
    // The dialog's own rejection clears the flag, without any menu command.
    sim_->EncoderTool()->Window()->reject();  // Esc or the close box
    QVERIFY(!run().EncoderToolOpen);
    QVERIFY(!client_->Status(CmEncoderTool).checked.value_or(true));
    // Executing the command after a manual close builds a new tool window.
    QVERIFY(client_->Execute(CmEncoderTool));  // shows a new one
    QVERIFY(run().EncoderToolOpen);
    QVERIFY(sim_->EncoderTool()->Window()->isVisible());
  }

  void analogToolStepsAndUnits_data() {
    QTest::addColumn<QString>("script");
    // The number given by AnalogEditedValue for the tool's current quantity and unit.
    QTest::addColumn<int>("value");  // the number the tool edits
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("unit");
    // "^" marks the digit the next plus or minus edits.
    QTest::addColumn<QString>("caret");
    QTest::newRow("opens on V1") << "" << 0 << "000.00" << "Hz" << "^     ";
    // ">" moves the caret to the second digit, and "+" adds 10.0 V there, giving "010.0 " and
    // 1000.
    QTest::newRow("V3 volt, second digit +") << "q3 > +" << 1000 << "010.0 " << "V" << " ^    ";
    // Changing the unit presses no button: the same stored quantity is read as 2000 in mA, 65000
    // in Hz and 10000 as scale, and the caret goes back to the first digit.
    QTest::newRow("then amp") << "q3 > + u1" << 2000 << "020.0 " << "mA" << "^     ";
    QTest::newRow("then freq") << "q3 > + u2" << 65000 << "650.00" << "Hz" << "^     ";
    QTest::newRow("then scale") << "q3 > + u3" << 10000 << "1000  " << "" << "^     ";
    // Three moves put the caret on the fourth digit. A minus from 0 there stops at 4, the mA
    // floor.
    QTest::newRow("V3 amp never below 4") << "q3 u1 > > > -" << 4 << "000.0 " << "mA" << "    ^ ";
    QTest::newRow("V1 limited to 65000") << "+ + + + + + +" << 65000 << "650.00" << "Hz" << "^     ";
    QTest::newRow("V7 limited to 20000") << "q7 + > + + + + + > > > +" << 20000 << "200.0 " << "%" << "^     ";
    QTest::newRow("V6 never negative") << "q6 -" << 0 << "000.0 " << "A" << "^     ";
    QTest::newRow("V3 scale caret 3") << "q3 u3 > > >" << 0 << "0000  " << "" << "   ^  ";
    QTest::newRow("V3 volt caret 3") << "q3 > > >" << 0 << "000.0 " << "V" << "    ^ ";
    // Volt has four digits, so a fourth ">" returns the caret to the first one. V1 has five digits
    // and needs five moves.
    QTest::newRow("volt wraps after four") << "q3 > > > >" << 0 << "000.0 " << "V" << "^     ";
    QTest::newRow("V1 wraps after five") << "> > > > >" << 0 << "000.00" << "Hz" << "^     ";
  }
  void analogToolStepsAndUnits() {
    QFETCH(QString, script);
    QFETCH(int, value);
    QFETCH(QString, shown);
    QFETCH(QString, unit);
    QFETCH(QString, caret);
    QVERIFY(Start());
    SimAnaInDialog* tool = sim_->AnalogTool();
    Play(tool, script);
    QCOMPARE(fv::AnalogEditedValue(core().quantities, tool->Quantity(), tool->Unit()), value);
    QCOMPARE(tool->ValueText(), shown);
    QCOMPARE(tool->UnitText(), unit);
    QCOMPARE(tool->CaretText(), caret);
    // The unit list is only for V3..V5.
    const bool units = tool->Quantity() >= 3 && tool->Quantity() <= 5;
    // Control 105 is the unit list that the "u" steps select.
    QCOMPARE(platform::Control<QComboBox>(tool->Window(), 105)->isEnabled(), units);
  }

  void analogToolFollowsV1OnTheTick() {
    QVERIFY(Start());
    // V1 is written directly, and the tool shows it only after the tick: 5000 shows as "050.00".
    sim_->Simulator().quantities.QuantityValue[1] = 5000;  // as a drive-control block writes it
    Tick();
    QCOMPARE(sim_->AnalogTool()->ValueText(), QStringLiteral("050.00"));
  }

  void encoderToolSteps_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("caret");
    // The value is five digits after a leading space, and the caret starts under the last digit.
    QTest::newRow("opens at the last digit") << "" << 0 << " 00000" << "     ^ ";
    // The first ">" wraps the caret to the ten-thousands digit. 6, 5, 5, 3 and 5 presses build
    // 65535, and the last "+" on the units digit leaves it unchanged.
    QTest::newRow("65535 stays at +") << "> ++++++ > +++++ > +++++ > +++ > +++++ +" << 65535 << " 65535" << "     ^ ";
    // Four moves from the thousands digit wrap back to the ten-thousands digit. A minus of 10000
    // from 5000 is refused, so the value stays.
    QTest::newRow("5000 keeps at - of 10000") << "> > +++++ > > > > -" << 5000 << " 05000" << " ^     ";
    QTest::newRow("never below 0") << "-" << 0 << " 00000" << "     ^ ";
  }
  void encoderToolSteps() {
    QFETCH(QString, script);
    QFETCH(int, value);
    QFETCH(QString, shown);
    QFETCH(QString, caret);
    QVERIFY(Start());
    SimEncInDialog* tool = sim_->EncoderTool();
    Play(tool, script);
    // The value is kept in the simulator, not in the dialog.
    QCOMPARE(core().EncoderToolValue, value);
    QCOMPARE(tool->ValueText(), shown);
    QCOMPARE(tool->CaretText(), caret);
  }

  void encoderSetTwiceAddsTwentyPulses() {
    QVERIFY(Start());
    Tick();  // H1's coil is on from here; the comparator sees it from the next scan
    SimEncInDialog* tool = sim_->EncoderTool();
    // From the last digit, four moves go first, second, third and then fourth, which is the tens
    // digit, so "+" gives 10.
    Play(tool, "> > > > +");  // cursor 3, value 10
    QCOMPARE(tool->ValueText(), QStringLiteral(" 00010"));
    Play(tool, "S S");
    // Each press of control 101 queues the tool's value as pulses: 2 × 10 = 20.
    QCOMPARE(core().encoders[1].pendingPulses, 20);
    Tick();
    // The tick moves the queued pulses into A1, and the tool's value stays 10.
    QCOMPARE(core().encoders[1].A1, 20u);
    QCOMPARE(core().EncoderToolValue, 10);
    // The value belongs to the document and outlives the window.
    client_->Execute(CmEncoderTool);
    client_->Execute(CmEncoderTool);
    QCOMPARE(sim_->EncoderTool()->ValueText(), QStringLiteral(" 00010"));
  }

  void newProjectDropsTheEncoderValueAndPulses() {
    QVERIFY(Start());
    // One press of S queues 10 pulses before the stop.
    Play(sim_->EncoderTool(), "> > > > + S");
    client_->Execute(CmLadderSimulator);
    QCOMPARE(core().EncoderToolValue, 10);  // survives the stop
    client_->SendDocumentNotification(NotifyNewProject);
    QCOMPARE(core().EncoderToolValue, 0);
    QCOMPARE(core().encoders[1].pendingPulses, 0);
  }

  // The whole path: a ladder file opened through File > Open, the real document window and
  // ladder page, the simulator started from the menu, I1 pressed, one tick, Q1 drawn green.
  void openedProgramSimulatesOnTheLadderPage() {
    MyEditChild* document = OpenThroughFileCommands();
    // Skipped rather than failed when the build has no file commands.
    if (!document) QSKIP("the file commands are not in this build");
    QVERIFY(document && document->ShowsLadderPage());
    QVERIFY(client_->Execute(CmLadderSimulator));
    QVERIFY(run().InputToolOpen && run().StatusToolOpen && run().AnalogToolOpen && run().EncoderToolOpen);
    sim_->InputTool()->OnButton(ElementKind::I, 1)->click();
    Tick();
    QCOMPARE(Bit(ElementKind::Q, 1), uint8_t(1));
    QWidget* page = document->LadderPageObject()->Widget();
    const QImage shown = page->grab().toImage();
    const int X = run().ToolAnchorX1;
    // Q1's coil; I1's contact bar is green too, tinted by the cursor standing on it.
    QCOMPARE(QColor(shown.pixel(X + 400 + 21, 65)), QColor(0, 250, 0));
    const QColor bar(shown.pixel(X + 40 + 25, 65));
    QVERIFY2(bar.green() > 100 && bar.red() < 60 && bar.blue() < 60, qPrintable(bar.name()));
    // Leaving for another file stops the simulator first, with its warning.
    platform::testing::ClearShownLog();
    // The answer closes the auto-stop warning, and the queued name answers the open dialog.
    // Message 1020 is the same warning that auto-stop shows.
    platform::testing::QueueAnswer(platform::AnswerOk);
    platform::testing::QueueFileName(Path(QStringLiteral("sim.plc")));
    QVERIFY(client_->RunDirect(CmOpen));
    QVERIFY(!platform::testing::ShownLog().empty());
    QCOMPARE(platform::testing::ShownLog().front().id, 1020);
    QVERIFY(!run().SimulationActive);
    QVERIFY(!run().InputToolOpen && !run().StatusToolOpen && !run().AnalogToolOpen && !run().EncoderToolOpen);
    // The stop clears I1 from the image before the other file opens.
    QCOMPARE(Bit(ElementKind::I, 1), uint8_t(0));
    QVERIFY(!client_->IsTimerRunning(TimerSecond));
  }

  void inverterStatusShowsTheStoredValues() {
    QVERIFY(Start());
    INVStatusList* list = sim_->StatusTool();
    QCOMPARE(list->ShownText(101), QStringLiteral("STOP"));
    QCOMPARE(list->ShownText(104), QStringLiteral("FWD >>"));
    auto& w = sim_->DriveValues().w;
    // Each expected text below is read after one tick has passed over these values.
    w[0] = 6000;
    w[1] = 5999;
    w[2] = 2200;
    w[3] = 311;
    w[4] = 45;
    w[6] = 1000;
    sim_->DriveValues().faultCode = 34;
    sim_->Simulator().status.run = 1;
    sim_->Simulator().status.reverse = 1;
    Tick();
    const std::pair<int, QString> shown[] = {
        {101, "RUN"},    {104, "REV <<"}, {105, "060.00"}, {109, "059.99"}, {112, "220.0"},
        {115, "004.5"},  {118, "990.00"}, {121, "100.0"},  {124, "311"},    {129, "b.b."},
    };
    for (const auto& [id, text] : shown) QCOMPARE(list->ShownText(id), text);
    sim_->DriveValues().faultCode = 0;
    // With fault code 0, field 129 becomes empty after the next tick.
    Tick();
    QCOMPARE(list->ShownText(129), QString());
  }

  void powerOfLargeReadingsDoesNotOverflow() {
    // 65535 x 65535 passes the range of an int; every digit is kept, none is cut off.
    QCOMPARE(INVStatusList::Hundredths(65535LL * 65535LL), QStringLiteral("42948362.25"));
    // 2200 tenths shows as "220.0", the same text as field 112 above.
    QCOMPARE(INVStatusList::Tenths(2200), QStringLiteral("220.0"));
  }

  // The program simulating with all four tools, as one picture for review.
  void screenshotWithAllFourTools() {
    OpenThroughFileCommands();  // the real ladder page when the build has it
    QVERIFY(Start());
    sim_->InputTool()->OnButton(ElementKind::I, 1)->click();
    sim_->InputTool()->OnButton(ElementKind::I, 2)->click();
    sim_->InputTool()->OnButton(ElementKind::M, 5)->click();
    Play(sim_->AnalogTool(), "q3 > + +");
    Play(sim_->EncoderTool(), "> > > > +");
    sim_->DriveValues().w[0] = 6000;
    Tick();
    const QString dir = QString::fromLocal8Bit(qgetenv("FV_SCREENSHOT_DIR"));
    // Checked after the setup, so the start and the tick are still exercised when no picture is
    // saved.
    if (dir.isEmpty()) QSKIP("FV_SCREENSHOT_DIR is not set");
    QDir().mkpath(dir);
    // The tools float outside the frame on a small screen: the picture takes them in whole.
    const QPoint origin = frame_->mapToGlobal(QPoint(0, 0));
    const QObject* tools[] = {sim_->InputTool(), sim_->StatusTool(), sim_->AnalogTool(), sim_->EncoderTool()};
    QRect canvas = frame_->rect();
    for (const QObject* tool : tools) {
      QDialog* window = WindowOf(const_cast<QObject*>(tool));
      QVERIFY(QTest::qWaitForWindowExposed(window));
      // The canvas is the frame's rectangle grown to take in each tool's geometry, moved into the
      // frame's coordinates.
      canvas |= window->geometry().translated(-origin);
    }
    QPixmap shot(canvas.size());
    // White fills the parts of the canvas that neither the frame nor a tool covers.
    shot.fill(Qt::white);
    QPainter painter(&shot);
    painter.drawPixmap(0, 0, frame_->grab());
    for (const QObject* tool : tools) {
      QDialog* window = WindowOf(const_cast<QObject*>(tool));
      const QRect at = window->geometry().translated(-origin);
      painter.drawPixmap(at.topLeft(), window->grab());
      painter.setPen(Qt::darkGray);
      // The rectangle is shrunk by one pixel so that the grey border falls inside the tool's own
      // area.
      painter.drawRect(at.adjusted(0, 0, -1, -1));
    }
    painter.end();
    QVERIFY(shot.save(dir + QStringLiteral("/sim_tools.png")));
  }
};

QTEST_MAIN(SimulatorTest)
#include "sim_simulator.moc"
