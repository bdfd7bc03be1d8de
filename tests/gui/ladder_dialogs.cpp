// The element dialogs' checks and formats, the coil dialog's function-block fields, and the Find
// and Replace dialogs with their messages; screenshots of each dialog.
#include "ladder_harness.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include "ladder/BlockSettings.h"
#include "ladder/ui/CoilOutEdit.h"
#include "ladder/ui/ContactEdit.h"
#include "ladder/ui/LadderFindDialog.h"

using namespace ladderharness;
using namespace fv::app;
using fv::ElementKind;

namespace {

// Clears the field, then types the text key by key, so the field's input filter sees every
// character as a user's typing would.
void SetText(QDialog* d, int id, const QString& text) {
  auto* e = Ctl<QLineEdit>(d, id);
  e->clear();
  QTest::keyClicks(e, text);  // through the input filter
}

// setCurrentIndex does not emit activated, which Qt sends only for user choices. Emitting it here
// makes the dialog's handlers run as if the user picked the entry.
void Choose(QDialog* d, int id, int index) {
  auto* c = Ctl<QComboBox>(d, id);
  c->setCurrentIndex(index);
  Q_EMIT c->activated(index);
}

}  // namespace

// Each slot builds its own Page, and init resets the shown-message log and the queued answers.
class LadderDialogsTest : public QObject {
  Q_OBJECT
 private:
  // Runs the coil dialog for `choice` on line 0 with `act` inside; returns whether it was accepted.
  static bool RunCoil(Page& p, fv::CoilChoice choice, const std::function<void(QDialog*)>& act) {
    p.Cursor(0, 6);
    WhenModal([&](QDialog* d) { act(d); });
    return p.page->RunCoilDialog(choice);
  }
  // Returns 0 when no message was shown, so a comparison with a real message id then fails.
  static int LastMessage() {
    const auto& log = platform::testing::ShownLog();
    return log.empty() ? 0 : log.back().id;
  }

 private Q_SLOTS:
  void initTestCase() {
    std::string error;
    // On failure the error text from BindTexts becomes the test's message.
    QVERIFY2(platform::BindTexts(&error), error.c_str());
  }
  void init() { platform::testing::Reset(); }

  void contactNumberRangeAndEmpty() {
    Page p;
    // M accepts F (15); an empty number is refused with 5001 and the dialog stays open.
    ContactEdit m(p.page.get(), fv::ContactChoice{2, 0, false}, false);
    WhenModal([](QDialog* d) {
      platform::testing::QueueAnswer(platform::AnswerOk);
      // The first OK with an empty number shows message 5001, and the queued answer closes it
      // while the dialog stays open. Index 14 is then chosen and comes back as number 15, one
      // above the index.
      Click(d, 1);
      QVERIFY(d->isVisible());
      Choose(d, 105, 14);
      Click(d, 1);
    });
    QCOMPARE(m.Execute(), int(QDialog::Accepted));
    QCOMPARE(m.Result().number, 15);
    QCOMPARE(LastMessage(), 5001);
    QCOMPARE(platform::testing::ShownLog().back().captionId, 1011);
  }

  void contactBlankTabEmptiesTheCell() {
    Page p;
    p.SetContact(0, 0, "I4");
    p.Cursor(0, 0);
    WhenModal([](QDialog* d) {
      // Tab 10 disables fields 105 and 102. Pressing Space runs the dialog on cell (0,0), and OK
      // leaves that cell empty.
      Ctl<QTabWidget>(d, 101)->setCurrentIndex(10);
      QVERIFY(!Ctl(d, 105)->isEnabled());
      QVERIFY(!Ctl(d, 102)->isEnabled());
      Click(d, 1);
    });
    p.Key(VkSpace);
    QCOMPARE(p.Contact(0, 0), std::string());
  }

  void newTimerDefaults() {
    Page p;
    QString mode, base, preset;
    // The values are read inside the handler, while the dialog's widgets still exist. A new timer
    // defaults to mode 1, base 0.1Sec and preset 000.0.
    QVERIFY(RunCoil(p, {2, 1, 1, false}, [&](QDialog* d) {
      mode = Ctl<QComboBox>(d, 121)->currentText();
      base = Ctl<QComboBox>(d, 134)->currentText();
      preset = Ctl<QLineEdit>(d, 103)->text();
      SaveShot(d, "ladder_coil_dialog_timer");
      Click(d, 1);
    }));
    QCOMPARE(mode, QStringLiteral("1"));
    QCOMPARE(base, QStringLiteral("0.1Sec"));
    QCOMPARE(preset, QStringLiteral("000.0"));
  }

  void timerModeSevenStoresBothColumnsAndModeFiveDropsTheReset() {
    Page p;
    QVERIFY(RunCoil(p, {2, 2, 1, false}, [&](QDialog* d) {
      // Index 6 selects mode 7, so the stored mode is the index plus one. The isVisible check also
      // passes if the dialog has already closed.
      Choose(d, 121, 6);
      QVERIFY(Ctl(d, 139)->isVisible() || !d->isVisible());
      SetText(d, 103, "12.5");
      Choose(d, 141, 1);  // second column in seconds
      SetText(d, 139, "42");
      SaveShot(d, "ladder_coil_dialog_timer_mode7");
      Click(d, 1);
    }));
    // The preset 12.5 in the default base is stored as 125. The second column keeps 42, and
    // choosing index 1 for its base stores 2 in base[1].
    fv::TimerSettings t = fv::DecodeTimer(p.Prog().TimerTable[2]);
    QCOMPARE(t.mode, 7);
    QCOMPARE(t.preset[0], 125);
    QCOMPARE(t.preset[1], 42);
    QCOMPARE(t.base[1], 2);
    // Mode 2 with a reset input, then mode 5: the reset input goes.
    QVERIFY(RunCoil(p, {2, 3, 1, false}, [&](QDialog* d) {
      // Mode index 1 gives mode 2, and reset input kind index 2 is M with number A. They are
      // stored as bytes 5 and 6 of timer 3.
      Choose(d, 121, 1);
      Choose(d, 132, 2);  // M
      SetText(d, 142, "A");
      Click(d, 1);
    }));
    QCOMPARE(p.Prog().TimerTable[3].d[5], uint8_t('M'));
    QCOMPARE(p.Prog().TimerTable[3].d[6], uint8_t('A'));
    // The flag true runs the dialog on the existing timer 3. Switching it to mode 5, index 4,
    // blanks the reset-input kind byte with a space.
    QVERIFY(RunCoil(p, {2, 3, 1, true}, [&](QDialog* d) {
      Choose(d, 121, 4);
      Click(d, 1);
    }));
    QCOMPARE(p.Prog().TimerTable[3].d[5], uint8_t(' '));
  }

  void timerBaseChangeRereadsThePresetAndItsUnit() {
    Page p;
    QString afterMinutes, unit;
    QVERIFY(RunCoil(p, {2, 4, 1, false}, [&](QDialog* d) {
      SetText(d, 103, "12.5");
      // Switching 12.5 to the minute base keeps the whole part, 12, padded to four digits with no
      // point. The unit label shows text 5029, and index 2 is stored as base 3.
      Choose(d, 134, 2);  // 1 Min: four digits, no point
      afterMinutes = Ctl<QLineEdit>(d, 103)->text();
      unit = Ctl<QLabel>(d, 164)->text();
      SetText(d, 103, "1234");
      Click(d, 1);
    }));
    QCOMPARE(afterMinutes, QStringLiteral("0012"));
    QCOMPARE(unit, platform::Text(5029));
    fv::TimerSettings t = fv::DecodeTimer(p.Prog().TimerTable[4]);
    QCOMPARE(t.base[0], 3);
    QCOMPARE(t.preset[0], 1234);
    // Back to 0.1 s: whole units read as seconds, limited to 999.9.
    QString back;
    QVERIFY(RunCoil(p, {2, 4, 1, true}, [&](QDialog* d) {
      // With the base back at 0.1 s, the 1234 stored before would read as whole seconds. It is
      // capped at 999.9, and Click(2) cancels, so RunCoil returns false.
      Choose(d, 134, 0);
      back = Ctl<QLineEdit>(d, 103)->text();
      Click(d, 2);
    }) == false);
    QCOMPARE(back, QStringLiteral("999.9"));
  }

  void fieldChecksOfOk_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("message");  // 0: accepted
    // Each pair of rows checks a limit from both sides. 3600.0 passes while 3600.1 is refused, and
    // 650.00 passes while 650.01 is refused. 65535 passes while 70000 is refused.
    QTest::newRow("acceleration 0.0") << 6 << 109 << "0.0" << 5053;
    QTest::newRow("acceleration 3600.0") << 6 << 109 << "3600.0" << 0;
    QTest::newRow("deceleration 3600.1") << 6 << 110 << "3600.1" << 5054;
    QTest::newRow("set frequency 650.01") << 6 << 111 << "650.01" << 5004;
    QTest::newRow("set frequency 650.00") << 6 << 111 << "650.00" << 0;
    QTest::newRow("segment frequency 651") << 6 << 149 << "651" << 5004;
    QTest::newRow("encoder C 0") << 5 << 139 << "0" << 5049;
    QTest::newRow("encoder A2 70000") << 5 << 103 << "70000" << 5048;
    QTest::newRow("encoder A2 65535") << 5 << 103 << "65535" << 0;
  }
  void fieldChecksOfOk() {
    QFETCH(int, tab);
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(int, message);
    Page p;
    // A drive-control block needs a valid deceleration time to reach the later checks.
    fv::ControlSettings ok;
    // Drive-control block 1 gets acceleration and deceleration 50 in advance, so the tab-6 rows
    // get past the deceleration check to the field under test.
    ok.acceleration = ok.deceleration = 50;
    fv::Encode(ok, p.Prog().ControlBlockTable[1]);
    bool stayedOpen = false;
    const bool accepted = RunCoil(p, {tab, 1, 1, false}, [&](QDialog* d) {
      SetText(d, field, text);
      platform::testing::QueueAnswer(platform::AnswerOk);
      Click(d, 1);
      // After a refused field, focus must be back on that field. Click(2) then cancels, so an
      // accepted dialog means exactly message 0.
      stayedOpen = d->isVisible();
      if (stayedOpen) {
        QCOMPARE(d->focusWidget(), Ctl(d, field));
        Click(d, 2);
      }
    });
    QCOMPARE(accepted, message == 0);
    QCOMPARE(stayedOpen, message != 0);
    if (message) QCOMPARE(LastMessage(), message);
  }

  void setFrequencyFromV3IsNotChecked() {
    Page p;
    fv::ControlSettings s;
    s.acceleration = s.deceleration = 10;
    fv::Encode(s, p.Prog().ControlBlockTable[1]);
    QVERIFY(RunCoil(p, {6, 1, 1, false}, [&](QDialog* d) {
      SetText(d, 111, "999.99");
      // Choosing source index 1 hides field 111 and shows field 150, so the out-of-range 999.99 is
      // never checked. The stored setSource is 1.
      Choose(d, 145, 1);
      QVERIFY(!Ctl(d, 111)->isVisibleTo(d));
      QVERIFY(Ctl(d, 150)->isVisibleTo(d));
      SaveShot(d, "ladder_coil_dialog_control");
      Click(d, 1);
    }));
    QCOMPARE(fv::DecodeControl(p.Prog().ControlBlockTable[1]).setSource, 1);
  }

  void analogLimitClampedOnOkAndZeroedByUnitChange() {
    Page p;
    QVERIFY(RunCoil(p, {4, 1, 1, false}, [&](QDialog* d) {
      Choose(d, 121, 2);  // both limits
      Choose(d, 134, 2);  // V3, unit Volt.
      // With both limits and unit Volt, 15.0 is clamped on OK to 1000, which is 10.0 V.
      SetText(d, 151, "15.0");
      SaveShot(d, "ladder_coil_dialog_analog");
      Click(d, 1);
    }));
    fv::AnalogSettings a = fv::DecodeAnalog(p.Prog().AnalogCompareTable[1]);
    QCOMPARE(a.quantity, 3);
    QCOMPARE(a.upper, 1000);  // 10.0 V
    QVERIFY(!RunCoil(p, {4, 1, 1, true}, [&](QDialog* d) {
      SetText(d, 151, "15.0");
      // Changing the unit to Amp keeps 15.0, shown as 015.0. Back to Volt, 19.0 exceeds 10.0 and
      // becomes 000.0, and the dialog is cancelled.
      Choose(d, 141, 1);  // Amp.: 15.0 stays
      QCOMPARE(Ctl<QLineEdit>(d, 151)->text(), QStringLiteral("015.0"));
      SetText(d, 151, "19.0");
      Choose(d, 141, 0);  // back to Volt.: above 10.0, so 0
      QCOMPARE(Ctl<QLineEdit>(d, 151)->text(), QStringLiteral("000.0"));
      Click(d, 2);
    }));
  }

  void doubleUseOnlyWhenTheCoilChanges() {
    Page p;
    p.SetCoil(0, "T3");
    p.SetCoil(4, "T5");
    QVERIFY(RunCoil(p, {2, 3, 1, true}, [&](QDialog* d) {
      SetText(d, 103, "5.0");
      Click(d, 1);
    }));
    QCOMPARE(int(platform::testing::ShownLog().size()), 0);
    QVERIFY(!RunCoil(p, {2, 3, 1, true}, [&](QDialog* d) {
      Choose(d, 105, 4);
      platform::testing::QueueAnswer(platform::AnswerOk);
      Click(d, 1);
      QVERIFY(d->isVisible());
      Click(d, 2);
    }));
    QCOMPARE(platform::testing::ShownLog().back().text, QStringLiteral("T5\n\nDouble Used !!"));
  }

  void monitoringCounterPresetChangeIsReported() {
    Page p;
    // In monitor mode the count 17 appears as 0017 in field 102. The number is locked while the
    // preset stays editable. OK reports kind 2, number 2 through run.
    p.run.MonitorMode = true;
    p.page->Simulator().counters[2].count = 17;
    QString current;
    QVERIFY(RunCoil(p, {3, 2, 1, true}, [&](QDialog* d) {
      QVERIFY(!Ctl(d, 105)->isEnabled());
      QVERIFY(Ctl(d, 103)->isEnabled());
      current = Ctl<QLineEdit>(d, 102)->text();
      SetText(d, 103, "77");
      SaveShot(d, "ladder_coil_dialog_counter_live");
      Click(d, 1);
    }));
    QCOMPARE(current, QStringLiteral("0017"));
    QCOMPARE(p.run.ChangedBlockKind, 2);
    QCOMPARE(p.run.ChangedBlockNumber, 2);
  }

  // The encoder comparator's own layout: two modes, the read-only current value A1/C, presets
  // A2 and C, the direction and reset inputs, and the normal coil type only.
  void encoderDialogShowsItsFields() {
    Page p;
    int modes = 0;
    QString hint, modeText, direction, reset;
    QStringList units;
    bool currentReadOnly = false, presetsShown = false, normalOnly = false;
    // The dialog is cancelled, so RunCoil returns false. The values captured inside the handler
    // are checked afterwards.
    QVERIFY(!RunCoil(p, {5, 1, 1, false}, [&](QDialog* d) {
      modes = Ctl<QComboBox>(d, 121)->count();
      hint = Ctl<QLabel>(d, 122)->text();
      modeText = Ctl<QLabel>(d, 129)->text();
      currentReadOnly = Ctl<QLineEdit>(d, 102)->isReadOnly() && !Ctl(d, 102)->isHidden();
      presetsShown = !Ctl(d, 103)->isHidden() && !Ctl(d, 139)->isHidden();
      normalOnly = Ctl(d, 116)->isEnabled() && !Ctl(d, 117)->isEnabled() && !Ctl(d, 118)->isEnabled() &&
                   !Ctl(d, 119)->isEnabled();
      direction = Ctl<QGroupBox>(d, 125)->title();
      reset = Ctl<QGroupBox>(d, 135)->title();
      for (int id : {161, 162, 163, 164, 165})
        if (!Ctl(d, id)->isHidden()) units << Ctl<QLabel>(d, id)->text();
      SaveShot(d, "ladder_coil_dialog_encoder");
      Click(d, 2);
    }));
    QCOMPARE(modes, 2);
    QCOMPARE(hint, QStringLiteral("(1~2)"));
    QCOMPARE(modeText, platform::Text(5026));
    QVERIFY(currentReadOnly);
    QVERIFY(presetsShown);
    QVERIFY(normalOnly);
    QCOMPARE(direction, QStringLiteral("Direction Set"));
    QCOMPARE(reset, QStringLiteral("Reset Input"));
    for (const char* unit : {"A1/C", "A2", "C"}) QVERIFY2(units.contains(QString::fromLatin1(unit)), unit);
  }

  void findDialogStepsAndReportsNotFound() {
    Page p;
    // The search for "I" lands on I1 at (5,4) and passes over i1 at (3,2), so the match depends on
    // case. The second Find finds nothing after that point, leaves the cursor in place and shows
    // the message with caption 6007.
    p.SetContact(3, 2, "i1");
    p.SetContact(5, 4, "I1");
    p.page->Notify(NotifyOpenFind);
    QVERIFY(p.run.FindDialogOpen);
    QDialog* d = p.page->FindDialog()->Dialog();
    SaveShot(d, "ladder_find_dialog");
    SetText(d, 107, "I");
    Click(d, 1);
    QCOMPARE(p.Ed().CursorLine(), 5);
    QCOMPARE(p.Ed().CursorColumn, 4);
    platform::testing::QueueAnswer(platform::AnswerOk);
    Click(d, 1);
    QCOMPARE(p.Ed().CursorLine(), 5);
    QCOMPARE(platform::testing::ShownLog().back().text, QStringLiteral("Search Contact/Coil 'I' not found."));
    QCOMPARE(platform::testing::ShownLog().back().captionId, 6007);
    p.page->Notify(NotifyCloseFindReplace);
    QVERIFY(!p.run.FindDialogOpen);
  }

  void replaceDialogChecksEntries_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("caption");
    // Caption 6014 comes with the find field, 107, and 6015 with the new field, 108. The range in
    // the message depends on the contact letter.
    QTest::newRow("q alone, find") << 107 << "q" << "Input 'q' Data Error !!\n\nValue is not range 1 to 2." << 6014;
    QTest::newRow("q alone, new") << 108 << "q" << "Input 'q' Data Error !!\n\nValue is not range 1 to 2." << 6015;
    QTest::newRow("M0") << 108 << "M0" << "Input 'M0' Data Error !!\n\nValue is not range 1 to F." << 6015;
    QTest::newRow("Z1") << 107 << "Z1" << "Input 'Z1' Data Error !!" << 6014;
  }
  void replaceDialogChecksEntries() {
    QFETCH(int, field);
    QFETCH(QString, entry);
    QFETCH(QString, message);
    QFETCH(int, caption);
    Page p;
    p.page->Notify(NotifyOpenReplace);
    QDialog* d = p.page->ReplaceDialog()->Dialog();
    SetText(d, 107, "I1");
    SetText(d, 108, "I2");
    SetText(d, field, entry);
    platform::testing::QueueAnswer(platform::AnswerOk);
    Click(d, 1);
    QCOMPARE(platform::testing::ShownLog().back().text, message);
    QCOMPARE(platform::testing::ShownLog().back().captionId, caption);
    QCOMPARE(p.Ed().CursorLine(), 0);
  }

  void changeAllOverTheWholeRange() {
    Page p;
    p.SetContact(2, 0, "I1");
    p.SetContact(9, 2, "I1");
    p.SetContact(9, 4, "i1");
    p.Cursor(20, 0);
    p.page->Notify(NotifyOpenReplace);
    QDialog* d = p.page->ReplaceDialog()->Dialog();
    SaveShot(d, "ladder_replace_dialog");
    SetText(d, 107, "I1");
    SetText(d, 108, "M4");
    Ctl<QRadioButton>(d, 109)->click();
    platform::testing::QueueAnswer(platform::AnswerYes);
    Click(d, 110);
    QCOMPARE(p.Contact(2, 0), std::string("M4"));
    QCOMPARE(p.Contact(9, 2), std::string("M4"));
    QCOMPARE(p.Contact(9, 4), std::string("i1"));
    QVERIFY(!p.run.ReplaceDialogOpen);
    QVERIFY(p.project.ProjectModified);
  }

  void replaceInACoilAsksWhenItCannotStand() {
    Page p;
    p.SetCoil(1, "Q1");
    p.SetCoil(6, "T3");
    p.page->Notify(NotifyOpenReplace);
    QDialog* d = p.page->ReplaceDialog()->Dialog();
    SetText(d, 107, "Q1");
    SetText(d, 108, "T3");
    platform::testing::QueueAnswer(platform::AnswerYes);  // replace?
    platform::testing::QueueAnswer(platform::AnswerYes);  // go on
    Click(d, 1);
    QCOMPARE(platform::testing::ShownLog().back().text,
             QStringLiteral("Can't Replace Q1 with T3 in Here !!\nT3 Double Used !!\n\nTo continue... (Yes/No)??"));
    QCOMPARE(p.Coil(1), std::string("Q1"));
    QVERIFY(d->isVisible());
  }
};

QTEST_MAIN(LadderDialogsTest)
#include "ladder_dialogs.moc"
