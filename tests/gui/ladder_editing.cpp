// Editing the ladder page as a person does: element keys with the contact and coil dialogs,
// Backspace and Delete, the delete question, tools, marking with cut/copy/paste, comment lines.
#include "ladder_harness.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>

using namespace ladderharness;
using namespace fv::app;
using fv::ElementKind;

class LadderEditingTest : public QObject {
  Q_OBJECT
 private:
  // Reads the current page of the dialog's tab control (id 101). The tests expect 3 after T in a
  // contact column and 2 in the coil column.
  static int Tab(QDialog* d) { return Ctl<QTabWidget>(d, 101)->currentIndex(); }
  static QString Number(QDialog* d) { return Ctl<QComboBox>(d, 105)->currentText(); }
  static bool Checked(QDialog* d, int id) { return Ctl<QRadioButton>(d, id)->isChecked(); }
  // Turns an upper-case letter into its key code by its offset from VkA, so Key('T') is VkA + 19.
  // This needs the letter codes to run on without gaps.
  static int Key(char c) { return VkA + (c - 'A'); }

 private Q_SLOTS:
  // Binds the UI texts once for the whole run. If binding fails, every test stops with the error,
  // because the dialogs and the logged message texts compared below come from them.
  void initTestCase() {
    std::string error;
    QVERIFY2(platform::BindTexts(&error), error.c_str());
  }
  // Runs before each test function, so queued answers, the shown-message log and the beep count
  // start empty. Counts such as BeepCount() == 1 then cover only the current test.
  void init() { platform::testing::Reset(); }

  void tInContactColumnOffersLastNumberAndShiftGivesStrNot() {
    Page p;
    p.Ed().LastNumber[fv::IndexOf(ElementKind::T)] = 3;
    p.Cursor(0, 0);
    int tab = -1;
    QString number;
    bool strNot = true;
    // The handler is registered before the key that opens the dialog. It copies the dialog's state
    // into the captured locals, which are checked only after p.Key returns.
    WhenModal([&](QDialog* d) {
      tab = Tab(d);
      number = Number(d);
      strNot = Checked(d, 103);
      SaveShot(d, "ladder_contact_dialog");
      // Button 1 accepts the dialog and the element is written. Button 2 cancels it, as the
      // Coil(1) check in the next test shows.
      Click(d, 1);
    });
    p.Key(Key('T'));
    QCOMPARE(tab, 3);
    QCOMPARE(number, QStringLiteral("3"));
    QVERIFY(!strNot);
    QCOMPARE(p.Contact(0, 0), std::string("T3"));
    // A contact placed in column 0 moves the cursor to column 2, not 1.
    QCOMPARE(p.Ed().CursorColumn, 2);
    QVERIFY(p.project.ProjectModified);

    // Only a key-down is sent for Shift. The editor keeps ShiftDown set, preselects the inverted
    // radio (103) and writes the lower-case "t3". After the dialog it clears the flag and
    // remembers the inversion in LastInverted.
    p.Key(VkShift);
    WhenModal([&](QDialog* d) {
      strNot = Checked(d, 103);
      Click(d, 1);
    });
    p.Key(Key('T'));
    QVERIFY(strNot);
    QCOMPARE(p.Contact(0, 2), std::string("t3"));
    QVERIFY(!p.Ed().ShiftDown);  // cleared after the dialog
    QVERIFY(p.Ed().LastInverted[fv::IndexOf(ElementKind::T)]);
  }

  // In coil column 6, T on an existing T5 coil offers that coil's own number, 5. On a coil of
  // another kind (Q1) it offers 1. Both dialogs are cancelled.
  void tInCoilColumnEditsTheSameKindOrOffersNumberOne() {
    Page p;
    p.SetCoil(0, "T5");
    p.SetCoil(1, "Q1");
    int tab = -1;
    QString number;
    p.Cursor(0, 6);
    WhenModal([&](QDialog* d) {
      tab = Tab(d);
      number = Number(d);
      Click(d, 2);
    });
    p.Key(Key('T'));
    QCOMPARE(tab, 2);
    QCOMPARE(number, QStringLiteral("5"));
    p.Cursor(1, 6);
    WhenModal([&](QDialog* d) {
      tab = Tab(d);
      number = Number(d);
      Click(d, 2);
    });
    p.Key(Key('T'));
    QCOMPARE(tab, 2);
    QCOMPARE(number, QStringLiteral("1"));
    QCOMPARE(p.Coil(1), std::string("Q1"));  // Cancel changed nothing
  }

  void lettersWhereTheKindDoesNotFitDoNothing() {
    Page p;
    p.Prog().InsertCommentLine(2);
    const struct {
      int line, col;
      char key;
    } cases[] = {{0, 6, 'I'}, {0, 6, 'D'}, {0, 1, 'T'}, {0, 3, 'M'}, {2, 0, 'T'}, {2, 0, 'A'}};
    for (const auto& c : cases) {
      // A new watch for each case, so its count covers only this key press.
      DialogWatch watch;
      p.Cursor(c.line, c.col);
      // The snapshot is taken after the cursor move, so the comparison sees only what the key
      // itself changed.
      const auto before = p.Prog().cells;
      p.Key(Key(c.key));
      QCOMPARE(watch.Count(), 0);
      QVERIFY(p.Prog().cells == before);
    }
  }

  void backspaceTakesTheLinkAlongDeleteDoesNot() {
    for (bool backspace : {true, false}) {
      Page p;
      p.SetContact(1, 0, "I1");
      p.SetLink(1, 1);
      p.Cursor(1, backspace ? 1 : 0);
      p.Key(backspace ? VkBack : VkDelete);
      QCOMPARE(p.Contact(1, 0), std::string());
      QCOMPARE(int(p.Prog().LineFlags(1)[2]), backspace ? 0 : int(fv::kVerticalLinkFlag));
      QCOMPARE(p.Ed().CursorColumn, 0);
    }
  }

  void deleteOnAnEmptyCellAsksAndDeletesTheLine() {
    Page p;
    p.SetContact(7, 0, "M2");
    p.Cursor(6, 0);
    platform::testing::QueueAnswer(platform::AnswerNo);
    p.Key(VkDelete);
    QCOMPARE(p.Contact(7, 0), std::string("M2"));
    platform::testing::QueueAnswer(platform::AnswerYes);
    p.Key(VkDelete);
    const auto& log = platform::testing::ShownLog();
    QCOMPARE(int(log.size()), 2);
    // The question names the line one-based with two digits: index 6 is shown as "07".
    QCOMPARE(log.back().text, QStringLiteral("To Delete Line 07.\nYES ? or NO ?"));
    QCOMPARE(log.back().captionId, 1016);
    QCOMPARE(log.back().defaultAnswer, int(platform::AnswerNo));  // Enter keeps the line
    QCOMPARE(p.Contact(6, 0), std::string("M2"));
    QCOMPARE(p.Prog().DisplayLineCount(), 40);
    QCOMPARE(platform::testing::BeepCount(), 2);
  }

  // Cutting a line with a T3 coil must carry timer entry 3 with it. IntToBcdPair splits 1234
  // across d[1] and d[2]. Ctrl is held by a key-down through both X and V and released only
  // afterwards.
  void cutAndPasteCarryTheTimerSettings() {
    Page p;
    p.SetContact(2, 0, "I1");
    p.SetCoil(2, "T3");
    fv::IntToBcdPair(1234, p.Prog().TimerTable[3].d[1], p.Prog().TimerTable[3].d[2]);
    const auto saved = p.Prog().TimerTable[3].d;
    // Mark line 3 through the popup, then Ctrl+X.
    p.Move(p.CellCenter(2, 2));
    p.page->PopupCommand(fv::app::CmMarkStart);
    QCOMPARE(p.Ed().MarkStart, 3);
    QCOMPARE(p.Ed().MarkEnd, 3);
    p.Key(VkControl);
    p.Key(Key('X'));
    QVERIFY(p.Coil(2).empty());
    QCOMPARE(p.Ed().MarkStart, 0);
    // Zeroing the entry after the cut proves that the paste restores the settings from the
    // clipboard and does not just find them still in the table.
    p.Prog().TimerTable[3].d.fill(0);
    p.Cursor(10, 0);
    p.Key(Key('V'));
    p.KeyUp(VkControl);
    QCOMPARE(p.Coil(10), std::string("T3"));
    QCOMPARE(p.Contact(10, 0), std::string("I1"));
    QVERIFY(p.Prog().TimerTable[3].d == saved);
    // The cursor lands on the line after the single pasted line: 10 + 1.
    QCOMPARE(p.Ed().CursorLine(), 11);
  }

  void pasteNeedsRoomAtTheEnd() {
    Page p;
    for (int line = 0; line < 31; ++line) p.SetContact(line, 0, "I1");
    p.Ed().MarkStart = 1;
    p.Ed().MarkEnd = 10;
    p.page->PopupCommand(fv::app::CmMarkCopy);  // copy
    const auto before = p.Prog().cells;
    p.Cursor(0, 0);
    // One OK is queued for the refusal. The second paste shows nothing, so the log still holds a
    // single entry.
    platform::testing::QueueAnswer(platform::AnswerOk);
    p.page->PopupCommand(fv::app::CmMarkPaste);
    QVERIFY(p.Prog().cells == before);
    QCOMPARE(platform::testing::ShownLog().back().id, 6001);
    QCOMPARE(platform::testing::ShownLog().back().captionId, 1011);
    p.SetContact(30, 0, "  ");  // now the last ten lines are blank
    p.page->PopupCommand(fv::app::CmMarkPaste);
    QCOMPARE(int(platform::testing::ShownLog().size()), 1);
    for (int line = 0; line < 40; ++line) QCOMPARE(p.Contact(line, 0), std::string("I1"));
  }

  void verticalLinkToolAndLKeySkipTheFirstLine() {
    Page p;
    p.page->Notify(NotifySelectTool11);
    p.Click(1, 0);
    QCOMPARE(int(p.Prog().LineFlags(0)[2]), 0);
    p.Click(1, 1);
    QCOMPARE(int(p.Prog().LineFlags(1)[2]), int(fv::kVerticalLinkFlag));
    // A second click on a set cell must leave the flag set.
    p.Click(1, 1);  // sets, never toggles
    QCOMPARE(int(p.Prog().LineFlags(1)[2]), int(fv::kVerticalLinkFlag));
    QCOMPARE(p.Ed().SelectedTool, 11);
    // A click in contact column 0 beeps, and tool 11 stays selected.
    p.Click(0, 1);  // a contact column: beep
    QCOMPARE(platform::testing::BeepCount(), 1);
    p.Cursor(0, 3);
    p.Key(Key('L'));
    QCOMPARE(int(p.Prog().LineFlags(0)[5]), 0);
    p.Cursor(1, 3);
    p.Key(Key('L'));
    QCOMPARE(int(p.Prog().LineFlags(1)[5]), int(fv::kVerticalLinkFlag));
  }

  void elementToolsRefuseWrongColumnsAndComments() {
    Page p;
    p.Prog().InsertCommentLine(1);
    p.page->Notify(NotifySelectTool1);  // I
    p.Click(6, 0);
    QCOMPARE(platform::testing::BeepCount(), 1);
    p.Move(p.CellCenter(0, 1));
    QCOMPARE(p.page->PointerShapeId(), 4);
    QVERIFY(!p.Ed().OverGrid);
    {
      DialogWatch watch;
      p.Click(0, 1);
      QCOMPARE(watch.Count(), 0);
    }
    p.Move(p.CellCenter(0, 0));
    QCOMPARE(p.page->PointerShapeId(), 3);
    // The Yes must be queued before the click, because the question is asked during it. The answer
    // removes the comment line, and the pointer shape becomes 26.
    p.page->Notify(NotifySelectTool12);  // delete: asks for the comment line
    platform::testing::QueueAnswer(platform::AnswerYes);
    p.Click(0, 1);
    QCOMPARE(p.Prog().CommentLineCount, 0);
    QCOMPARE(p.page->PointerShapeId(), 26);
  }

  // A right click while a tool is selected only drops the tool (0) and restores pointer shape 1;
  // it does not open the popup.
  void rightClickWithAToolOnlyCancelsIt() {
    Page p;
    p.page->Notify(NotifySelectTool5);
    p.Click(2, 2, Qt::RightButton);
    QCOMPARE(p.Ed().SelectedTool, 0);
    QCOMPARE(p.page->PointerShapeId(), 1);
  }

  void rightClickOpensTheMarkPopupWithItsEnablers() {
    Page p;
    // Polls every 5 ms for the active popup menu, because the checks after the right click expect
    // the choice already made. Once a menu is found, it records the texts of the enabled items
    // that are not separators, makes `text` the active item and presses Return. The timer then
    // stops and deletes itself.
    auto popupChoose = [](const QString& text, QStringList* enabled) {
      auto* timer = new QTimer;
      timer->setInterval(5);
      QObject::connect(timer, &QTimer::timeout, [=] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        timer->stop();
        timer->deleteLater();
        for (QAction* a : menu->actions())
          if (!a->isSeparator() && a->isEnabled()) *enabled << a->text();
        for (QAction* a : menu->actions())
          if (a->text() == text) menu->setActiveAction(a);
        QTest::keyClick(menu, Qt::Key_Return);
      });
      timer->start();
    };
    QStringList enabled;
    popupChoose(QStringLiteral("Mark &Start"), &enabled);
    p.Click(3, 4, Qt::RightButton);
    QCOMPARE(enabled, (QStringList{"Mark &Start", "Mark &End"}));
    QCOMPARE(p.Ed().MarkStart, 5);
    QCOMPARE(p.Ed().MarkEnd, 5);
    enabled.clear();
    popupChoose(QStringLiteral("Mark &End"), &enabled);
    // Mark End at row 2 gives 3, which lies before the start at 5, so the marks swap to 3..5. With
    // a mark in place, Cut and Copy are enabled too.
    p.Click(3, 2, Qt::RightButton);  // before the start: the two swap
    QCOMPARE(enabled, (QStringList{"Mark &Start", "Mark &End", "Cu&t", "&Copy"}));
    QCOMPARE(p.Ed().MarkStart, 3);
    QCOMPARE(p.Ed().MarkEnd, 5);
    SaveShot(p.Grab(), "ladder_marked_lines");
    enabled.clear();
    popupChoose(QStringLiteral("&Copy"), &enabled);
    p.Click(3, 2, Qt::RightButton);
    // Copying marks 3..5 stores three lines and clears the mark.
    QVERIFY(p.Ed().Clipboard.filled);
    QCOMPARE(int(p.Ed().Clipboard.lines.size()), 3);
    QCOMPARE(p.Ed().MarkStart, 0);
    p.Click(0, 0);  // a left press clears nothing more and keeps the clipboard
    QVERIFY(p.page->PopupEnabled(fv::app::CmMarkPaste));
    p.run.MonitorMode = true;
    // The loop assumes the popup command ids run in sequence from CmMarkStart to CmMarkPaste. In
    // monitor mode each of them is disabled, even with a filled clipboard.
    for (int id = fv::app::CmMarkStart; id <= fv::app::CmMarkPaste; ++id) QVERIFY(!p.page->PopupEnabled(id));
  }

  // Here rows is (1024 - 168) / 60 = 14. A click on page row 14, one past the last visible row,
  // scrolls TopLine to 1, puts the cursor on row 13 and sets the scroll bar to 14.
  void clickBelowThePageScrollsOneLine() {
    Page p;
    const int rows = p.run.LadderRowsVisible;
    p.Click(2, rows);
    QCOMPARE(p.Ed().TopLine, 1);
    QCOMPARE(p.Ed().CursorRow, rows - 1);
    QCOMPARE(p.Ed().CursorColumn, 2);
    QCOMPARE(p.page->ScrollBar()->value(), rows);
  }

  void commentInsertRefusedAtTheLimitAndUndoneByCancel() {
    Page p;
    WhenModal([](QDialog* d) { Click(d, 2); });
    p.Key(Key('N'));
    QCOMPARE(p.Prog().CommentLineCount, 0);
    WhenModal([](QDialog* d) {
      QTest::keyClicks(Ctl<QLineEdit>(d, 101), QString(60, QChar('x')));
      SaveShot(d, "ladder_comment_dialog");
      Click(d, 1);
    });
    p.Key(Key('N'));
    QCOMPARE(p.Prog().CommentLineCount, 1);
    QCOMPARE(int(std::strlen(p.Prog().LineComments[0].text[0])), 51);
    QCOMPARE(p.Ed().CursorLine(), 1);
    while (p.Prog().CommentLineCount < 120) p.Prog().InsertCommentLine(0);
    DialogWatch watch;
    p.Key(Key('N'));
    QCOMPARE(watch.Count(), 0);
    QCOMPARE(p.Prog().CommentLineCount, 120);
  }

  // In monitor mode Space on a contact opens nothing. On the T2 coil it opens a dialog whose tab
  // control is disabled and whose child timer BlockRefreshTimer runs every 400 ms.
  void whileMonitoringOnlyBlockCoilsOpen() {
    Page p;
    p.SetContact(0, 0, "I1");
    p.SetCoil(0, "T2");
    p.run.MonitorMode = true;
    {
      DialogWatch watch;
      p.Cursor(0, 0);
      p.Key(VkSpace);
      QCOMPARE(watch.Count(), 0);
    }
    bool tabsEnabled = true, timerRunning = false;
    p.Cursor(0, 6);
    WhenModal([&](QDialog* d) {
      tabsEnabled = Ctl(d, 101)->isEnabled();
      auto* t = d->findChild<QTimer*>(QStringLiteral("BlockRefreshTimer"));
      timerRunning = t && t->isActive() && t->interval() == 400;
      Click(d, 2);
    });
    p.Key(VkSpace);
    QVERIFY(!tabsEnabled);
    QVERIFY(timerRunning);
  }

  // Accepting with radio 103, text PUMP in field 114 and radio 112 stores PUMP in Symbols.label[8]
  // and sets SymbolDisplayMode to 2. The second run picks radio 111 but cancels, so the mode stays
  // 2.
  void symbolDialogSetsModeAndTexts() {
    Page p;
    WhenModal([](QDialog* d) {
      Ctl<QRadioButton>(d, 103)->click();  // Q
      Ctl<QLineEdit>(d, 114)->setText(QStringLiteral("PUMP"));
      Ctl<QRadioButton>(d, 112)->click();  // symbols only
      SaveShot(d, "ladder_symbol_dialog");
      Click(d, 1);
    });
    p.page->RunSymbolList();
    QCOMPARE(QString(p.Prog().Symbols.label[8]), QStringLiteral("PUMP"));
    QCOMPARE(p.page->Session().SymbolDisplayMode, 2);
    WhenModal([](QDialog* d) {
      Ctl<QRadioButton>(d, 111)->click();
      Click(d, 2);
    });
    p.page->RunSymbolList();
    QCOMPARE(p.page->Session().SymbolDisplayMode, 2);
  }
};

// QTEST_MAIN creates the application and runs every private slot as a test, with initTestCase
// first and init before each one.
QTEST_MAIN(LadderEditingTest)
#include "ladder_editing.moc"
