// Command routing in the MDI client: the command table, enabling through installed handlers,
// shortcut keys, key forwarding, preview paging, timers, client requests and the close check.
#include "app/CommandIds.h"
#include "app/Notifications.h"
#include "app/platform/Channels.h"
#include "app/platform/Messages.h"
#include "app/platform/Texts.h"
#include "app/ui/MyApp.h"
#include "app/ui/MyEditClient.h"
#include "support/AppFixture.h"

#include <QAbstractEventDispatcher>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <set>

using namespace fv::app;

namespace {

// Stands in for the document window (and the preview): records what it is told.
struct Recorder : platform::NotificationTarget {
  // Each (channel, code) pair in the order it arrived; tests compare the whole list or filter it
  // by channel with Codes.
  std::vector<std::pair<int, int>> got;
  // Optional hook that lets a test act from inside a notification, as a document handler would;
  // left empty, Notify only records.
  std::function<void(int, int)> onNotify;
  void Notify(int channel, int code) override {
    // Recorded before the hook runs, so the hook already sees its own notification in got.
    got.emplace_back(channel, code);
    if (onNotify) onNotify(channel, code);
  }
  // Keeps arrival order within one channel: got {(Document, KeyDown), (Preview, PageDown),
  // (Document, KeyUp)} gives Codes(Document) == {KeyDown, KeyUp}.
  std::vector<int> Codes(int channel) const {
    std::vector<int> out;
    for (auto [c, code] : got)
      if (c == channel) out.push_back(code);
    return out;
  }
};

// One key event as the keyboard sends it (QTest's helpers add modifier presses of their own).
void Press(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  // Exactly one event, with the modifiers already set, and no separate Ctrl press; sendEvent
  // delivers it synchronously, so the client's handler has run when Press returns.
  QKeyEvent e(QEvent::KeyPress, key, mods);
  QApplication::sendEvent(w, &e);
}
void Release(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  // Same single synchronous event for a release; ctrlShortcutsBypassEnabling relies on releasing N
  // while ControlModifier is still set.
  QKeyEvent e(QEvent::KeyRelease, key, mods);
  QApplication::sendEvent(w, &e);
}

bool Contains(const std::vector<int>& v, int code) {
  // A linear search, since the recorded code lists are short and keep their order.
  return std::find(v.begin(), v.end(), code) != v.end();
}

}  // namespace

// Each test starts the app, registers doc_ as the active document window and checks what the
// client sends to it and how its command actions react.
class ShellCommandsTest : public QObject, guisupport::AppFixture {
  Q_OBJECT
  Recorder doc_;

  // Only run and project flags are set, and no file is opened; RefreshCommands recomputes the
  // actions' enabled and checked state from those flags.
  void OpenLadderDocument() {
    run().DocumentOpen = true;
    project().LadderPage = true;
    client_->RefreshCommands();
  }

 private Q_SLOTS:
  void initTestCase() { guisupport::BindTexts(); }
  void init() {
    StartApp();
    // A fresh Recorder, so every test starts with an empty got and no hook before doc_ is
    // registered as the document target.
    doc_ = Recorder{};
    platform::SetActiveDocumentWindow(run(), &doc_);
  }
  void cleanup() {
    // doc_ is unregistered before the app is reset.
    platform::SetActiveDocumentWindow(run(), nullptr);
    app_.reset();
  }

  void tableHoldsEveryCommandOnce() {
    const std::vector<int> ids = MyEditClient::CommandTableIds();
    const std::set<int> unique(ids.begin(), ids.end());
    // A set smaller than the list means some id appears twice in the table.
    QCOMPARE(unique.size(), ids.size());
    for (int id : {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 890, 891, 892, 893,
                   201, 202, 205, 206, 301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311, 312,
                   401, 402, 403, 404, 405, 406, 407, 408, 409, 901, 902})
      QVERIFY2(unique.count(id), qPrintable(QString::number(id)));
    // The whole range 502 to 515 must be present as well.
    for (int id = 502; id <= 515; ++id) QVERIFY(unique.count(id));
    // Every menu item of menu 1000 routes through the table.
    for (int id : unique) {
      // Recent-file and tool commands are skipped here; every other id must have a menu action.
      if (IsRecentFileCommand(id) || IsToolCommand(id)) continue;
      QVERIFY2(frame_->CommandAction(id), qPrintable(QString::number(id)));
    }
  }

  void commandWithoutHandlerStaysDisabled() {
    // Link is always enabled by its rule; without its handler it is not.
    QVERIFY(client_->Status(CmLink).enabled);
    client_->SetHandler(CmLink, nullptr);
    QVERIFY(!client_->Status(CmLink).enabled);
    QVERIFY(!frame_->CommandAction(CmLink)->isEnabled());
    int runs = 0;
    // Installing a handler re-enables the menu and toolbar actions, and each trigger runs it once,
    // so two triggers give runs == 2.
    client_->SetHandler(CmLink, [&] { ++runs; });
    QVERIFY(frame_->CommandAction(CmLink)->isEnabled());
    QVERIFY(frame_->ToolbarAction(CmLink)->isEnabled());
    frame_->ToolbarAction(CmLink)->trigger();
    frame_->CommandAction(CmLink)->trigger();
    QCOMPARE(runs, 2);
    client_->SetHandler(CmLink, nullptr);
    QVERIFY(!frame_->CommandAction(CmLink)->isEnabled());
  }

  void disabledCommandDoesNotRunFromMenu() {
    int runs = 0;
    client_->SetHandler(CmSave, [&] { ++runs; });
    // Execute returns false for a disabled command and does not call its handler.
    QVERIFY(!client_->Execute(CmSave));  // no document
    QCOMPARE(runs, 0);
  }

  void viewCommandsToggleAndMarkTheMenu() {
    OpenLadderDocument();
    QAction* io = frame_->CommandAction(CmIoStatus);
    // I/O status starts enabled and checked once a ladder document is open.
    QVERIFY(io->isEnabled() && io->isChecked());
    io->trigger();
    QVERIFY(!run().ShowIoStatus);
    QVERIFY(!io->isChecked());
    frame_->CommandAction(CmCapacity)->trigger();
    QVERIFY(!run().ShowCapacity);
    // Each view toggle flips its run flag and sends one NotifyRedraw, so two toggles give two
    // redraws.
    QCOMPARE(doc_.Codes(ChannelDocument), (std::vector<int>{NotifyRedraw, NotifyRedraw}));
    // The toolbar's tool buttons select the ladder tools.
    frame_->ToolbarAction(ToolCommand(12))->trigger();
    // Toolbar tool 12 becomes NotifySelectTool12 to the document.
    QCOMPARE(doc_.Codes(ChannelDocument).back(), static_cast<int>(NotifySelectTool12));
  }

  void findAndReplaceOnlyWhenNeitherIsOpen() {
    OpenLadderDocument();
    QVERIFY(client_->Execute(CmFind));
    run().FindDialogOpen = true;
    // Replace executes, yet sends nothing while FindDialogOpen is set, so only the earlier
    // NotifyOpenFind is recorded.
    QVERIFY(client_->Execute(CmReplace));  // enabled, but the handler refuses while Find is open
    QCOMPARE(doc_.Codes(ChannelDocument), (std::vector<int>{NotifyOpenFind}));
    // Exit closes Find/Replace first; a refused close keeps the frame.
    platform::testing::QueueAnswer(platform::AnswerCancel);
    project().ProjectModified = true;
    QVERIFY(client_->Execute(CmExit));
    // Find/Replace is closed before the save question, and the cancelled close leaves the frame
    // shown.
    QCOMPARE(doc_.Codes(ChannelDocument).back(), static_cast<int>(NotifyCloseFindReplace));
    QVERIFY(frame_->isVisible());
  }

  void toolWindowsToggleByTheirOpenFlags() {
    OpenLadderDocument();
    run().LadderLive = run().SimulationActive = true;
    client_->Execute(CmInputStatusTool);
    run().InputToolOpen = true;
    // The same command sends Show while InputToolOpen is false and Hide once it is true.
    client_->Execute(CmInputStatusTool);
    client_->Execute(CmAnalogTool);
    client_->Execute(CmEncoderTool);
    client_->Execute(CmInverterStatus);
    QCOMPARE(doc_.Codes(ChannelDocument),
             (std::vector<int>{NotifyShowInputTool, NotifyHideInputTool, NotifyShowAnalogTool,
                               NotifyShowEncoderTool, NotifyShowStatusTool}));
  }

  void ladderToolbarToggleResizesTheDocument() {
    OpenLadderDocument();
    auto* doc = client_->addSubWindow(new QWidget);
    doc->show();
    client_->SetDocumentWindow(doc);
    frame_->LayoutDocumentWindow(true, true);
    const QSize screen = frame_->screen()->availableGeometry().size();  // 800 x 600 offscreen
    // The document takes the client's space, 2 pixels in from its edges.
    const QSize room = client_->viewport()->size();
    // The document sits at (2, 2), 785 pixels wide on an 800-wide screen, and 4 pixels shorter
    // than the viewport.
    QCOMPARE(doc->geometry(), QRect(2, 2, 800 - 15, room.height() - 4));
    // On a 600-pixel-high screen this is (600 - 168) / 60 = 7 rows.
    QCOMPARE(run().LadderRowsVisible, (screen.height() - 168) / 60);
    // With an 800-wide screen this is (800 - 475) / 2 = 162.
    QCOMPARE(run().ToolAnchorX1, (800 - 475) / 2);
    QVERIFY(frame_->CommandAction(CmLadderToolbar)->isChecked());
    const int barHeight = frame_->LadderToolbar()->height();
    frame_->CommandAction(CmLadderToolbar)->trigger();
    QVERIFY(!frame_->LadderToolbarVisible());
    QVERIFY(!frame_->CommandAction(CmLadderToolbar)->isChecked());
    // The bar's space goes to the document at once.
    QCOMPARE(doc->geometry().height(), room.height() - 4 + barHeight);
    // bottom() is y + height - 1, so a bottom at viewport height - 3 keeps the 2-pixel margin.
    QCOMPARE(doc->geometry().bottom(), client_->viewport()->height() - 3);
    // Hiding the bar also tells the document to reset its ladder scroll.
    QCOMPARE(doc_.Codes(ChannelDocument).back(), static_cast<int>(NotifyResetLadderScroll));
    frame_->CommandAction(CmLadderToolbar)->trigger();
    QVERIFY(frame_->LadderToolbarVisible());
    QCOMPARE(doc->geometry().height(), room.height() - 4);
    // The parameter page hides the bar.
    frame_->LayoutDocumentWindow(false, false);
    QVERIFY(!frame_->LadderToolbarVisible());
  }

  void ctrlShortcutsBypassEnabling() {
    int news = 0, saves = 0;
    client_->SetHandler(CmNew, [&] { ++news; });
    client_->SetHandler(CmSave, [&] { ++saves; });
    run().MonitorMode = true;
    client_->RefreshCommands();
    // MonitorMode disables New in the menu, yet the Ctrl shortcut below still runs it.
    QVERIFY(!frame_->CommandAction(CmNew)->isEnabled());
    Press(client_, Qt::Key_Control, Qt::ControlModifier);
    Press(client_, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(news, 1);
    QVERIFY(run().CtrlDown);
    // Releasing N ends the Ctrl state although Ctrl is still held.
    Release(client_, Qt::Key_N, Qt::ControlModifier);
    // CtrlDown ends on the release of the letter key, so a second N without a new Ctrl press runs
    // nothing and news stays 1.
    QVERIFY(!run().CtrlDown);
    Press(client_, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(news, 1);
    // Ctrl+S with nothing to save does nothing, not even a forwarded key.
    doc_.got.clear();
    Press(client_, Qt::Key_Control, Qt::ControlModifier);
    Press(client_, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(saves, 0);
    // The Ctrl press alone is forwarded as a key down; Ctrl+S neither saves nor forwards, but it
    // still records 'S' as the last key.
    QCOMPARE(doc_.Codes(ChannelDocument), (std::vector<int>{NotifyKeyDown}));  // Ctrl itself
    QCOMPARE(run().LastKeyCode, int('S'));
  }

  void ctrlF1RunsHelpAndEndsCtrl() {
    int helps = 0;
    client_->SetHandler(CmHelp, [&] { ++helps; });
    Press(client_, Qt::Key_Control, Qt::ControlModifier);
    Press(client_, Qt::Key_F1, Qt::ControlModifier);
    QCOMPARE(helps, 1);
    QVERIFY(!run().CtrlDown);
    // Two key downs are recorded, one for Ctrl and one for F1, and CtrlDown ends after Help runs.
    QCOMPARE(doc_.Codes(ChannelDocument), (std::vector<int>{NotifyKeyDown, NotifyKeyDown}));
  }

  void previewPagingGoesToDocumentAndPreview() {
    run().PreviewMode = true;
    QTest::keyClick(client_, Qt::Key_PageDown);
    QTest::keyClick(client_, Qt::Key_Up);
    // In preview mode each key sends KeyDown to the document, then the paging code on the preview
    // channel, then KeyUp.
    QCOMPARE(doc_.got, (std::vector<std::pair<int, int>>{
                           {ChannelDocument, NotifyKeyDown},
                           {ChannelPreview, PreviewPageDown},
                           {ChannelDocument, NotifyKeyUp},
                           {ChannelDocument, NotifyKeyDown},
                           {ChannelPreview, PreviewPageUp},
                           {ChannelDocument, NotifyKeyUp},
                       }));
    // The last key typed is Up, recorded here as 38.
    QCOMPARE(run().LastKeyCode, 38);
  }

  void notificationsWithoutDocumentAreLost() {
    platform::SetActiveDocumentWindow(run(), nullptr);
    // With no active document or preview window, both sends return false and the notification is
    // dropped.
    QVERIFY(!client_->SendDocumentNotification(NotifyRepaint));
    QVERIFY(!client_->SendPreviewNotification(PreviewRecalc));
    Recorder preview;
    platform::SetPreviewWindow(run(), &preview);
    QVERIFY(client_->SendPreviewNotification(PreviewRecalc));
    QCOMPARE(preview.got, (std::vector<std::pair<int, int>>{{ChannelPreview, PreviewRecalc}}));
    platform::SetPreviewWindow(run(), nullptr);
    Recorder progress;
    // A progress step goes straight to the given target, and returns false for a null target.
    QVERIFY(platform::SendProgressStep(&progress));
    QCOMPARE(progress.got, (std::vector<std::pair<int, int>>{{ChannelProgress, ProgressStep}}));
    QVERIFY(!platform::SendProgressStep(nullptr));
  }

  void clientRequestRunsAfterTheSendingHandler() {
    run().MonitorMode = run().LadderLive = true;
    bool stillMonitoringAfterPost = false;
    doc_.onNotify = [&](int, int code) {
      if (code != NotifyRepaint) return;
      // The request is only queued: monitoring is still on inside the handler and right after the
      // send returns, and it ends, clearing LadderLive too, once the event loop runs.
      client_->PostClientRequest(ClientRequestMonitorEnd);
      stillMonitoringAfterPost = run().MonitorMode;
    };
    client_->SendDocumentNotification(NotifyRepaint);
    QVERIFY(stillMonitoringAfterPost);
    QVERIFY(run().MonitorMode);
    QTRY_VERIFY(!run().MonitorMode);
    QVERIFY(!run().LadderLive);
  }

  void driveRequestsRunBusyUnlessAnErrorIsPending() {
    bool busyDuringStep = false;
    int steps = 0;
    // The drive step runs with UiBusy set, and UiBusy is cleared after the step.
    client_->SetClientRequestStep(ClientRequestDriveCommand, [&] {
      ++steps;
      busyDuringStep = run().UiBusy;
    });
    client_->SetClientRequestStep(ClientRequestOnlineParameterWrite, [&] { ++steps; });
    client_->PostClientRequest(ClientRequestDriveCommand);
    QTRY_COMPARE(steps, 1);
    QVERIFY(busyDuringStep);
    QVERIFY(!run().UiBusy);
    // With a monitor error pending, the drive request runs no step.
    run().MonitorErrorPending = true;
    client_->PostClientRequest(ClientRequestDriveCommand);
    // Online parameter writes need a link and online editing.
    client_->PostClientRequest(ClientRequestOnlineParameterWrite);
    QCoreApplication::processEvents();
    // Neither refused request has run a step yet.
    QCOMPARE(steps, 1);
    run().StationLinked = run().OnlineEdit = true;
    client_->PostClientRequest(ClientRequestOnlineParameterWrite);
    QTRY_COMPARE(steps, 2);
    QTest::qWait(20);
    // After the link and online editing are set, exactly one more step runs; 20 ms later the count
    // is still 2, so the refused requests did not run afterwards.
    QCOMPARE(steps, 2);
    QVERIFY(!run().UiBusy);
  }

  // A request delivered while another step is under way (inside its message's event loop) waits
  // for the next tick instead of running inside that step.
  void requestPostedWhileBusyWaitsForTheTick() {
    int steps = 0;
    client_->SetClientRequestStep(ClientRequestFrequencyWrite, [&] { ++steps; });
    // UiBusy stands for a step still under way, so the posted request must not run during the 20
    // ms wait.
    run().UiBusy = true;
    client_->PostClientRequest(ClientRequestFrequencyWrite);
    QTest::qWait(20);
    QCOMPARE(steps, 0);
    QVERIFY(run().UiBusy);
    run().UiBusy = false;
    // The next tick with UiBusy clear runs the waiting request once and leaves UiBusy clear.
    client_->OnTimer(TimerTick);
    QCOMPARE(steps, 1);
    QVERIFY(!run().UiBusy);
  }

  void tickPollsOnlyWhenNotBusy() {
    int polls = 0;
    client_->SetMonitorPollStep([&] { ++polls; });
    run().MonitorMode = true;
    run().UiBusy = true;  // a modal message of a monitor step is open
    // While busy, a tick neither polls nor sends anything to the document.
    client_->OnTimer(TimerTick);
    QCOMPARE(polls, 0);
    QVERIFY(doc_.got.empty());
    run().UiBusy = false;
    client_->OnTimer(TimerTick);
    QCOMPARE(polls, 1);
    QVERIFY(!run().UiBusy);
    run().MonitorMode = false;
    client_->OnTimer(TimerTick);
    client_->OnTimer(TimerSecond);
    client_->OnTimer(TimerMinute);
    // With monitoring off nothing polls; the tick, second and minute timers each notify the
    // document, and the coil dialog timer adds nothing.
    client_->OnTimer(fv::app::kCoilDialogTimerId);
    QCOMPARE(polls, 1);
    QCOMPARE(doc_.Codes(ChannelDocument),
             (std::vector<int>{NotifyTimerTick, NotifyTimerTick, NotifySecondTick,
                               NotifyMinuteTick}));
  }

  // Intervals of the system timers the client holds, as the event dispatcher has them.
  QList<int> SystemTimerIntervals() const {
    QList<int> intervals;
    // Intervals are gathered from the client's child objects and sorted, so whole lists compare
    // equal regardless of registration order.
    for (QObject* o : client_->findChildren<QObject*>())
      for (const auto& t : QAbstractEventDispatcher::instance()->registeredTimers(o))
        intervals << t.interval;
    std::sort(intervals.begin(), intervals.end());
    return intervals;
  }

  void timersStartOnceAndStopOnClose() {
    const QList<int> before = SystemTimerIntervals();
    QVERIFY(!before.contains(400));
    client_->StartTimerTick();
    client_->StartTimerTick();
    // A second StartTimerTick adds no second 400 ms timer.
    QCOMPARE(SystemTimerIntervals().count(400), 1);
    // Up to 2 s is allowed for the tick to reach the document.
    QTRY_VERIFY_WITH_TIMEOUT(Contains(doc_.Codes(ChannelDocument), NotifyTimerTick), 2000);
    client_->StartSimulatorTimers();
    client_->StartSimulatorTimers();
    QCOMPARE(SystemTimerIntervals().count(1000), 1);
    QCOMPARE(SystemTimerIntervals().count(60000), 1);
    client_->StopSimulatorTimers();
    // Stopping removes both simulator timers, the 1000 ms and the 60000 ms one.
    QCOMPARE(SystemTimerIntervals().count(1000) + SystemTimerIntervals().count(60000), 0);
    client_->StartSimulatorTimers();
    QVERIFY(client_->CanClose());  // nothing modified
    // A successful CanClose stops every timer started here, leaving the list as it was before.
    QCOMPARE(SystemTimerIntervals(), before);
  }

  void closeAsksToSaveAModifiedProject_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saveWrites");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("saves");
    QTest::newRow("Cancel") << int(platform::AnswerCancel) << true << false << 0;
    QTest::newRow("No") << int(platform::AnswerNo) << true << true << 0;
    QTest::newRow("YesSaved") << int(platform::AnswerYes) << true << true << 1;
    // Yes whose save fails to write refuses the close, although the save ran once.
    QTest::newRow("YesNotWritten") << int(platform::AnswerYes) << false << false << 1;
  }
  void closeAsksToSaveAModifiedProject() {
    QFETCH(int, answer);
    QFETCH(bool, saveWrites);
    QFETCH(bool, closes);
    QFETCH(int, saves);
    int saveCalls = 0;
    // The first hook is the check before saving, passing here; the second is the save, whose
    // result is the row's saveWrites.
    client_->SetCloseHooks([] { return true; }, [&] {
      ++saveCalls;
      return saveWrites;
    });
    run().DocumentOpen = true;
    project().ProjectModified = true;
    client_->StartTimerTick();
    platform::testing::QueueAnswer(answer);
    QCOMPARE(client_->CanClose(), closes);
    QCOMPARE(saveCalls, saves);
    // The tick timer stops only when the close goes ahead.
    QCOMPARE(client_->IsTimerRunning(TimerTick), !closes);
    // A refused close leaves UiBusy clear.
    QVERIFY(!run().UiBusy || closes);
    const auto& shown = platform::testing::ShownLog();
    // Exactly one message is shown, the save question with text 1002 and caption 1003.
    QCOMPARE(int(shown.size()), 1);
    QCOMPARE(shown[0].id, 1002);
    QCOMPARE(shown[0].captionId, 1003);
  }

  void doubleUseFaultRefusesTheClose() {
    int saveCalls = 0;
    // The check hook returns false, so the close is refused before any save, even with Yes queued.
    client_->SetCloseHooks([] { return false; }, [&] { return ++saveCalls, true; });
    run().DocumentOpen = true;
    project().ProjectModified = true;
    platform::testing::QueueAnswer(platform::AnswerYes);
    QVERIFY(!client_->CanClose());
    QCOMPARE(saveCalls, 0);
  }

  void exitClosesTheFrameWhenNothingIsModified() {
    // Otherwise hiding the last window would quit the test application.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    client_->StartTimerTick();
    QVERIFY(client_->Execute(CmExit));
    QVERIFY(!frame_->isVisible());
    QVERIFY(!client_->IsTimerRunning(TimerTick));
    // With nothing modified, Exit hides the frame and stops the tick without showing a message.
    QVERIFY(platform::testing::ShownLog().empty());
  }

  void activatedChildBecomesTheDocumentTarget() {
    // A widget that is also a Recorder, so activating its subwindow can make it the document
    // target.
    struct DocumentWidget : QWidget, Recorder {};
    auto* widget = new DocumentWidget;
    auto* child = client_->addSubWindow(widget);
    child->show();
    client_->setActiveSubWindow(child);
    QCOMPARE(platform::ActiveDocumentWindow(run()),
             static_cast<platform::NotificationTarget*>(widget));
    client_->SendDocumentNotification(NotifyRepaint);
    QVERIFY(Contains(widget->Codes(ChannelDocument), NotifyRepaint));
    delete child;
    // Deleting the active subwindow clears the document target.
    QVERIFY(!platform::ActiveDocumentWindow(run()));
  }

  void closeSendsCloseToTheActiveChild() {
    auto* child = client_->addSubWindow(new QWidget);
    // The child is kept alive after closing so that its visibility can still be checked.
    child->setAttribute(Qt::WA_DeleteOnClose, false);
    child->show();
    client_->setActiveSubWindow(child);
    QVERIFY(child->isVisible());
    // CanClose closes the active child, hiding it.
    QVERIFY(client_->CanClose());
    QVERIFY(!child->isVisible());
  }
};

// Builds the application and runs every private slot as a test, with init and cleanup around each
// one.
QTEST_MAIN(ShellCommandsTest)
#include "shell_commands.moc"
