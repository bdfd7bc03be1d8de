// The library's message dialogs load with their captions, texts and buttons, and the message
// boxes and dialogs answer through the test hooks or through real clicks.
#include <QtTest>

#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "app/platform/Messages.h"
#include "app/platform/Texts.h"
#include "app/platform/WaitMessage.h"

#include <memory>

namespace {

// Runs `act` on the modal window once it is up (exec() blocks the test's own code).
template <class Act>
void WhenModalShows(Act act) {
  // The timer is owned through a shared_ptr that the connected lambda also captures, so it keeps
  // polling every 10 ms after this function returns. It has to be armed before the call that
  // blocks in exec(), because nothing else in the test runs until that window closes.
  auto timer = std::make_shared<QTimer>();
  QObject::connect(timer.get(), &QTimer::timeout, [timer, act] {
    // activeModalWidget() stays null until exec() has shown the window, so ticks before that do
    // nothing and the timer keeps running.
    if (QWidget* modal = QApplication::activeModalWidget()) {
      // The timer stops before `act` runs, so `act` fires exactly once even if the window stays
      // open or `act` opens another modal window.
      timer->stop();
      act(modal);
    }
  });
  timer->start(10);
}

}  // namespace

class TextsDialogs : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Binding happens once for the whole class. A failure here shows the returned error text and
  // stops every test function, since none of them can look up a text or template without it.
  void initTestCase() {
    std::string error;
    QVERIFY2(platform::BindTexts(&error), error.c_str());
  }
  // Runs before each test function and each data row. The tests below count beeps, queued answers
  // and log entries from zero, and they rely on this reset.
  void init() { platform::testing::Reset(); }

  // Each row describes one template: its id, the window caption, the text of control 101, the
  // buttons in child order, and whether a picture label is present.
  void messageDialogTemplates_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("buttons");  // "id:text" in order
    QTest::addColumn<bool>("picture");
    const QString comm = "Communication Message";
    // These button lists are shared by several rows. '&' marks the mnemonic letter, and it is kept
    // in the text that the test compares.
    const QStringList quit{"1:&Quit"}, continueAbort{"1:&Continue", "2:&Abort"}, ok{"1:OK"};
    // The data row is named after the id, so a failure reads as, for example,
    // "messageDialogTemplates(53)". `picture` defaults to false, so only the error templates 57 to
    // 61 pass true.
    auto row = [](int id, const QString& caption, const QString& text, const QStringList& buttons,
                  bool picture = false) {
      QTest::newRow(qPrintable(QString::number(id))) << id << caption << text << buttons << picture;
    };
    row(1, comm, "Build-in PLC Ladder is Disabled !!", quit);
    // Template 4 is a wait message with no buttons, so the shown list must also be empty.
    row(4, "Wait Message", "Please Wait a Moment !", {});
    row(5, comm, "TIME-OUT !!", quit);
    row(6, comm, "Check Sum Error !!", quit);
    row(9, comm, "ZUTH Not Link With PC !!", quit);
    row(11, "Monitor Message", "Communication Error!!", continueAbort);
    row(12, comm, "PLC Ladder Must Quit Simulator !!", quit);
    row(26, "File Save Message", "SAVE   OK !!", {"1:&Continue"});
    row(53, "Write Message", "TIME-OUT !!\nContinue to Next Station ?", continueAbort);
    row(54, "Write Message", "Continue to Next Station ?", continueAbort);
    row(55, "Write Message", "Write Parameter Successfully !!", ok);
    row(57, "Error", "Function Code Error !", ok, true);
    row(58, "Error", "Address Error !", ok, true);
    row(59, "Error", "Data Amount Error !", ok, true);
    row(60, "Error", "Data Over Range !", ok, true);
    row(61, "Error", "Write Mode Error !", ok, true);
  }
  void messageDialogTemplates() {
    QFETCH(int, id);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(QStringList, buttons);
    QFETCH(bool, picture);
    QVERIFY(platform::HasDialog(id));
    // The dialog is loaded with no parent and is owned by the unique_ptr, so it is deleted when
    // the row ends.
    std::unique_ptr<QWidget> dialog(platform::LoadDialog(id, nullptr));
    QVERIFY(qobject_cast<QDialog*>(dialog.get()));
    QCOMPARE(dialog->windowTitle(), caption);
    // Control 101 is the text label of every message template. QVERIFY stops the row before a null
    // label could be dereferenced.
    auto* label = platform::Control<QLabel>(dialog.get(), 101);
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    QStringList shown;
    // findChildren returns buttons in child order, so the check covers order as well as content. A
    // button named "id1" with text "&Continue" becomes "1:&Continue", because mid(2) drops the
    // two-character prefix.
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
      shown << b->objectName().mid(2) + ':' + b->text();
    QCOMPARE(shown, buttons);
    auto* pic = dialog->findChild<QLabel*>("picture");
    QCOMPARE(pic != nullptr, picture);
    // 48x64 is the size texts_table.cpp expects of bitmap "AA". The comparison only runs when a
    // picture is expected, because `pic` is null otherwise.
    if (picture) QCOMPARE(pic->pixmap().size(), QSize(48, 64));
  }

  void dialogIdsAndMissingTemplate() {
    // std::count must be exactly 1, so the check fails both when an id is missing and when it is
    // listed twice.
    std::vector<int> ids = platform::DialogIds();
    for (int id : {1, 4, 5, 6, 9, 11, 12, 26, 53, 54, 55, 57, 58, 59, 60, 61})
      QVERIFY2(std::count(ids.begin(), ids.end(), id) == 1, qPrintable(QString::number(id)));
    // An unknown id fails in all three ways: HasDialog is false, LoadDialog returns null, and
    // RunMessageDialog returns 0.
    QVERIFY(!platform::HasDialog(999));
    QVERIFY(platform::LoadDialog(999, nullptr) == nullptr);
    QCOMPARE(platform::RunMessageDialog(999, nullptr), 0);
  }

  // Every message dialog shows with its controls laid out; the pictures are kept for review.
  void screenshotsOfMessageDialogs() {
    // An unset or empty variable means no files are written, but every layout check below still
    // runs.
    const QString dir = QString::fromLocal8Bit(qgetenv("FV_SCREENSHOT_DIR"));
    if (!dir.isEmpty()) QDir().mkpath(dir);
    for (int id : {1, 4, 5, 6, 9, 11, 12, 26, 53, 54, 55, 57, 58, 59, 60, 61}) {
      std::unique_ptr<QWidget> dialog(platform::LoadDialog(id, nullptr));
      dialog->show();
      // Waiting for exposure makes the window system map the dialog first, so the geometry checked
      // below is the laid-out one.
      QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
      auto* label = platform::Control<QLabel>(dialog.get(), 101);
      // The label must lie inside the dialog and be at least as wide as its size hint, so its text
      // is not cut off horizontally.
      QVERIFY(dialog->rect().contains(label->geometry()));
      QVERIFY(label->width() >= label->sizeHint().width());
      if (!dir.isEmpty())
        QVERIFY(dialog->grab().save(dir + QStringLiteral("/texts_dialog_%1.png").arg(id, 3, 10, QLatin1Char('0'))));
    }
  }

  void queuedAnswerSkipsTheWindow() {
    platform::Beep();
    // The count is 1 only because init() reset the beep counter before this test.
    QCOMPARE(platform::testing::BeepCount(), 1);
    // A queued answer is returned without showing a window. Two answers are queued and two dialogs
    // are run, and HasQueuedAnswer is false afterwards, which shows that each call consumes one
    // answer.
    platform::testing::QueueAnswer(platform::ButtonCancel);
    QCOMPARE(platform::RunMessageDialog(53, nullptr), int(platform::ButtonCancel));
    platform::testing::QueueAnswer(platform::ButtonOk);
    // The third argument replaces the template's text. The log records the replaced text (log[1]),
    // not the template's.
    QCOMPARE(platform::RunMessageDialog(11, nullptr, "Communication Error !!\nStation: 003"),
             int(platform::ButtonOk));
    QVERIFY(!platform::testing::HasQueuedAnswer());
    // Dialogs answered from the queue are still logged in call order, with kind "dialog", the
    // template id and the text shown.
    const auto& log = platform::testing::ShownLog();
    QCOMPARE(log.size(), size_t(2));
    QCOMPARE(log[0].kind, QStringLiteral("dialog"));
    QCOMPARE(log[0].id, 53);
    QCOMPARE(log[0].text, QStringLiteral("TIME-OUT !!\nContinue to Next Station ?"));
    QCOMPARE(log[1].text, QStringLiteral("Communication Error !!\nStation: 003"));
  }

  void dialogReturnsThePressedButtonsId_data() {
    QTest::addColumn<QString>("press");  // a control name, or "escape"
    QTest::addColumn<int>("result");
    QTest::newRow("continue") << "id1" << 1;
    QTest::newRow("abort") << "id2" << 2;
    // Escape on template 54 gives 2, the same id as its Abort button.
    QTest::newRow("escape") << "escape" << 2;
  }
  void dialogReturnsThePressedButtonsId() {
    QFETCH(QString, press);
    QFETCH(int, result);
    // The press is armed before RunMessageDialog because that call blocks until the window closes.
    // With no queued answer, a real window is shown.
    WhenModalShows([press](QWidget* modal) {
      if (press == "escape")
        QTest::keyClick(modal, Qt::Key_Escape);
      else
        modal->findChild<QPushButton*>(press)->click();
    });
    QCOMPARE(platform::RunMessageDialog(54, nullptr), result);
    // A window answered by a real click still leaves exactly one log entry.
    QCOMPARE(platform::testing::ShownLog().size(), size_t(1));
  }

  void messageTakesTextAndCaptionFromTheTable() {
    // Message takes a text id (1002) and a caption id (1003). The answer comes from the queue, so
    // no box appears.
    platform::testing::QueueAnswer(platform::AnswerCancel);
    QCOMPARE(platform::Message(1002, 1003, platform::Icon::Question, platform::Buttons::YesNoCancel),
             int(platform::AnswerCancel));
    platform::testing::QueueAnswer(platform::AnswerOk);
    // MessageText gets its text as a literal and only its caption (6010) by id. The log therefore
    // records id 0 for this entry.
    platform::MessageText("Can't Replace I1 with Q1 in Here !!", 6010, platform::Icon::Warning,
                          platform::Buttons::Ok);
    const auto& log = platform::testing::ShownLog();
    QCOMPARE(log.size(), size_t(2));
    QCOMPARE(log[0].kind, QStringLiteral("message"));
    QCOMPARE(log[0].id, 1002);
    // The log holds the text looked up for id 1002, not the id alone.
    QCOMPARE(log[0].text, QStringLiteral("Do You Want To Save File ?"));
    QCOMPARE(log[0].captionId, 1003);
    QCOMPARE(log[1].id, 0);
    QCOMPARE(log[1].captionId, 6010);
  }

  void realMessageBoxAnswers_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("press");  // QMessageBox::StandardButton, or 0 for Escape
    QTest::addColumn<int>("answer");
    // Each row gives a button set, the standard button to click, and the platform answer expected
    // back. The last row presses Escape on Yes/No/Cancel and expects AnswerCancel.
    QTest::newRow("yes") << int(platform::Buttons::YesNoCancel) << int(QMessageBox::Yes)
                         << int(platform::AnswerYes);
    QTest::newRow("no") << int(platform::Buttons::YesNo) << int(QMessageBox::No)
                        << int(platform::AnswerNo);
    QTest::newRow("cancel") << int(platform::Buttons::OkCancel) << int(QMessageBox::Cancel)
                            << int(platform::AnswerCancel);
    QTest::newRow("ok") << int(platform::Buttons::Ok) << int(QMessageBox::Ok)
                        << int(platform::AnswerOk);
    QTest::newRow("escape on yes/no/cancel") << int(platform::Buttons::YesNoCancel) << 0
                                             << int(platform::AnswerCancel);
  }
  void realMessageBoxAnswers() {
    QFETCH(int, buttons);
    QFETCH(int, press);
    QFETCH(int, answer);
    QString caption, text;
    // caption and text are captured by reference. The lambda runs while Message blocks, so both
    // locals are still alive when it writes them.
    WhenModalShows([press, &caption, &text](QWidget* modal) {
      // The modal window is taken to be a QMessageBox. Its title and text come from ids 1005 and
      // 1004.
      auto* box = qobject_cast<QMessageBox*>(modal);
      caption = box->windowTitle();
      text = box->text();
      if (press == 0)
        QTest::keyClick(box, Qt::Key_Escape);
      else
        box->button(QMessageBox::StandardButton(press))->click();
    });
    QCOMPARE(platform::Message(1004, 1005, platform::Icon::Question, platform::Buttons(buttons)),
             answer);
    // These are the texts of caption 1005 and text 1004, read from the real box.
    QCOMPARE(caption, QStringLiteral("Hit Message"));
    QCOMPARE(text, QStringLiteral("Do You Want To Save ?"));
  }

  void enterPicksTheDefaultAnswer_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultAnswer");
    QTest::addColumn<int>("answer");
    // In each row, Return must pick exactly the answer that was passed as the default, whatever
    // the button set.
    QTest::newRow("yes/no, No is the safe answer")
        << int(platform::Buttons::YesNo) << int(platform::AnswerNo) << int(platform::AnswerNo);
    QTest::newRow("yes/no/cancel, Cancel is the safe answer")
        << int(platform::Buttons::YesNoCancel) << int(platform::AnswerCancel)
        << int(platform::AnswerCancel);
    QTest::newRow("yes/no, Yes stated") << int(platform::Buttons::YesNo)
                                        << int(platform::AnswerYes) << int(platform::AnswerYes);
  }
  void enterPicksTheDefaultAnswer() {
    QFETCH(int, buttons);
    QFETCH(int, defaultAnswer);
    QFETCH(int, answer);
    // Return activates the box's default button. No button is named here, so the result shows
    // which one is the default.
    WhenModalShows([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Return); });
    // The arguments after the button set are the parent (none) and the default answer.
    QCOMPARE(platform::Message(1004, 1005, platform::Icon::Question, platform::Buttons(buttons),
                               nullptr, defaultAnswer),
             answer);
    // The last log entry keeps the default answer that was passed in.
    QCOMPARE(platform::testing::ShownLog().back().defaultAnswer, defaultAnswer);
  }

  // The one wait message: shown by every flag set, application-modal only when input is blocked
  // (the link), and with "Please Wait a Moment !" from template 4.
  void waitMessageFlags() {
    // Each case pairs a set of wait flags with the window modality expected for it.
    const struct {
      int flags;
      Qt::WindowModality modality;
    } cases[] = {{platform::WaitShow, Qt::NonModal},
                 {platform::WaitPaint, Qt::NonModal},
                 {platform::WaitPaint | platform::WaitBlockInput, Qt::ApplicationModal}};
    for (const auto& c : cases) {
      // The returned widget is already visible. It is deleted at the end of each pass, so the
      // three windows never stack up.
      std::unique_ptr<QWidget> w(platform::ShowWaitMessage(nullptr, c.flags));
      QVERIFY(w);
      QVERIFY(w->isVisible());
      QCOMPARE(w->windowModality(), c.modality);
      bool found = false;
      // The label is found by its text rather than by a control id, so any label of the window may
      // hold it.
      for (QLabel* l : w->findChildren<QLabel*>()) found = found || l->text().contains(QStringLiteral("Please Wait"));
      QVERIFY(found);
    }
  }

  void queuedFileNamesComeOutInOrder() {
    // `had` starts as true so the test can see TakeFileName set it to false when the queue is
    // empty.
    bool had = true;
    QVERIFY(platform::testing::TakeFileName(&had).isEmpty());
    QVERIFY(!had);
    // File names come out first in, first out, and each take removes one.
    platform::testing::QueueFileName("/tmp/a.plc");
    platform::testing::QueueFileName("/tmp/b.qpr");
    QCOMPARE(platform::testing::TakeFileName(&had), QStringLiteral("/tmp/a.plc"));
    QVERIFY(had);
    QCOMPARE(platform::testing::TakeFileName(&had), QStringLiteral("/tmp/b.qpr"));
  }
};

QTEST_MAIN(TextsDialogs)
#include "texts_dialogs.moc"
