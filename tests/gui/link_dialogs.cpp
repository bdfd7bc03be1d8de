// The program's face of the link procedures: messages through the library's dialogs, the
// password entries typed as a person does, and the progress dialog's stop request.
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "app/platform/Messages.h"
#include "app/platform/Texts.h"
#include "link/Frame.h"
#include "link/ui/GuiLinkUi.h"
#include "link/ui/SPEEDDialog.h"
#include "support/Dialogs.h"

using fv::link::LinkMessage;
using fv::link::ui::GuiLinkUi;

namespace {

// Returns the newest entry of the shown log; call it only after something was shown, because
// back() on an empty log is undefined.
const platform::testing::Shown& Last() { return platform::testing::ShownLog().back(); }

// Finds a line edit of a dialog by its control id; most callers use the result without checking it
// for null.
QLineEdit* Edit(QWidget* dialog, int id) { return platform::Control<QLineEdit>(dialog, id); }

}  // namespace

// Each private slot is one test function; the dialogs are driven through GuiLinkUi with answers
// queued on the platform testing log, never by a person.
class LinkDialogs : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // If the texts cannot be bound, the whole run fails here with the error text, since every
  // expected string below comes from them.
  void initTestCase() {
    std::string error;
    QVERIFY2(platform::BindTexts(&error), error.c_str());
  }
  // Runs before each test function, so the exact counts below (one beep, one shown entry) hold per
  // test.
  void init() { platform::testing::Reset(); }

  // In the kind column, 0 builds a numbered dialog, 1 a text with a caption and 2 a protocol
  // exception code; for example, exception 0x52 is expected as message 3003 under caption 3001.
  void messagesShowTheLibraryTexts_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expectKind");
    QTest::addColumn<int>("expectId");
    QTest::addColumn<QString>("expectText");
    QTest::addColumn<int>("expectCaption");
    QTest::newRow("time-out") << 0 << 5 << 0 << "dialog" << 5 << "TIME-OUT !!" << 0;
    QTest::newRow("check sum") << 0 << 6 << 0 << "dialog" << 6 << "Check Sum Error !!" << 0;
    QTest::newRow("address exception") << 2 << 0x52 << 0 << "message" << 3003 << "Address Error !" << 3001;
    QTest::newRow("write mode exception") << 2 << 0x55 << 0 << "message" << 3006 << "Write Mode Error !" << 3001;
    // The number 3 is put into the text, giving "COM3 Port is open fail", and the entry's own id
    // is expected to be 0.
    QTest::newRow("port with number") << 1 << 3012 << 3 << "message" << 0 << "COM3 Port is open fail" << 3011;
    QTest::newRow("password error") << 1 << 3009 << 0 << "message" << 3009 << "Password Error!!" << 1011;
  }
  void messagesShowTheLibraryTexts() {
    QFETCH(int, kind);
    QFETCH(int, id);
    QFETCH(int, number);
    QFETCH(QString, expectKind);
    QFETCH(int, expectId);
    QFETCH(QString, expectText);
    QFETCH(int, expectCaption);
    GuiLinkUi ui(nullptr);
    // For a text, the caption is 3011 when the id is 3012 and 1011 otherwise, which matches the
    // expectCaption column.
    LinkMessage m = kind == 0 ? LinkMessage::Dialog(id)
                    : kind == 2 ? LinkMessage::Exception(static_cast<uint8_t>(id))
                                : LinkMessage::Text(id, id == 3012 ? 3011 : 1011);
    m.number = number;
    // The queued OK answers the modal box so that Show returns.
    platform::testing::QueueAnswer(platform::ButtonOk);
    ui.Show(m);
    QCOMPARE(platform::testing::BeepCount(), 1);
    QCOMPARE(platform::testing::ShownLog().size(), size_t(1));
    QCOMPARE(Last().kind, expectKind);
    QCOMPARE(Last().id, expectId);
    QCOMPARE(Last().text, expectText);
    QCOMPARE(Last().captionId, expectCaption);
  }

  // Code 0x60 has no row in the table: it beeps but shows nothing.
  void anUnknownExceptionOnlyBeeps() {
    GuiLinkUi ui(nullptr);
    ui.Show(LinkMessage::Exception(0x60));
    QCOMPARE(platform::testing::BeepCount(), 1);
    QVERIFY(platform::testing::ShownLog().empty());
  }

  // OK continues to the next station and Cancel aborts; across both calls, one beep is counted.
  void continueOrAbortBetweenStations() {
    GuiLinkUi ui(nullptr);
    platform::testing::QueueAnswer(platform::ButtonOk);
    QVERIFY(ui.AskContinue(53, true));
    QCOMPARE(Last().text, QStringLiteral("TIME-OUT !!\nContinue to Next Station ?"));
    platform::testing::QueueAnswer(platform::ButtonCancel);
    QVERIFY(!ui.AskContinue(54, false));
    QCOMPARE(Last().id, 54);
    QCOMPARE(platform::testing::BeepCount(), 1);
  }

  // Hidden digits, four at most; OK on an empty edit keeps the dialog up.
  void passwordIsTypedHiddenFourDigitsAtMost() {
    // The first press of OK on the empty edit must leave the dialog up; the typed "12a345" then
    // keeps only digits, four at most, so it becomes "1234".
    GuiLinkUi ui(nullptr);
    bool stayedOpen = false;
    guisupport::WhenModal([&](QDialog* d) {
      QLineEdit* e = Edit(d, 101);
      QVERIFY(e);
      QCOMPARE(e->echoMode(), QLineEdit::Password);
      guisupport::PressButton(d, 1);
      stayedOpen = d->isVisible();
      QTest::keyClicks(e, "12a345");
      QCOMPARE(e->text(), QStringLiteral("1234"));
      guisupport::PressButton(d, 1);
    });
    QCOMPARE(ui.AskPassword(20), std::optional<int>(1234));
    QVERIFY(stayedOpen);
  }

  void confirmationDialogCancels() {
    GuiLinkUi ui(nullptr);
    guisupport::WhenModal([&](QDialog* d) {
      // The confirmation dialog (63) has a control 102; Cancel makes AskPassword return no value.
      QCOMPARE(platform::Control<QWidget>(d, 102) != nullptr, true);
      QTest::keyClicks(Edit(d, 101), "77");
      guisupport::PressButton(d, 2);
    });
    QCOMPARE(ui.AskPassword(63), std::nullopt);
  }

  void passwordChangeChecksTheOldOne() {
    GuiLinkUi ui(nullptr);
    std::vector<int> tried;
    // The first try sends 1111 to the checker, fails, shows "Password Error!!" (3009, closed by
    // the queued OK) and keeps the dialog open; the second try, 4321, passes, so the new 2222 is
    // returned.
    guisupport::WhenModal([&](QDialog* d) {
      QCOMPARE(Edit(d, 102)->echoMode(), QLineEdit::Password);
      QTest::keyClicks(Edit(d, 101), "1111");
      QTest::keyClicks(Edit(d, 102), "2222");
      platform::testing::QueueAnswer(platform::AnswerOk);  // the "Password Error!!" box
      guisupport::PressButton(d, 1);
      QVERIFY(d->isVisible());
      Edit(d, 101)->clear();
      QTest::keyClicks(Edit(d, 101), "4321");
      guisupport::PressButton(d, 1);
    });
    auto result = ui.AskPasswordChange([&](int old) {
      tried.push_back(old);
      return old == 4321;
    });
    QCOMPARE(result, std::optional<int>(2222));
    QCOMPARE(tried, (std::vector<int>{1111, 4321}));
    QVERIFY(guisupport::Logged(3009));
  }

  void queuedAnswersStandForTypedPasswords() {
    GuiLinkUi ui(nullptr);
    // With no dialog hook, queued integers are read as typed entries: 5678 is returned, and 0
    // gives no value.
    platform::testing::QueueAnswer(5678);
    QCOMPARE(ui.AskPassword(20), std::optional<int>(5678));
    platform::testing::QueueAnswer(0);
    QCOMPARE(ui.AskPassword(63), std::nullopt);
    // In the change, old 9 fails, AnswerOk closes the error box, old 4321 passes and 42 becomes
    // the new password.
    for (int a : {9, int(platform::AnswerOk), 4321, 42}) platform::testing::QueueAnswer(a);
    QCOMPARE(ui.AskPasswordChange([](int old) { return old == 4321; }), std::optional<int>(42));
    QVERIFY(guisupport::Logged(3009));
    for (const auto& s : platform::testing::ShownLog()) QVERIFY(!s.text.contains("5678"));
  }

  void progressAdvancesAndCancelStops_data() {
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("Cancel button") << false;
    QTest::newRow("Esc") << true;
  }
  // One step on a maximum of 3 shows 1; cancelling only sets the flag, and the procedure must call
  // ProgressEnd to close the dialog.
  void progressAdvancesAndCancelStops() {
    QFETCH(bool, byEscape);
    QWidget window;
    GuiLinkUi ui(&window);
    QVERIFY(!ui.Cancelled());
    ui.ProgressBegin("Read Ladder Program From Module...", 3);
    auto* dialog = ui.Progress();
    QVERIFY(dialog && dialog->isVisible());
    auto* bar = platform::Control<QProgressBar>(dialog, 102);
    QCOMPARE(bar->maximum(), 3);
    ui.ProgressStep();
    ui.ProgressText("Station 1");
    QCOMPARE(bar->value(), 1);
    QCOMPARE(platform::Control<QLabel>(dialog, 101)->text(), QStringLiteral("Station 1"));
    QVERIFY(!ui.Cancelled());
    if (byEscape)
      QTest::keyClick(dialog, Qt::Key_Escape);
    else
      guisupport::PressButton(dialog, 2);
    QVERIFY(ui.Cancelled());
    QVERIFY(dialog->isVisible());  // the procedure closes it
    ui.ProgressEnd();
    QVERIFY(!dialog->isVisible());
    QVERIFY(ui.Progress() == nullptr);
    ui.ResetCancel();
    // After ResetCancel, a new ProgressBegin starts uncancelled, and the bar taken from the first
    // dialog reads 0 again.
    ui.ProgressBegin("next", 2);
    QVERIFY(!ui.Cancelled());
    QCOMPARE(bar->value(), 0);
    ui.ProgressEnd();
  }
};

// The moc include is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(LinkDialogs)
#include "link_dialogs.moc"
