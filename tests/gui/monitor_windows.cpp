// The single-station monitor (dialog 43) and the all-station monitor (dialog 51) without a
// drive: tables filled by hand stand for the poll, and the client requests they post are
// recorded.
#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

#include "app/Notifications.h"
#include "app/platform/Messages.h"
#include "app/platform/Texts.h"
#include "monitor/Monitor.h"
#include "monitor/MonitorState.h"
#include "monitor/ui/MonitorWindows.h"
#include "project/ProjectData.h"
#include "project/RunState.h"
#include "support/Dialogs.h"

#include <memory>
#include <vector>

using fv::monitor::MonitorState;
using fv::monitor::StationTable;
using fv::monitor::ui::MonitorWindow;
using fv::monitor::ui::MonitorWindowContext;

namespace {

// Aliases for the client request codes. The tests compare the recorded posted_ list against these,
// so each expected list names the requests a window should have posted, in order.
constexpr int kDriveCommand = fv::app::ClientRequestDriveCommand;
constexpr int kFrequencyWrite = fv::app::ClientRequestFrequencyWrite;
constexpr int kParameterWrite = fv::app::ClientRequestParameterWrite;
constexpr int kMonitorEnd = fv::app::ClientRequestMonitorEnd;

// Control ids of dialog 43.
enum Single : int {
  // Ids are looked up in the loaded dialog through platform::Control. The names describe what each
  // test reads or presses; templatesHoldEveryControl checks what kind of widget each id is.
  RunStop = 103, Direction = 102, SetFrequency = 105, FrequencyEdit = 150, FrequencySet = 152,
  OutputFrequency = 109, OutputVoltage = 112, OutputCurrent = 115, OutputPower = 118, OutputTorque = 121,
  BusVoltage = 124, Run = 132, Stop = 133, Forward = 134, Reverse = 135, FunNo = 138, FunData = 139,
  DataEdit = 126, DataSet = 130, S1 = 140, S3 = 143, R2 = 151, AbnormityReset = 149, FaultText = 129, Exit = 2,
};

// Dialog 51: what each pane's test touches, by pane 1..5.
struct Pane {
  // One row per pane of dialog 51: the caption, readouts, edits, buttons, parameter list and
  // Link/Unlink ids that a pane's tests touch.
  int caption, runStop, setFrequency, frequencyEdit, frequencySet, fault, run, list, data, link, unlink, s1;
};
// Row 0 is left empty so that kPanes[k] is pane k. On page p, pane k shows station 5p+k; for
// example, pane 3 on page 1 is station 8.
const Pane kPanes[] = {
    {},
    {126, 103, 105, 108, 113, 129, 293, 318, 320, 353, 354, 140},
    {172, 148, 150, 114, 119, 171, 298, 325, 327, 355, 352, 128},
    {208, 185, 187, 120, 125, 207, 303, 332, 334, 107, 356, 174},
    {244, 221, 223, 153, 158, 243, 308, 339, 341, 152, 357, 210},
    {280, 257, 259, 159, 164, 279, 313, 346, 348, 358, 359, 246},
};
// Id of the scroll bar that picks the page of five stations in dialog 51.
constexpr int kPageBar = 281;

}  // namespace

// Each test slot opens one window over a hand-filled MonitorState. It then drives the window's
// controls and checks the texts, the enabled states and the client codes it posts.
class MonitorWindows : public QObject {
  Q_OBJECT

 private:
  // Recreated in init, so station tables, presence flags, page and actingStation start empty in
  // every test.
  std::unique_ptr<MonitorState> state_;
  fv::RunState run_;
  fv::ProjectData project_;
  // Every code a window posts through its context callback, in order. Tests that expect no traffic
  // check that this is empty.
  std::vector<int> posted_;
  // QPointer clears itself when the MonitorWindow object is deleted. After Settle, a null window_
  // is how the tests see that a close really took effect.
  QPointer<MonitorWindow> window_;

  // Hands the window the test's state, run state and project, plus a callback that records codes.
  // Several tests change run_ and the tables after opening, such as MonitorErrorPending or
  // faultCode, and expect the window to act on the new values.
  MonitorWindowContext Context() {
    return MonitorWindowContext{*state_, run_, project_, [this](int code) { posted_.push_back(code); }};
  }
  // Null once the window is gone, so the lookups below find no control instead of touching a
  // deleted dialog.
  QDialog* W() const { return window_ ? window_->Window() : nullptr; }
  // Reads a label or a line edit by id. If the id is missing, it returns a marker naming the id,
  // so a failed QCOMPARE shows which control was absent.
  QString Text(int id) const {
    if (auto* l = platform::Control<QLabel>(W(), id)) return l->text();
    if (auto* e = platform::Control<QLineEdit>(W(), id)) return e->text();
    return QStringLiteral("<no control %1>").arg(id);
  }
  // False both for a disabled control and for one that is missing.
  bool Enabled(int id) const {
    auto* w = platform::Control<QWidget>(W(), id);
    return w && w->isEnabled();
  }
  // True only for a push button that exists and is checked. Terminal boxes are checkable push
  // buttons, so this reads what they show.
  bool Checked(int id) const {
    auto* b = platform::Control<QPushButton>(W(), id);
    return b && b->isChecked();
  }
  // Presses the button with this id in the window's dialog.
  void Press(int id) { guisupport::PressButton(W(), id); }
  // Clears the edit and then sends real key clicks, so the edit's length limit and character
  // filter apply as they would to typing. The truncation checks below depend on this. On a missing
  // edit, QVERIFY returns from this helper only; the failure is still recorded.
  void Type(int id, const QString& text) {
    auto* e = platform::Control<QLineEdit>(W(), id);
    QVERIFY(e);
    e->clear();
    QTest::keyClicks(e, text);
  }
  // setCurrentIndex alone does not emit activated, which Qt sends only for user choices. The
  // signal is emitted by hand so the window reacts as it would to a pick from the list.
  void Choose(int listId, int index) {
    auto* list = platform::Control<QComboBox>(W(), listId);
    QVERIFY(list);
    list->setCurrentIndex(index);
    Q_EMIT list->activated(index);
  }
  // Runs deferred deletes: a closed window goes.
  static void Settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  // A picture for the eye once the layout has settled (FV_SCREENSHOT_DIR).
  void Shot(const QString& name) {
    // Lets pending layout and paint events run first, so the picture shows the settled window.
    QCoreApplication::processEvents();
    guisupport::SaveShot(W(), name);
  }
  // Marks stations from..to, inclusive, as answering the poll. The presence array is indexed
  // directly by station number.
  void Present(int from, int to) {
    for (int st = from; st <= to; ++st) state_->present[static_cast<size_t>(st)] = true;
  }
  // Values that tell the stations apart: set frequency = station x 100 (station.00 Hz).
  void Number(int from, int to) {
    for (int st = from; st <= to; ++st) state_->Table(st).w[0] = st * 100;
  }

 private Q_SLOTS:
  // Runs once before all tests. Without the bound texts and both dialog templates, no window could
  // be built, so the whole run stops here.
  void initTestCase() {
    std::string error;
    QVERIFY2(platform::BindTexts(&error), error.c_str());
    QVERIFY(platform::HasDialog(43));
    QVERIFY(platform::HasDialog(51));
  }
  // Runs before every test. Each test reads ShownLog and BeepCount as counting from its own start,
  // and opens in monitor mode with an empty project.
  void init() {
    platform::testing::Reset();
    state_ = std::make_unique<MonitorState>();
    run_ = fv::RunState{};
    run_.MonitorMode = true;
    project_ = fv::ProjectData{};
    posted_.clear();
  }
  // Runs after every test, even a failed one. CloseQuietly is used so that tidying up does not
  // post a monitor end, and the final check confirms the window object was deleted.
  void cleanup() {
    if (window_) window_->CloseQuietly();
    Settle();
    QVERIFY(!window_);
  }

  // Every control the two monitors name, of the kind it is.
  void templatesHoldEveryControl() {
    // A widget class name and the control ids that must be of that class.
    struct Kind {
      const char* className;
      std::vector<int> ids;
    };
    const Kind single[] = {
        {"QGroupBox", {101, 131, 141}},
        {"QLabel", {103, 102, 104, 105, 107, 110, 109, 108, 111, 112, 113, 116, 115, 114, 117, 118, 119, 122, 121,
                    120, 123, 124, 125, 136, 137, 127, 128, 129}},
        {"QLineEdit", {150, 139, 126}},
        {"QComboBox", {138}},
        {"QPushButton", {152, 132, 133, 134, 135, 130, 140, 142, 143, 144, 145, 146, 148, 147, 151, 149, 2}},
    };
    const Kind all[] = {
        {"QLineEdit", {126, 172, 208, 244, 280, 108, 114, 120, 153, 159, 320, 327, 334, 341, 348, 321, 329, 336, 343,
                       350}},
        {"QLabel", {103, 148, 185, 221, 257, 102, 139, 184, 220, 256, 105, 150, 187, 223, 259, 109, 154, 190, 226,
                    262, 112, 157, 193, 229, 265, 115, 160, 196, 232, 268, 118, 163, 199, 235, 271, 121, 166, 202,
                    238, 274, 124, 169, 205, 241, 277, 129, 171, 207, 243, 279}},
        {"QComboBox", {318, 325, 332, 339, 346}},
        {"QPushButton", {113, 119, 125, 158, 164, 140, 142, 143, 144, 145, 146, 128, 130, 131, 132, 133, 134, 174,
                         175, 176, 177, 178, 179, 210, 211, 212, 213, 214, 215, 246, 247, 248, 249, 250, 251, 282,
                         283, 284, 285, 286, 147, 151, 135, 136, 180, 181, 216, 217, 252, 253, 287, 288, 289, 290,
                         291, 293, 294, 298, 299, 303, 304, 308, 309, 313, 314, 296, 295, 301, 300, 306, 305, 311,
                         310, 316, 315, 323, 330, 337, 344, 351, 353, 354, 355, 352, 107, 356, 152, 357, 358, 359}},
        {"QScrollBar", {281}},
    };
    // Loads the bare template with no window logic around it. The unique_ptr deletes it. A QVERIFY
    // failure returns from the lambda only, and the failure is still recorded.
    auto check = [](int dialogId, const auto& kinds) {
      std::unique_ptr<QWidget> dialog(platform::LoadDialog(dialogId, nullptr));
      QVERIFY(dialog);
      for (const Kind& k : kinds)
        for (int id : k.ids) {
          QWidget* w = platform::Control<QWidget>(dialog.get(), id);
          QVERIFY2(w, qPrintable(QStringLiteral("dialog %1 control %2").arg(dialogId).arg(id)));
          QVERIFY2(w->inherits(k.className), qPrintable(QStringLiteral("dialog %1 control %2").arg(dialogId).arg(id)));
        }
    };
    check(43, single);
    check(51, all);
    // The title comes from the template itself, before any window code sets it.
    std::unique_ptr<QWidget> d51(platform::LoadDialog(51, nullptr));
    QCOMPARE(d51->windowTitle(), QStringLiteral("Monitor All Station"));
    // The terminal boxes are push-like check boxes.
    std::unique_ptr<QWidget> d43(platform::LoadDialog(43, nullptr));
    // Each of these ids must be checkable, so Checked can read a box's on/off state.
    for (int id : {140, 142, 143, 144, 145, 146, 148, 147, 151})
      QVERIFY(platform::Control<QPushButton>(d43.get(), id)->isCheckable());
  }

  // ---- single station

  void singleShowsTheStationsTables() {
    // Together with station number 3, this gives the title "Station: 003-Pump": the number is
    // padded to three digits, then a dash, then the description.
    project_.StationDescriptions[3] = "Pump";
    StationTable& t = state_->Table(3);
    t.w[0] = 6000;
    t.w[1] = 4550;
    t.w[2] = 2200;
    t.w[3] = 311;
    t.w[4] = 120;
    t.w[6] = 1005;
    // Running plus reverse is expected to show "RUN" and "REV <<". With the status cleared later,
    // the labels change to "STOP" and "FWD >>".
    t.status = fv::monitor::kRunningBit | fv::monitor::kReverseBit;
    t.faultCode = 34;
    t.terminals = 0x0804;  // S3 and R2 on
    t.pending.run = true;  // left from an earlier monitor: set-up clears it
    // The point passed here is where the window is expected to sit; the test checks pos() against
    // it.
    window_ = fv::monitor::ui::OpenSingleStationMonitor(Context(), 3, QPoint(10, 10), nullptr);
    QVERIFY(W());
    QVERIFY(W()->isVisible());
    QCOMPARE(W()->windowTitle(), QStringLiteral("Station: 003-Pump"));
    QCOMPARE(W()->pos(), QPoint(10, 10));
    QVERIFY(!t.pending.Any());
    QCOMPARE(Text(RunStop), QStringLiteral("RUN"));
    QCOMPARE(Text(Direction), QStringLiteral("REV <<"));
    QCOMPARE(Text(SetFrequency), QStringLiteral("060.00"));
    QCOMPARE(Text(OutputFrequency), QStringLiteral("045.50"));
    QCOMPARE(Text(OutputVoltage), QStringLiteral("220.0"));
    QCOMPARE(Text(OutputCurrent), QStringLiteral("012.0"));
    // 2640.00 is 220.0 × 12.0, the voltage and current shown just above it.
    QCOMPARE(Text(OutputPower), QStringLiteral("2640.00"));
    QCOMPARE(Text(OutputTorque), QStringLiteral("100.5"));
    QCOMPARE(Text(BusVoltage), QStringLiteral("311"));
    QCOMPARE(Text(FaultText), QStringLiteral("b.b."));
    QVERIFY(Checked(S3));
    QVERIFY(Checked(R2));
    QVERIFY(!Checked(S1));
    auto* list = platform::Control<QComboBox>(W(), FunNo);
    QVERIFY(list);
    // The parameter list holds 156 entries, from "0-00" at index 0 to "15-06" at index 155. Later
    // tests rely on index 26 being 3-00 and index 9 being 1-00.
    QCOMPARE(list->count(), 156);
    QCOMPARE(list->currentText(), QStringLiteral("0-00"));
    QCOMPARE(list->itemText(155), QStringLiteral("15-06"));
    Shot(QStringLiteral("monitor_single"));

    // A poll of another station changes nothing here; of this one, everything.
    t.faultCode = 0;
    t.status = 0;
    t.terminals = 0;
    window_->RefreshStation(4);
    QCOMPARE(Text(FaultText), QStringLiteral("b.b."));
    window_->RefreshStation(3);
    QCOMPARE(Text(FaultText), QString());
    QCOMPARE(Text(RunStop), QStringLiteral("STOP"));
    QCOMPARE(Text(Direction), QStringLiteral("FWD >>"));
    QVERIFY(!Checked(S3));
    QVERIFY(posted_.empty());
  }

  // The upper limit of 6000 is in hundredths of a hertz, which the refusal shows as "060.00 Hz".
  // Typing 70 asks for 7000, above the limit, so nothing is written and frequencyCommand stays 0.
  void singleFrequencyOutsideTheLimitsIsRefused() {
    state_->Table(2).lowerLimit = 0;
    state_->Table(2).upperLimit = 6000;
    window_ = fv::monitor::ui::OpenSingleStationMonitor(Context(), 2, QPoint(10, 10), nullptr);
    Type(FrequencyEdit, QStringLiteral("70"));
    // The refusal is shown as a message. Queuing an OK answer first lets Press return instead of
    // waiting on that message.
    platform::testing::QueueAnswer(platform::AnswerOk);
    Press(FrequencySet);
    QVERIFY(posted_.empty());
    QCOMPARE(state_->Table(2).frequencyCommand, 0);
    const auto& log = platform::testing::ShownLog();
    QCOMPARE(log.size(), size_t(1));
    QCOMPARE(log[0].captionId, 1011);
    QVERIFY2(log[0].text.contains(QStringLiteral("3-01: 000.00 Hz")), qPrintable(log[0].text));
    QVERIFY2(log[0].text.contains(QStringLiteral("3-00: 060.00 Hz")), qPrintable(log[0].text));
    // The refusal beeps once and does not leave UiBusy set.
    QVERIFY(log[0].text.startsWith(QStringLiteral("Over Range !!")));
    QCOMPARE(platform::testing::BeepCount(), 1);
    QVERIFY(!run_.UiBusy);
    // The refused text stays, selected, for the next try.
    QCOMPARE(platform::Control<QLineEdit>(W(), FrequencyEdit)->selectedText(), QStringLiteral("70"));

    // An accepted value needs no answer queued. "45.5" is stored as 4550 hundredths, one frequency
    // write is posted and the window records station 2 as the acting station.
    Type(FrequencyEdit, QStringLiteral("45.5"));
    Press(FrequencySet);
    QCOMPARE(posted_, std::vector<int>{kFrequencyWrite});
    QCOMPARE(state_->Table(2).frequencyCommand, 4550);
    QCOMPARE(state_->actingStation, 2);
    // After acceptance, the edit is rewritten in the display format, padded to three integer
    // digits and two decimals.
    QCOMPARE(Text(FrequencyEdit), QStringLiteral("045.50"));
  }

  // Station 1 has no limits set here. Only the length of the edit and its lack of filtering are
  // under test.
  void singleFrequencyEditTakesSixCharactersUnfiltered() {
    window_ = fv::monitor::ui::OpenSingleStationMonitor(Context(), 1, QPoint(10, 10), nullptr);
    // The seventh character is dropped, because the edit takes six at most.
    Type(FrequencyEdit, QStringLiteral("1234567"));
    QCOMPARE(Text(FrequencyEdit), QStringLiteral("123456"));
    // A letter is kept: this edit has no character filter.
    Type(FrequencyEdit, QStringLiteral("1x"));
    QCOMPARE(Text(FrequencyEdit), QStringLiteral("1x"));
  }

  void singleDataFollowsTheChosenParameter() {
    window_ = fv::monitor::ui::OpenSingleStationMonitor(Context(), 5, QPoint(10, 10), nullptr);
    StationTable& t = state_->Table(5);
    // 15-06 takes 0, 1110, 1111 and 1112 only.
    Choose(FunNo, 155);
    // Choosing index 155 stores the parameter as the number 1506 in the station's table.
    QCOMPARE(t.selectedCode, 1506);
    // 1113 is not among the allowed values, so the write is refused with a message naming the code
    // and the allowed set. Nothing is posted.
    Type(DataEdit, QStringLiteral("1113"));
    platform::testing::QueueAnswer(platform::AnswerOk);
    Press(DataSet);
    QVERIFY(posted_.empty());
    QCOMPARE(platform::testing::ShownLog().size(), size_t(1));
    const QString refusal = platform::testing::ShownLog()[0].text;
    QVERIFY2(refusal.contains(QStringLiteral("Code:15-06")), qPrintable(refusal));
    QVERIFY2(refusal.contains(QStringLiteral("0,1110/1111/1112")), qPrintable(refusal));
    Type(DataEdit, QStringLiteral("1112"));
    Press(DataSet);
    QCOMPARE(posted_, std::vector<int>{kParameterWrite});
    QCOMPARE(t.enteredValue, 1112);

    // 3-00: two decimals; the filter admits no third and no letter, and a new choice clears the
    // edit and shows the station's value of the parameter once read.
    Choose(FunNo, 26);
    QCOMPARE(t.selectedCode, 300);
    QCOMPARE(Text(DataEdit), QString());
    Type(DataEdit, QStringLiteral("12.345"));
    QCOMPARE(Text(DataEdit), QStringLiteral("12.34"));
    Type(DataEdit, QStringLiteral("a5"));
    QCOMPARE(Text(DataEdit), QStringLiteral("5"));
    Press(DataSet);
    // The two decimals of 3-00 make 5 stand for 500 hundredths. The edit then shows the value back
    // as "5.00".
    QCOMPARE(t.enteredValue, 500);
    QCOMPARE(Text(DataEdit), QStringLiteral("5.00"));
    // A read value of 6000 is shown with the parameter's two decimals as "60.00" once the station
    // is refreshed.
    t.selectedValue = 6000;
    window_->RefreshStation(5);
    QCOMPARE(Text(FunData), QStringLiteral("60.00"));
    // 1-00 has no decimals: no point can be typed.
    Choose(FunNo, 9);
    Type(DataEdit, QStringLiteral("3.5"));
    QCOMPARE(Text(DataEdit), QStringLiteral("35"));
  }

  // Pressing a box queues a toggle in pending but leaves the box showing the drive's terminal
  // bits. S3 stays checked and S1 stays unchecked after their presses.
  void singleTerminalBoxesShowTheDriveNotTheClick() {
    StationTable& t = state_->Table(3);
    t.terminals = 0x0004;  // S3 shown on
    window_ = fv::monitor::ui::OpenSingleStationMonitor(Context(), 3, QPoint(10, 10), nullptr);
    QVERIFY(Checked(S3));
    Press(S3);
    QVERIFY(Checked(S3));
    QVERIFY(t.pending.toggle[2]);
    // The next drive command clears bit 7 of 257.
    QCOMPARE(fv::monitor::CommandWordOf(0x0081, t.pending, t.terminals), uint16_t(0x0001));
    Press(S1);
    QVERIFY(!Checked(S1));
    QVERIFY(t.pending.toggle[0]);
    // Run, Reverse and fault reset each set their pending flag. Stop then clears run and Forward
    // clears reverse, so opposite commands never stay pending together.
    Press(Run);
    Press(Reverse);
    Press(AbnormityReset);
    QVERIFY(t.pending.run && t.pending.reverse && t.pending.faultReset);
    Press(Stop);
    Press(Forward);
    QVERIFY(!t.pending.run && t.pending.stop && t.pending.forward && !t.pending.reverse);
    // Seven presses (S3, S1, Run, Reverse, reset, Stop, Forward) each post one drive command for
    // station 3.
    QCOMPARE(posted_, std::vector<int>(7, kDriveCommand));
    QCOMPARE(state_->actingStation, 3);
  }

  void singleButtonsDoNothingWhileTheErrorIsUp() {
    state_->Table(4).upperLimit = 6000;
    window_ = fv::monitor::ui::OpenSingleStationMonitor(Context(), 4, QPoint(10, 10), nullptr);
    // The error flag is raised after opening. Every button, edit, list choice and close path must
    // then be ignored, with no posting, no pending flag, no frequency write and no message.
    run_.MonitorErrorPending = true;
    for (int id : {Run, Stop, Forward, Reverse, S1, S3, R2, AbnormityReset}) Press(id);
    Type(FrequencyEdit, QStringLiteral("30"));
    Press(FrequencySet);
    Type(DataEdit, QStringLiteral("1"));
    Press(DataSet);
    Choose(FunNo, 26);
    QCOMPARE(platform::Control<QComboBox>(W(), FunNo)->currentIndex(), 0);  // back on what is read
    Press(Exit);
    // Exit, the close box and Escape are all refused while the error is up, so the window object
    // survives Settle and stays visible.
    W()->close();
    QTest::keyClick(W(), Qt::Key_Escape);
    Settle();
    QVERIFY(window_);
    QVERIFY(W()->isVisible());
    QVERIFY(posted_.empty());
    QVERIFY(!state_->Table(4).pending.Any());
    QCOMPARE(state_->Table(4).frequencyCommand, 0);
    QVERIFY(platform::testing::ShownLog().empty());
    // The program's own close still works while the error is up (Abort).
    window_->CloseQuietly();
    Settle();
    QVERIFY(!window_);
    QVERIFY(posted_.empty());
  }

  // Exit closes the window, which is deleted once the deferred delete runs, and posts exactly one
  // monitor end.
  void singleExitPostsMonitorEnd() {
    window_ = fv::monitor::ui::OpenSingleStationMonitor(Context(), 1, QPoint(10, 10), nullptr);
    Press(Exit);
    Settle();
    QVERIFY(!window_);
    QCOMPARE(posted_, std::vector<int>{kMonitorEnd});
  }

  // The title-bar close takes the same path as Exit.
  void singleCloseBoxPostsMonitorEnd() {
    window_ = fv::monitor::ui::OpenSingleStationMonitor(Context(), 1, QPoint(10, 10), nullptr);
    W()->close();
    Settle();
    QVERIFY(!window_);
    QCOMPARE(posted_, std::vector<int>{kMonitorEnd});
  }

  // ---- all stations

  void allPagesOfTheEntryOneToTwelve() {
    // Stations 13 to 15 get frequencies but are not marked present. Page 2 checks that presence,
    // not table content, decides whether a pane is filled.
    Present(1, 12);
    Number(1, 15);
    project_.StationDescriptions[1] = "Line A";
    // The second argument is the starting page. It is reflected in the bar's value, 0 here and 50
    // in allLastPageHasNoFifthStation.
    window_ = fv::monitor::ui::OpenAllStationMonitor(Context(), 0, nullptr);
    QVERIFY(W()->isVisible());
    QCOMPARE(W()->windowTitle(), QStringLiteral("Monitor All Station"));
    auto* bar = platform::Control<QScrollBar>(W(), kPageBar);
    QVERIFY(bar);
    QCOMPARE(bar->minimum(), 0);
    // The bar's range 0..50 makes 51 pages of five. Page 0 holds stations 1 to 5 and page 50
    // starts at 251.
    QCOMPARE(bar->maximum(), 50);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(Text(kPanes[1].caption), QStringLiteral("Station: 001-Line A"));
    for (int k = 1; k <= 5; ++k) {
      // Station k has w[0] = k × 100, so pane k shows "00k.00"; for example, station 3 shows
      // "003.00".
      QCOMPARE(Text(kPanes[k].setFrequency), QStringLiteral("00%1.00").arg(k));
      QVERIFY(Enabled(kPanes[k].run));
      QVERIFY(!Enabled(kPanes[k].link));
      QVERIFY(Enabled(kPanes[k].unlink));
      QCOMPARE(platform::Control<QComboBox>(W(), kPanes[k].list)->count(), 156);
    }
    Shot(QStringLiteral("monitor_all"));

    // Moving the bar alone changes state_->page and redraws. Page 1 shows stations 6 to 10, so
    // pane 2 reads "Station: 007-" and "007.00".
    bar->setValue(1);
    QCOMPARE(state_->page, 1);
    for (int k = 1; k <= 5; ++k) {
      // No description is set for these stations, so the caption ends with the dash.
      QCOMPARE(Text(kPanes[k].caption), QStringLiteral("Station: %1-").arg(5 + k, 3, 10, QLatin1Char('0')));
      QCOMPARE(Text(kPanes[k].setFrequency), QStringLiteral("%1.00").arg(5 + k, 3, 10, QLatin1Char('0')));
    }

    // Page 2 holds stations 11 to 15. Only 11 and 12 are present.
    bar->setValue(2);
    QCOMPARE(Text(kPanes[1].setFrequency), QStringLiteral("011.00"));
    QCOMPARE(Text(kPanes[2].setFrequency), QStringLiteral("012.00"));
    QVERIFY(Enabled(kPanes[2].run));
    for (int k = 3; k <= 5; ++k) {
      // Stations 13..15 are not polled: blank, disabled, "Link" offered.
      QCOMPARE(Text(kPanes[k].caption), QStringLiteral("Station: %1-").arg(10 + k, 3, 10, QLatin1Char('0')));
      QCOMPARE(Text(kPanes[k].setFrequency), QString());
      QCOMPARE(Text(kPanes[k].runStop), QString());
      QCOMPARE(Text(kPanes[k].data), QString());
      QVERIFY(!Enabled(kPanes[k].run));
      QVERIFY(!Enabled(kPanes[k].frequencySet));
      QVERIFY(!Enabled(kPanes[k].s1));
      QVERIFY(!Enabled(kPanes[k].unlink));
      QVERIFY(Enabled(kPanes[k].link));
    }
    Shot(QStringLiteral("monitor_all_page2"));

    // Back to a page of polled stations: every pane comes back.
    bar->setValue(1);
    for (int k = 1; k <= 5; ++k) QVERIFY(Enabled(kPanes[k].run));
    QVERIFY(posted_.empty());
  }

  // Page 50 starts at station 251. Only four of its stations are shown, and pane 5 stays
  // captionless with both Link and Unlink disabled.
  void allLastPageHasNoFifthStation() {
    Present(251, 254);
    Number(251, 254);
    window_ = fv::monitor::ui::OpenAllStationMonitor(Context(), 50, nullptr);
    QCOMPARE(platform::Control<QScrollBar>(W(), kPageBar)->value(), 50);
    QCOMPARE(Text(kPanes[1].caption), QStringLiteral("Station: 251-"));
    QCOMPARE(Text(kPanes[4].caption), QStringLiteral("Station: 254-"));
    QCOMPARE(Text(kPanes[4].setFrequency), QStringLiteral("254.00"));
    QCOMPARE(Text(kPanes[5].caption), QString());
    QCOMPARE(Text(kPanes[5].setFrequency), QString());
    QVERIFY(!Enabled(kPanes[5].link));
    QVERIFY(!Enabled(kPanes[5].unlink));
    QVERIFY(!Enabled(kPanes[5].run));
  }

  // With no station present, every pane of page 0 is blank and disabled but offers Link.
  void allNoStationAnsweringShowsBlankPanesWithLink() {
    window_ = fv::monitor::ui::OpenAllStationMonitor(Context(), 0, nullptr);
    for (int k = 1; k <= 5; ++k) {
      QVERIFY(!Enabled(kPanes[k].run));
      QVERIFY(Enabled(kPanes[k].link));
      QCOMPARE(Text(kPanes[k].setFrequency), QString());
    }
  }

  void allUnlinkBlanksAtOnceAndLinkBringsBack() {
    Present(6, 10);
    Number(6, 10);
    // The chosen parameter lives in the station's table. The pane's list opens on it, and after
    // Unlink and Link the list still shows it.
    state_->Table(7).selectedCode = 300;
    window_ = fv::monitor::ui::OpenAllStationMonitor(Context(), 1, nullptr);
    QCOMPARE(platform::Control<QComboBox>(W(), kPanes[2].list)->currentText(), QStringLiteral("3-00"));
    // Unlink takes station 7 out of the poll at once and blanks only its pane. It posts no
    // request.
    Press(kPanes[2].unlink);
    QVERIFY(!state_->Present(7));
    QCOMPARE(Text(kPanes[2].setFrequency), QString());
    QVERIFY(!Enabled(kPanes[2].run));
    QVERIFY(Enabled(kPanes[2].link));
    QVERIFY(!Enabled(kPanes[2].unlink));
    QCOMPARE(Text(kPanes[1].setFrequency), QStringLiteral("006.00"));  // the others stay
    QVERIFY(Enabled(kPanes[3].run));

    // Link puts the station back in the poll, but its readouts stay blank until a refresh after it
    // answers.
    Press(kPanes[2].link);
    QVERIFY(state_->Present(7));
    // Nothing of what the drive said before it left the poll: blank until it answers again.
    QCOMPARE(Text(kPanes[2].setFrequency), QString());
    QVERIFY(Enabled(kPanes[2].run));
    QVERIFY(!Enabled(kPanes[2].link));
    // The station kept its parameter while it was out of the poll.
    QCOMPARE(platform::Control<QComboBox>(W(), kPanes[2].list)->currentText(), QStringLiteral("3-00"));
    QVERIFY(posted_.empty());
  }

  // Page 1 maps panes 1..5 to stations 6..10, so each pane's action must land on its own station's
  // table and set actingStation to it.
  void allPaneActsOnItsOwnStation() {
    Present(6, 10);
    for (int st = 6; st <= 10; ++st) state_->Table(st).upperLimit = 6000;
    window_ = fv::monitor::ui::OpenAllStationMonitor(Context(), 1, nullptr);
    Type(kPanes[3].frequencyEdit, QStringLiteral("45"));
    Press(kPanes[3].frequencySet);
    QCOMPARE(posted_, std::vector<int>{kFrequencyWrite});
    QCOMPARE(state_->actingStation, 8);
    // Only station 8 gets the 4500 command; the other tables are untouched.
    for (int st = 6; st <= 10; ++st) QCOMPARE(state_->Table(st).frequencyCommand, st == 8 ? 4500 : 0);

    Press(kPanes[5].s1);
    QCOMPARE(state_->actingStation, 10);
    QVERIFY(state_->Table(10).pending.toggle[0]);
    QVERIFY(!state_->Table(8).pending.Any());
    // Pane 4 is station 9. Choosing a parameter changes only that table and posts nothing, so the
    // posted list still holds two codes.
    Choose(kPanes[4].list, 26);
    QCOMPARE(state_->Table(9).selectedCode, 300);
    QCOMPARE(state_->Table(8).selectedCode, 0);
    QCOMPARE(posted_, (std::vector<int>{kFrequencyWrite, kDriveCommand}));

    // The same frequency refused on the page's range of station 8.
    Type(kPanes[3].frequencyEdit, QStringLiteral("70"));
    platform::testing::QueueAnswer(platform::AnswerOk);
    // No new code is posted. The refusal names station 8's upper limit of 6000 as "060.00 Hz".
    Press(kPanes[3].frequencySet);
    QCOMPARE(posted_.size(), size_t(2));
    QVERIFY(platform::testing::ShownLog().back().text.contains(QStringLiteral("3-00: 060.00 Hz")));
  }

  // Refreshes and drops for one station must redraw only the pane showing it, and only when that
  // station is on the current page.
  void allDropAndRefreshTouchOnlyTheStationsPane() {
    Present(1, 10);
    Number(1, 10);
    window_ = fv::monitor::ui::OpenAllStationMonitor(Context(), 0, nullptr);
    state_->Table(2).faultCode = 34;
    state_->Table(3).faultCode = 34;
    window_->RefreshStation(2);
    QCOMPARE(Text(kPanes[2].fault), QStringLiteral("b.b."));
    QCOMPARE(Text(kPanes[3].fault), QString());
    window_->RefreshStation(9);  // not on the page shown
    // Dropping station 3 clears its presence and blanks pane 3 as Unlink would, offering Link.
    window_->DropStation(3);
    QVERIFY(!state_->Present(3));
    QCOMPARE(Text(kPanes[3].setFrequency), QString());
    QVERIFY(!Enabled(kPanes[3].run));
    QVERIFY(Enabled(kPanes[3].link));
    // Station 9 is on page 1, so dropping it clears its presence but leaves pane 4, which shows
    // station 4, as it was.
    window_->DropStation(9);
    QVERIFY(!state_->Present(9));
    QVERIFY(Enabled(kPanes[4].run));
    // A full redraw keeps the dropped station blank and still reads station 2's fault code.
    window_->RefreshMonitor();
    QCOMPARE(Text(kPanes[3].setFrequency), QString());
    QCOMPARE(Text(kPanes[2].fault), QStringLiteral("b.b."));
  }

  // While the error is up, the all-station window ignores pane buttons and Unlink (station 3 stays
  // present) and refuses close and Escape. Once the flag is cleared, Escape closes it and posts
  // one monitor end.
  void allButtonsAndCloseWaitWhileTheErrorIsUp() {
    Present(1, 5);
    window_ = fv::monitor::ui::OpenAllStationMonitor(Context(), 0, nullptr);
    run_.MonitorErrorPending = true;
    Press(kPanes[1].run);
    Press(kPanes[2].s1);
    Press(kPanes[3].unlink);
    QVERIFY(state_->Present(3));
    W()->close();
    QTest::keyClick(W(), Qt::Key_Escape);
    Settle();
    QVERIFY(window_);
    QVERIFY(W()->isVisible());
    QVERIFY(posted_.empty());
    for (int st = 1; st <= 5; ++st) QVERIFY(!state_->Table(st).pending.Any());

    run_.MonitorErrorPending = false;
    QTest::keyClick(W(), Qt::Key_Escape);
    Settle();
    QVERIFY(!window_);
    QCOMPARE(posted_, std::vector<int>{kMonitorEnd});
  }

  // CloseQuietly deletes the window without posting anything, unlike Exit, the close box or
  // Escape.
  void allCloseQuietlyPostsNothing() {
    window_ = fv::monitor::ui::OpenAllStationMonitor(Context(), 0, nullptr);
    window_->CloseQuietly();
    Settle();
    QVERIFY(!window_);
    QVERIFY(posted_.empty());
  }
};

// QTEST_MAIN creates the application and runs every private slot, with init and cleanup around
// each test. The moc include is needed because this Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(MonitorWindows)
#include "monitor_windows.moc"
