// The parameter page as a person uses it: keys and scroll bar at the ends of the table, the
// pointer over read-only and editable Setting cells, and value entry of several edit kinds with
// the over-range messages. Saves a screenshot of the page.
#include "app/CommandIds.h"
#include "app/Notifications.h"
#include "app/KeyCodes.h"
#include "app/platform/Messages.h"
#include "app/platform/Texts.h"
#include "app/ui/MyApp.h"
#include "app/ui/MyEditClient.h"
#include "parameters/ui/ParameterPage.h"
#include "project/ParameterTable.h"
#include "project/ui/FileCommands.h"
#include "project/ui/MyEditChild.h"
#include "support/AppFixture.h"
#include "support/Dialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include <memory>

using namespace fv::app;

namespace {

void SendMouse(QWidget* w, QEvent::Type type, QPoint at) {
  // Moves carry no button; presses and double-clicks carry the left button both as the event's
  // button and as the held buttons.
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons buttons = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  // The global position is worked out from the widget, so the event matches a real click at at.
  QMouseEvent e(type, at, w->mapToGlobal(at), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

}  // namespace

// init starts the app and makes a parameter project with Base50Hz off, taking page_ from it;
// cleanup drops only the app, because this fixture never makes a start folder.
class ParamPageEditTest : public QObject, guisupport::AppFixture {
  Q_OBJECT
  ParameterPage* page_ = nullptr;

  void Key(int vk) {
    // Down and then Up, as one key press would send them.
    client_->HandleKeyDown(vk);
    client_->HandleKeyUp(vk);
  }
  // Moves the cursor to the row of a code with the Down key, from the top.
  void SelectCode(int group, int index) {
    // Puts the cursor back at the top, so the number of Down presses equals the target's row.
    client_->SendDocumentNotification(NotifyResetParameterScroll);
    const int row = fv::RowOfSlot(group, index);
    // A negative row means the slot is not listed on the page.
    QVERIFY(row >= 0);
    for (int i = 0; i < row; ++i) Key(VkDown);
    QCOMPARE(page_->Nav().Selected(), row);
  }
  // Space on the selected row, types `text` into the entry box and presses OK; when the box
  // stays open (refused value) it is closed with "X". Returns what the box showed at first.
  QString Enter(const QString& text, bool* stayedOpen = nullptr) {
    QString shown;
    bool open = false;
    guisupport::OnModal([&](QWidget* d) {
      auto* edit = platform::Control<QLineEdit>(d, 101);
      QVERIFY(edit);
      shown = edit->text();
      edit->selectAll();
      edit->del();
      QTest::keyClicks(edit, text);
      platform::Control<QPushButton>(d, 1)->click();
      // Still shown after OK means the value was refused; button 2 closes the box so the Space
      // handler can return.
      if (d->isVisible()) {
        open = true;
        platform::Control<QPushButton>(d, 2)->click();
      }
    });
    // The entry box opens from Space, and the modal handler above runs inside this call.
    Key(VkSpace);
    if (stayedOpen) *stayedOpen = open;
    return shown;
  }

 private Q_SLOTS:
  void initTestCase() { guisupport::BindTexts(); }
  void init() {
    StartApp();
    project().LadderPage = false;
    project().Base50Hz = false;
    page_ = CreateProject()->ParameterPageObject();
    QVERIFY(page_ && page_->isVisible());
  }
  void cleanup() { app_.reset(); }

  void entryByKind_data() {
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");   // -1: refused, setting unchanged
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");  // the Setting column afterwards (8 characters)
    // stored is the entry scaled by the code's decimal places: 50.5 with two decimals gives 5050,
    // 5 with one decimal gives 50, and 1.5 with three gives 1500.
    QTest::newRow("frequency-2-decimals") << 3 << 0 << false << "50.5" << 5050 << "" << "50.50   ";
    QTest::newRow("frequency-over-range")
        << 3 << 0 << false << "650.01" << -1
        << "Over Range !!\n\nCode:3-00\n\nRange Value:0.01~650.00" << "";
    // The entry field takes no third decimal, so 1.234 arrives as 1.23 and is stored as 123.
    QTest::newRow("frequency-picture-stops-third-decimal") << 3 << 0 << false << "1.234" << 123 << "" << "1.23    ";
    QTest::newRow("one-decimal-whole") << 3 << 2 << false << "5" << 50 << "" << "5.0     ";
    QTest::newRow("ratio-3-decimals") << 5 << 10 << false << "1.5" << 1500 << "" << "1.500   ";
    QTest::newRow("ratio-under-range")
        << 5 << 10 << false << "0" << -1 << "Over Range !!\n\nCode:5-10\n\nRange Value:0.001~9.999" << "";
    QTest::newRow("four-digit-code") << 4 << 4 << false << "1234" << 1234 << "" << "1234    ";
    QTest::newRow("four-digit-picture-stops-fifth") << 4 << 4 << false << "12345" << 1234 << "" << "1234    ";
    QTest::newRow("15-06-1111") << 15 << 6 << true << "1111" << 1111 << "" << "1111    ";
    QTest::newRow("15-06-0") << 15 << 6 << true << "0" << 0 << "" << "0       ";
    QTest::newRow("15-06-1113")
        << 15 << 6 << true << "1113" << -1 << "Over Range !!\n\nCode:15-06\n\nRange Value:0,1110/1111/1112" << "";
    // 15-06 accepts only 0, 1110, 1111 and 1112, so 5 is refused even though it lies below 1113.
    QTest::newRow("15-06-5")
        << 15 << 6 << true << "5" << -1 << "Over Range !!\n\nCode:15-06\n\nRange Value:0,1110/1111/1112" << "";
  }
  void entryByKind() {
    QFETCH(int, group);
    QFETCH(int, index);
    QFETCH(bool, online);
    QFETCH(QString, typed);
    QFETCH(int, stored);
    QFETCH(QString, message);
    QFETCH(QString, shown);
    run().OnlineEdit = online;  // offline storage: no station linked
    fv::ParameterRecord& record = project().ParameterTable[group][index];
    // 15-06 starts from 1110, one of its allowed values, so a refused entry can be checked against
    // a known setting.
    record.Setting = (group == 15) ? 1110 : record.Setting;
    const int before = record.Setting;
    // Cleared so that any change made by the entry shows up as ProjectModified.
    project().ProjectModified = false;
    SelectCode(group, index);
    // The over-range box needs an answer, which must be queued before Space opens the entry.
    if (!message.isEmpty()) platform::testing::QueueAnswer(platform::AnswerOk);
    bool stayedOpen = false;
    Enter(typed, &stayedOpen);
    if (stored < 0) {
      QVERIFY(stayedOpen);
      QCOMPARE(record.Setting, before);
      QVERIFY(!project().ProjectModified);
      QVERIFY(platform::testing::BeepCount() >= 1);
      const auto& log = platform::testing::ShownLog();
      QVERIFY(!log.empty());
      QCOMPARE(log.back().text, message);
      // Over-range messages come up under caption 1011.
      QCOMPARE(log.back().captionId, 1011);
    } else {
      QVERIFY(!stayedOpen);
      QCOMPARE(record.Setting, stored);
      QVERIFY(project().ProjectModified);
      // The page's text rows follow table rows, so the same RowOfSlot index finds the code's text.
      const auto& row = page_->Texts()[static_cast<size_t>(fv::RowOfSlot(group, index))];
      QCOMPARE(QString::fromStdString(row.Setting), shown);
    }
  }

  // Keys as the keyboard gives them: into the active window, to whatever has the focus there.
  void keyboardKeysReachThePageThroughTheFocus() {
    QWindow* window = page_->window()->windowHandle();
    QVERIFY(window);
    page_->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // The keys go to the active window and not to the page, so they reach the page only through
    // the focus.
    QTest::keyClick(window, Qt::Key_Down);
    QTest::keyClick(window, Qt::Key_Down);
    QTest::keyClick(window, Qt::Key_Up);
    // Down, Down, Up leaves the cursor on row 1.
    QCOMPARE(page_->Nav().Selected(), 1);
    QString shown;
    guisupport::OnModal([&shown](QWidget* d) {
      shown = platform::Control<QLineEdit>(d, 101)->text();
      platform::Control<QPushButton>(d, 2)->click();
    });
    QTest::keyClick(window, Qt::Key_Space);
    // The entry box opens from the key event, so the check waits for the handler to have run.
    QTRY_VERIFY(!shown.isEmpty());
    QCOMPARE(shown, QStringLiteral("220.0"));  // 0-01 of a 200 V model, one decimal
  }

  void entryBoxShowsTheSettingInItsKind() {
    project().ParameterTable[3][2].Setting = 50;
    SelectCode(3, 2);
    // A setting of 50 with one decimal shows as 5.0; entering 7 stores 70.
    QCOMPARE(Enter("7"), QStringLiteral("5.0"));
    QCOMPARE(project().ParameterTable[3][2].Setting, 70);
  }

  void onlineEntryGoesToTheClientNotTheProject() {
    run().StationLinked = true;
    run().OnlineEdit = true;
    fv::ParameterRecord& record = project().ParameterTable[15][6];
    record.Setting = 1110;
    SelectCode(15, 6);
    Enter("0");  // 0 for 15-06 is not sent at all
    QCOMPARE(run().OnlineWriteValue, 0);
    QCOMPARE(run().OnlineWriteCode, 0);
    Enter("1111");
    // The code is sent as group times 100 plus index: 15-06 becomes 1506.
    QCOMPARE(run().OnlineWriteCode, 1506);
    QCOMPARE(run().OnlineWriteValue, 1111);
    QCOMPARE(record.Setting, 1110);  // the drive's answer updates it, not the entry
    QVERIFY(!project().ProjectModified);
  }

  void comparisonIgnoresKeysAndScrollPinsTheCursor() {
    project().CompareDocument = true;
    Key(VkDown);
    Key(VkNext);
    // In a comparison document Down and PageDown are ignored, and the selection stays on row 0.
    QCOMPARE(page_->Nav().Selected(), 0);
    page_->ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // One scroll step still moves the page, with Top going to 1 and the cursor held at the last
    // visible row.
    QCOMPARE(page_->Nav().Top, 1);
    QCOMPARE(page_->Nav().Cursor, run().ParameterRowsVisible - 1);
    Key(VkSpace);
    // Space opens no box and shows no message while comparing.
    QVERIFY(platform::testing::ShownLog().empty());
  }

  void readOnlyRowsRefuseWithTheirMessage() {
    SelectCode(13, 0);
    platform::testing::QueueAnswer(platform::AnswerOk);
    Key(VkSpace);
    // Each kind of read-only row has its own message: 6019 for 13-00, 6020 for 15-06 while online
    // editing is off.
    QCOMPARE(platform::testing::ShownLog().back().id, 6019);
    SelectCode(15, 6);  // online editing off
    platform::testing::QueueAnswer(platform::AnswerOk);
    Key(VkSpace);
    QCOMPARE(platform::testing::ShownLog().back().id, 6020);
    // The queued OK answers each message, so no modal window is left behind.
    QVERIFY(!QApplication::activeModalWidget());
  }

  void navigationStopsAtTheEnds() {
    const int R = run().ParameterRowsVisible;
    QVERIFY(R > 1);
    Key(VkUp);
    QCOMPARE(page_->Nav().Top, 0);
    QCOMPARE(page_->Nav().Cursor, 0);
    Key(VkPrior);
    QCOMPARE(page_->Nav().Selected(), 0);
    // Thirty page-downs are enough to reach the end from the top; after that Top leaves exactly R
    // rows visible.
    for (int i = 0; i < 30; ++i) Key(VkNext);
    QCOMPARE(page_->Nav().Top, fv::kUsedRowCount - R);
    QCOMPARE(page_->Nav().Cursor, R - 1);
    // The scroll bar follows the selected row, not the top row, so at the end it reads
    // kUsedRowCount - 1.
    QCOMPARE(page_->ScrollBar()->value(), fv::kUsedRowCount - 1);
    Key(VkDown);
    QCOMPARE(page_->Nav().Selected(), fv::kUsedRowCount - 1);
    QCOMPARE(page_->ScrollBar()->maximum(), fv::kUsedRowCount - 1);
    // The scroll bar's line-up keeps the cursor row and moves the page only at the edge.
    page_->ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    // At the last row a line-up moves only the cursor, from R - 1 to R - 2, and the page stays
    // where it is.
    QCOMPARE(page_->Nav().Cursor, R - 2);
    page_->ScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    QCOMPARE(page_->Nav().Top, 0);
    // After a jump to the top the scroll bar still equals the selected row.
    QCOMPARE(page_->ScrollBar()->value(), page_->Nav().Selected());
  }

  void pointerAndClicksOnSettingCells() {
    SelectCode(13, 0);
    const int rowOf1300 = fv::RowOfSlot(13, 0) - page_->Nav().Top;
    QVERIFY(rowOf1300 >= 0 && rowOf1300 < run().ParameterRowsVisible);
    // 10 pixels below a row's top lies inside that row, at the same x as the editable cell checked
    // below.
    const QPoint over1300(690, ParameterPage::kTableTop + ParameterPage::kRowHeight * rowOf1300 + 10);
    SendMouse(page_, QEvent::MouseMove, over1300);
    // Over the read-only 13-00 cell the pointer is 36, no hover is shown, and a double-click opens
    // no entry box.
    QCOMPARE(page_->PointerId(), 36);
    QVERIFY(!page_->Hover());
    SendMouse(page_, QEvent::MouseButtonDblClick, over1300);
    QVERIFY(!QApplication::activeModalWidget());

    const QPoint overFirst(690, ParameterPage::kTableTop + 10);
    SendMouse(page_, QEvent::MouseMove, overFirst);
    QCOMPARE(page_->PointerId(), 1);
    SendMouse(page_, QEvent::MouseButtonPress, overFirst);
    // A press on the first visible row moves the cursor there.
    QCOMPARE(page_->Nav().Cursor, 0);
    SendMouse(page_, QEvent::MouseMove, QPoint(200, 50));
    // Away from the Setting column the pointer goes back to 0.
    QCOMPARE(page_->PointerId(), 0);
  }

  void screenshot() {
    SelectCode(3, 0);
    // The window is resized before the grab, so the picture has a known size.
    page_->window()->resize(1024, 768);
    const QImage image = page_->grab().toImage();
    QVERIFY(!image.isNull());
    // The cursor cell is dark blue.
    const int y = ParameterPage::kTableTop + ParameterPage::kRowHeight * page_->Nav().Cursor + 20;
    QCOMPARE(image.pixelColor(740, y), QColor(0, 0, 160));
    // The blue ends short of the column's right line and of the row's lower line.
    const int top = ParameterPage::kTableTop + ParameterPage::kRowHeight * page_->Nav().Cursor;
    // 23 pixels below the row's top is still blue, while x 748 and the 24th pixel down are white,
    // so the cursor fill stops one pixel short of the column's line and of the row's line.
    QCOMPARE(image.pixelColor(747, top + 23), QColor(0, 0, 160));
    QCOMPARE(image.pixelColor(748, y), QColor(Qt::white));
    QCOMPARE(image.pixelColor(700, top + 24), QColor(Qt::white));
    guisupport::SaveShot(image, "parampage");
  }
};

QTEST_MAIN(ParamPageEditTest)
#include "parampage_edit.moc"
