// Edit > Undo and Redo in the program: keys, dialogs and commands undone and redone byte for
// byte, the menu items naming the step, the saved state, New and Open starting a new history,
// a running simulator refusing, and Ctrl+Z / Ctrl+Shift+Z / Ctrl+Y typed on the keyboard.
#include "ladder_harness.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QWindow>

#include "app/CommandIds.h"
#include "app/platform/Messages.h"
#include "app/ui/MyApp.h"
#include "app/ui/MyEditClient.h"
#include "parameters/ui/ParameterPage.h"
#include "project/ParameterTable.h"
#include "project/ProjectFile.h"
#include "project/UndoHistory.h"
#include "project/ui/MyEditChild.h"
#include "project/ui/UndoCommands.h"
#include "support/AppFixture.h"

using namespace ladderharness;
using namespace fv::app;

// client_, frame_, app_, project() and run() used below come from AppFixture.
class UndoRedoTest : public QObject, guisupport::AppFixture {
  Q_OBJECT
  LadderPage* page_ = nullptr;

  // The whole project is encoded, so the comparisons below check every byte, not just the ladder.
  std::string Bytes() { return fv::EncodeProject(project()); }
  // Down then up through the client, the same path a typed key takes.
  void Key(int vk) {
    client_->HandleKeyDown(vk);
    client_->HandleKeyUp(vk);
  }
  // ShowLine runs before the column is set, so the column applies to the line just shown.
  void Go(int line, int column) {
    page_->Editor().ShowLine(line);
    page_->Editor().CursorColumn = column;
  }
  // The item texts as the Edit menu shows them when it opens.
  QString MenuText(int id) {
    // Emitting aboutToShow runs what the frame connected to opening the Edit popup, so the text
    // read next is what a user would see.
    Q_EMIT frame_->Popup(MyFrame::EditPopup)->aboutToShow();
    return frame_->CommandAction(id)->text();
  }

 private Q_SLOTS:
  void initTestCase() { guisupport::BindTexts(); }

  void init() {
    StartApp();
    project().LadderPage = true;
    uint8_t* line = project().Ladder.Line(0);
    line[0] = 'I';
    line[1] = '1';
    // Byte 9 holds the output type and bytes 10 and 11 hold the coil name. RebuildJunctions runs
    // after these raw byte writes.
    line[9] = fv::kOutputTypeBytes[1];
    line[10] = 'Q';
    line[11] = '1';
    project().Ladder.RebuildJunctions();
    MyEditChild* document = OpenAsFile(QStringLiteral("undo.plc"));
    QVERIFY(document);
    page_ = dynamic_cast<LadderPage*>(document->LadderPageObject());
    QVERIFY(page_);
  }
  // Dropping the application means the next init() starts with no history.
  void cleanup() { app_.reset(); }

  void everyStepNameHasItsText() {
    for (int id = fv::kFirstStepText; id <= fv::kLastStepText; ++id)
      QVERIFY2(platform::HasText(id), qPrintable(QString::number(id)));
    // A coil step named "T3" is shown as "Coil T3".
    QCOMPARE(UndoCommands::StepText({fv::StepCoil, "T3"}), QStringLiteral("Coil T3"));
  }

  void keyEditUndoneAndRedoneThroughTheMenu() {
    QVERIFY(!client_->Status(CmUndo).enabled);  // a file just opened has no history
    QCOMPARE(MenuText(CmUndo), QStringLiteral("&Undo\tCtrl+Z"));
    const std::string before = Bytes();
    Go(1, 1);
    Key(VkA + ('L' - 'A'));
    const std::string after = Bytes();
    QVERIFY(before != after);
    QVERIFY(client_->Status(CmUndo).enabled);
    QCOMPARE(MenuText(CmUndo), QStringLiteral("&Undo Link\tCtrl+Z"));

    QVERIFY(client_->Execute(CmUndo));
    // Undo restores the exact bytes of the file just opened, so Modified clears and Save is
    // disabled.
    QVERIFY(Bytes() == before);
    QVERIFY(!project().ProjectModified);  // as the file on disk
    QVERIFY(!client_->Status(CmSave).enabled);
    QCOMPARE(MenuText(CmRedo), QStringLiteral("&Redo Link\tCtrl+Y"));
    QCOMPARE(MenuText(CmUndo), QStringLiteral("&Undo\tCtrl+Z"));

    // Redo restores the edited bytes and marks the project modified again, and it leaves nothing
    // more to redo.
    QVERIFY(client_->Execute(CmRedo));
    QVERIFY(Bytes() == after);
    QVERIFY(project().ProjectModified);
    QVERIFY(!client_->Status(CmRedo).enabled);
  }

  void dialogsAndCommandsNameTheirSteps() {
    const std::string start = Bytes();
    Go(3, 6);
    WhenModal([](QDialog* d) { Click(d, 1); });
    Key(VkA + ('T' - 'A'));
    QCOMPARE(fv::CoilText(project().Ladder.Line(3) + fv::kCoilTypeOffset), std::string("T1"));
    QCOMPARE(MenuText(CmUndo), QStringLiteral("&Undo Coil T1\tCtrl+Z"));
    const std::string coil = Bytes();

    QVERIFY(client_->Execute(CmClearProgram));
    QCOMPARE(MenuText(CmUndo), QStringLiteral("&Undo Clear Program\tCtrl+Z"));
    // Undone, the page shows the program again with the cursor inside it.
    QVERIFY(client_->Execute(CmUndo));
    QVERIFY(Bytes() == coil);
    QVERIFY(page_->Editor().CursorLine() <= page_->Editor().LastLine());
    // A second Undo reverses the coil as well, returning to the bytes at the start.
    QVERIFY(client_->Execute(CmUndo));
    QVERIFY(Bytes() == start);

    // A new edit after undo drops what could have been redone.
    QVERIFY(client_->Status(CmRedo).enabled);
    Go(5, 0);
    Key(VkA + ('A' - 'A'));
    QVERIFY(!client_->Status(CmRedo).enabled);
    QCOMPARE(MenuText(CmUndo), QStringLiteral("&Undo Wire\tCtrl+Z"));
    QCOMPARE(MenuText(CmRedo), QStringLiteral("&Redo\tCtrl+Y"));
  }

  void undoToTheSavedStateClearsModified() {
    Go(1, 1);
    Key(VkA + ('L' - 'A'));
    // Saving shows "SAVE   OK !!", and the queued OK answers it without a window.
    platform::testing::QueueAnswer(platform::ButtonOk);  // "SAVE   OK !!"
    QVERIFY(client_->RunDirect(CmSave));
    QVERIFY(!project().ProjectModified);
    Go(6, 0);
    Key(VkA + ('A' - 'A'));
    QVERIFY(project().ProjectModified);
    // Undoing the wire returns to the saved bytes, so Modified clears. One more Undo goes past the
    // save, so it is set again, and Redo returns to the clean state.
    QVERIFY(client_->Execute(CmUndo));
    QVERIFY(!project().ProjectModified);
    QVERIFY(client_->Execute(CmUndo));
    QVERIFY(project().ProjectModified);  // before the save
    QVERIFY(client_->Execute(CmRedo));
    QVERIFY(!project().ProjectModified);
    Go(7, 0);
    Key(VkA + ('A' - 'A'));
    QVERIFY(project().ProjectModified);
  }

  void newAndOpenStartANewHistory() {
    Go(1, 1);
    Key(VkA + ('L' - 'A'));
    QVERIFY(client_->Status(CmUndo).enabled);
    // Opening another file clears both the undo and the redo history.
    QVERIFY(OpenAsFile(QStringLiteral("other.plc")));
    QVERIFY(!client_->Status(CmUndo).enabled);
    QVERIFY(!client_->Status(CmRedo).enabled);

    Go(2, 0);
    Key(VkA + ('A' - 'A'));
    QVERIFY(client_->Execute(CmUndo));
    QVERIFY(client_->Status(CmRedo).enabled);
    // New shows a model dialog, and button 1 accepts it.
    guisupport::OnModal([](QWidget* d) { guisupport::PressButton(d, 1); });  // model dialog OK
    QVERIFY(client_->RunDirect(CmNew));
    QVERIFY(!client_->Status(CmUndo).enabled);
    QVERIFY(!client_->Status(CmRedo).enabled);

    // A cancelled Open keeps the history.
    Go(2, 0);
    Key(VkA + ('A' - 'A'));
    // Open first asks whether to save the edit, and No is answered. The empty file name then acts
    // as the cancelled choice, so the history stays.
    platform::testing::QueueAnswer(platform::AnswerNo);  // "Do You Want To Save ?"
    platform::testing::QueueFileName(QString());
    QVERIFY(client_->RunDirect(CmOpen));
    QVERIFY(client_->Status(CmUndo).enabled);
  }

  void refusedWhileTheSimulatorRuns() {
    Go(1, 1);
    Key(VkA + ('L' - 'A'));
    const std::string edited = Bytes();
    // CmLadderSimulator toggles the simulator: this call starts it and the later call stops it.
    QVERIFY(client_->Execute(CmLadderSimulator));
    QVERIFY(run().SimulationActive && run().LadderLive);
    QVERIFY(!client_->Status(CmUndo).enabled);
    QVERIFY(!client_->Execute(CmUndo));
    // The shortcut runs the handler without the enabling rules; the handler refuses too.
    client_->HandleKeyDown(VkControl);
    client_->HandleKeyDown('Z');
    client_->HandleKeyUp('Z');
    QVERIFY(Bytes() == edited);
    QVERIFY(client_->Execute(CmLadderSimulator));  // stops it
    QVERIFY(!run().LadderLive);
    QVERIFY(client_->Execute(CmUndo));
    QVERIFY(Bytes() != edited);
  }

  void parameterValueEnteredOffline() {
    // With LadderPage false, the opened "undo.qpr" shows its parameter page.
    project().LadderPage = false;
    MyEditChild* document = OpenAsFile(QStringLiteral("undo.qpr"));
    QVERIFY(document);
    ParameterPage* page = document->ParameterPageObject();
    const std::string before = Bytes();
    const int old = project().ParameterTable[3][2].Setting;
    // RowOfSlot gives the list row of parameter 3-02, and Down is pressed that many times from the
    // top.
    const int row = fv::RowOfSlot(3, 2);
    for (int i = 0; i < row; ++i) Key(VkDown);
    // Space opens the value dialog. Control 101 is emptied, "7" is typed and button 1 is clicked,
    // and the project then holds 70.
    guisupport::OnModal([](QWidget* d) {
      auto* edit = platform::Control<QLineEdit>(d, 101);
      edit->selectAll();
      edit->del();
      QTest::keyClicks(edit, QStringLiteral("7"));
      platform::Control<QPushButton>(d, 1)->click();
    });
    Key(VkSpace);
    QCOMPARE(project().ParameterTable[3][2].Setting, 70);
    // The row's shown text is kept to check that Undo and Redo refresh the page as well as the
    // table.
    const QString shown = QString::fromStdString(page->Texts()[static_cast<size_t>(row)].Setting);
    QCOMPARE(MenuText(CmUndo), QStringLiteral("&Undo Parameter 3-02\tCtrl+Z"));
    QVERIFY(client_->Execute(CmUndo));
    QCOMPARE(project().ParameterTable[3][2].Setting, old);
    QVERIFY(Bytes() == before);
    QVERIFY(QString::fromStdString(page->Texts()[static_cast<size_t>(row)].Setting) != shown);
    QVERIFY(client_->Execute(CmRedo));
    QCOMPARE(QString::fromStdString(page->Texts()[static_cast<size_t>(row)].Setting), shown);
  }

  void onlineWritesAreNoStepAndStay() {
    Go(1, 1);
    Key(VkA + ('L' - 'A'));
    // An online parameter write: the drive has the value, the project takes it.
    run().StationLinked = run().OnlineEdit = true;
    // The step is installed before the request is posted. The post is handled later by the event
    // loop, which is why QTRY_COMPARE waits for 777.
    client_->SetClientRequestStep(ClientRequestOnlineParameterWrite, [this] {
      project().ParameterTable[1][2].Setting = 777;
      project().ProjectModified = true;
    });
    client_->PostClientRequest(ClientRequestOnlineParameterWrite);
    QTRY_COMPARE(project().ParameterTable[1][2].Setting, 777);
    // The online write adds no step, so Undo still names the earlier Link.
    QCOMPARE(MenuText(CmUndo), QStringLiteral("&Undo Link\tCtrl+Z"));
    run().StationLinked = run().OnlineEdit = false;
    QVERIFY(client_->Execute(CmUndo));
    QCOMPARE(project().ParameterTable[1][2].Setting, 777);
    QCOMPARE(int(project().Ladder.LineFlags(1)[2]), 0);
  }

  void aPresetWrittenToTheDriveCannotBeUndone() {
    Go(1, 1);
    Key(VkA + ('L' - 'A'));
    // The coil dialog's new preset went to the drive: the project must keep it.
    client_->SetClientRequestStep(ClientRequestOnlineBlockWrite, [this] {
      project().Ladder.TimerTable[1].d[1] = 0x42;
      project().ProjectModified = true;
    });
    client_->PostClientRequest(ClientRequestOnlineBlockWrite);
    QTRY_COMPARE(int(project().Ladder.TimerTable[1].d[1]), 0x42);
    // After a block write to the drive, Undo returns false and the preset stays.
    QVERIFY(!client_->Execute(CmUndo));
    QCOMPARE(int(project().Ladder.TimerTable[1].d[1]), 0x42);
  }

  void ctrlZAndRedoKeysOnTheKeyboard() {
    const std::string before = Bytes();
    Go(1, 1);
    Key(VkA + ('L' - 'A'));
    const std::string after = Bytes();
    // Keys go to the frame's window, which must be active for its shortcuts to fire.
    QWindow* window = frame_->windowHandle();
    QVERIFY(window);
    frame_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(Bytes() == before);
    // Ctrl+Shift+Z redoes, and so does Ctrl+Y below.
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(Bytes() == after);
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(Bytes() == before);
    QTest::keyClick(window, Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(Bytes() == after);
    // Ctrl held down while Z is typed twice: two steps back.
    Go(2, 0);
    Key(VkA + ('A' - 'A'));
    QTest::keyPress(window, Qt::Key_Control);
    for (int i = 0; i < 2; ++i) {
      // The last argument marks the event as not auto-repeated, so each pass is a separate Z while
      // Ctrl stays held. Two passes undo the wire and then the link.
      QTest::simulateEvent(window, true, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("z"), false);
      QTest::simulateEvent(window, false, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("z"), false);
    }
    QTest::keyRelease(window, Qt::Key_Control);
    QVERIFY(Bytes() == before);
  }
};

QTEST_MAIN(UndoRedoTest)
#include "undo_redo.moc"
