// The manual's Getting started, walked as a new user does it: the conveyor built from an empty
// project with the keys the chapter names (contacts, the seal-in, the drive block, the timer, the
// comparator, the counter, symbols, comments), saved and compared with examples/conveyor.plc;
// simulated; a parameter project made and saved; both written to fvdrive; the ladder run and
// monitored; the drive compared with the defaults. Each step is checked on the program, the files
// and the drive, and the chapter's pictures are taken on the way.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QtTest>

#include <cstring>

#include "app/platform/Texts.h"
#include "app/ui/MyFrame.h"
#include "ladder/LadderProgram.h"
#include "link/RegisterMap.h"
#include "simulator/ui/SimInDialog.h"
#include "simulator/ui/SimulatorController.h"
#include "support/AppFixture.h"
#include "support/Journey.h"

using fv::ElementKind;
using journey::ModalWindow;

namespace {

std::function<QWidget*()> InModal(int id) {
  return [id] { return platform::Control(ModalWindow(), id); };
}

QString Times(const QString& key, int n) {
  QStringList keys;
  for (int i = 0; i < n; ++i) keys << key;
  return keys.join(QLatin1Char(' '));
}

// The program lines, comments, blocks and symbols of two programs agree.
void SameProgram(const fv::LadderProgram& a, const fv::LadderProgram& b) {
  QCOMPARE(a.CommentLineCount, b.CommentLineCount);
  QVERIFY(a.cells == b.cells);
  QVERIFY(a.flags == b.flags);
  QVERIFY(a.DisplayLineKind == b.DisplayLineKind);
  QVERIFY(std::memcmp(&a.LineComments, &b.LineComments, sizeof a.LineComments) == 0);
  for (auto table : {&fv::LadderProgram::TimerTable, &fv::LadderProgram::CounterTable,
                     &fv::LadderProgram::AnalogCompareTable, &fv::LadderProgram::EncoderCompareTable,
                     &fv::LadderProgram::ControlBlockTable})
    QVERIFY(std::memcmp(&(a.*table), &(b.*table), sizeof(fv::FunctionBlockTable)) == 0);
  QVERIFY(std::memcmp(&a.Symbols, &b.Symbols, sizeof a.Symbols) == 0);
}

}  // namespace

class TutorialConveyor : public QObject, guisupport::AppFixture {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { guisupport::BindTexts(); }
  void cleanup() { app_.reset(); }

  void gettingStartedWorksAsWritten() {
    journey::Drive drive({"--stations", "1", "--model", "402", "--base", "50"});
    QVERIFY(drive.Started());
    StartApp();
    frame_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame_));
    const QString plc = Path(QStringLiteral("conveyor.plc"));
    const QString qpr = Path(QStringLiteral("conveyor.qpr"));
    const journey::ProjectOnDisk example = journey::ReadProjectFile(journey::ExamplePath(QStringLiteral("conveyor.plc")));
    QVERIFY(example.ok);
    auto image = [this](ElementKind k, int n) { return app_->Live().simulator.image.Bit(k, n); };
    auto inputTool = [this]() -> SimInDialog* {
      SimulatorController* sim = SimulatorController::Of(client_);
      return sim ? sim->InputTool() : nullptr;
    };
    auto document = [this]() -> QWidget* {
      return client_->DocumentWindow() ? client_->DocumentWindow()->widget() : nullptr;
    };
    auto reg = [this](int r) { return journey::ReadRegister(*app_, 1, r); };

    journey::User user;
    // A list of the dialog on top, reached as with Tab, then changed with the arrow keys (an
    // opened list, closing over a dialog, now and then hands the keyboard to the main window
    // under a window manager; the arrow keys on the closed list do the same as picking).
    auto pick = [&](int id, const QString& keys) {
      user.Check([id] {
            QWidget* list = platform::Control(ModalWindow(), id);
            QVERIFY(list && list->isEnabled());
            list->setFocus(Qt::TabFocusReason);
          })
          .WaitUntil(QStringLiteral("the list %1 has the keyboard").arg(id),
                     [id] { return QApplication::focusWidget() == platform::Control(ModalWindow(), id); })
          .Keys(keys);
    };
    auto field = [&](int id, const QString& text) { user.Click(InModal(id)).Keys("Ctrl+A").Type(text); };
    auto contact = [&](const QString& key) {
      user.Keys(key).WaitForModal(QStringLiteral("Edit Contact")).Keys("Return").WaitNoModal();
    };
    auto coil = [&](const QString& key, std::function<void()> fill) {
      user.Keys(key).WaitForModal(QStringLiteral("Edit Contact/Coil"));
      if (fill) fill();
      user.Click(InModal(1)).WaitNoModal();
    };
    auto comment = [&](const QString& text) {
      user.Keys("N").WaitForModal(QStringLiteral("Edit Comments")).Type(text).Keys("Return").WaitNoModal();
    };

    // 1. File > New: ZUTHA3400150 (the 14th model), 50 Hz, PLC Ladder.
    user.Keys("Ctrl+N").WaitForModal(QStringLiteral("Model select"));
    pick(101, Times(QStringLiteral("Down"), 13));
    pick(107, QStringLiteral("Up"));
    pick(105, QStringLiteral("Down"));
    user.Check([] {
          QCOMPARE(platform::Control<QComboBox>(ModalWindow(), 101)->currentText(), QStringLiteral("ZUTHA3400150"));
          QCOMPARE(platform::Control<QComboBox>(ModalWindow(), 107)->currentText(), QStringLiteral("50 Hz"));
        })
        .Shot(QStringLiteral("tutorial_model_dialog"))
        .Click(InModal(1))
        .WaitNoModal()
        .Check([&] {
          QVERIFY(project().LadderPage);
          QCOMPARE(project().HorsepowerCode, 402);
          QVERIFY(project().Base50Hz);
        })
        .Click(document, QPoint(200, 5));  // the keys go to the page

    // 2. Start, stop and the seal-in.
    comment(QStringLiteral("Start/stop: S1 starts, S2 stops, M1 holds itself"));
    contact("I");
    user.Keys("Shift+I").WaitForModal(QStringLiteral("Edit Contact"));
    pick(105, QStringLiteral("Down"));
    user.Keys("Return").WaitNoModal().Keys("A");
    coil("M", nullptr);
    contact("M");
    user.Keys("Left L")
        .Check([&] {
          QCOMPARE(project().Ladder.Line(0)[0], uint8_t('I'));
          QCOMPARE(project().Ladder.Line(0)[3], uint8_t('i'));
          QCOMPARE(project().Ladder.Line(0)[4], uint8_t('2'));
          QCOMPARE(project().Ladder.Line(1)[0], uint8_t('M'));
          QCOMPARE(project().Ladder.LineFlags(1)[2], fv::kVerticalLinkFlag);  // the seal-in
        })
        .Shot(QStringLiteral("tutorial_seal_in"));

    // 3. The drive block F1.
    user.Keys("Down Home");
    comment(QStringLiteral("F1 runs the drive at 50 Hz, or 20 Hz while S5 is on"));
    contact("M");
    user.Keys("A A");
    coil("F", [&] {
      field(109, QStringLiteral("5.0"));
      field(110, QStringLiteral("5.0"));
      field(111, QStringLiteral("50.00"));
      field(149, QStringLiteral("20.00"));
      field(120, QStringLiteral("4"));
      field(142, QStringLiteral("5"));
      user.Shot(QStringLiteral("tutorial_drive_block"));
    });

    // 4. The fan timer, the at-speed comparator and the start counter.
    comment(QStringLiteral("R1 (fan) switches on 3.0 s after the start"));
    contact("M");
    user.Keys("A A");
    coil("T", [&] { field(103, QStringLiteral("3.0")); });
    contact("T");
    user.Keys("A A");
    coil("Q", nullptr);
    comment(QStringLiteral("R2 (at speed) while the frequency is >= 45.00 Hz"));
    contact("M");
    user.Keys("A A");
    coil("G", [&] {
      pick(121, QStringLiteral("Down"));
      field(151, QStringLiteral("45.00"));
    });
    contact("G");
    user.Keys("A A");
    coil("Q", [&] { pick(105, QStringLiteral("Down")); });
    comment(QStringLiteral("C1 counts the starts: M2 asks for service after 3"));
    contact("M");
    user.Keys("A A");
    coil("C", [&] {
      field(103, QStringLiteral("3"));
      field(120, QStringLiteral("6"));
      field(142, QStringLiteral("3"));
    });
    contact("C");
    user.Keys("A A");
    coil("M", [&] { pick(105, QStringLiteral("Down")); });

    // 5. Symbols (rows 1, 2, 3.. are the edits 113, 114, 163..), then save as conveyor.plc.
    user.Keys("Alt+E S").WaitForModal(QStringLiteral("Contact/Coil Symbol"));
    field(113, QStringLiteral("START"));
    field(114, QStringLiteral("STOP"));
    field(163, QStringLiteral("RESET C1"));
    field(164, QStringLiteral("REVERSE"));
    field(165, QStringLiteral("SLOW"));
    const std::pair<int, std::vector<const char*>> kinds[] = {
        {103, {"FAN", "AT SPEED"}}, {104, {"RUN", "SERVICE"}}, {105, {"FAN TIME"}},
        {106, {"STARTS"}}, {107, {"FREQ>=45"}}, {109, {"DRIVE"}}};
    for (const auto& [radio, names] : kinds) {
      user.Click(InModal(radio));
      field(113, QString::fromLatin1(names[0]));
      if (names.size() > 1) field(114, QString::fromLatin1(names[1]));
    }
    user.Click(InModal(1))
        .WaitNoModal()
        .Shot(QStringLiteral("tutorial_ladder"))
        .Keys("Ctrl+S")
        .WaitUntil(QStringLiteral("Save As"), [] { return ModalWindow() != nullptr; })
        .Type(plc.chopped(4))  // the chapter types "conveyor" in the folder it started from
        .Keys("Return")
        .WaitForModal(QStringLiteral("File Save Message"))
        .Keys("Return")
        .WaitNoModal()
        .Check([&] {
          const journey::ProjectOnDisk saved = journey::ReadProjectFile(plc);
          QVERIFY(saved.ok);
          QCOMPARE(journey::KindName(saved.kind), "ladder");
          QCOMPARE(saved.data->HorsepowerCode, 402);
          // Built by hand, it is the example (print titles apart).
          SameProgram(saved.data->Ladder, example.data->Ladder);
        });

    // 6. Simulate: START pressed; M1 holds, F1 sets 50.00 Hz, G1 and Q2 light, T1 and Q1 follow.
    user.Keys("Alt+O S")
        .WaitUntil(QStringLiteral("the simulator"), [&] { return run().SimulationActive && inputTool(); })
        .Click([&]() -> QWidget* { return inputTool()->OnButton(ElementKind::I, 1); })
        .WaitUntil(QStringLiteral("M1 on"), [&] { return image(ElementKind::M, 1) == 1; })
        .Click([&]() -> QWidget* { return inputTool()->OffButton(ElementKind::I, 1); })
        .WaitUntil(QStringLiteral("Q2 at speed"), [&] { return image(ElementKind::Q, 2) == 1; })
        .Check([&] {
          QCOMPARE(app_->Live().simulator.quantities.QuantityValue[1], 5000);
          QCOMPARE(image(ElementKind::M, 1), uint8_t(1));
        })
        .WaitUntil(QStringLiteral("the fan after 3 s"), [&] { return image(ElementKind::Q, 1) == 1; }, 8000)
        .Shot(QStringLiteral("tutorial_simulator"))
        .Click([&]() -> QWidget* { return inputTool()->OnButton(ElementKind::I, 5); })
        .WaitUntil(QStringLiteral("SLOW: 20.00 Hz, Q2 off"), [&] {
          return app_->Live().simulator.quantities.QuantityValue[1] == 2000 && image(ElementKind::Q, 2) == 0;
        })
        .Keys("Alt+O S")
        .WaitUntil(QStringLiteral("the simulator stopped"), [&] { return !run().SimulationActive; });

    // 7. The parameter project: 1-00 = 3, 5-00 = 5-01 = 24; saved as conveyor.qpr.
    user.Keys("Ctrl+N").WaitForModal(QStringLiteral("Model select"));
    pick(105, QStringLiteral("Up"));
    user.Click(InModal(1))
        .WaitNoModal()
        .Check([&] { QVERIFY(!project().LadderPage); })
        .Click(document, QPoint(200, 5));
    auto setting = [&](const QString& moves, const QString& value) {
      user.Keys(moves + QStringLiteral(" Space"))
          .WaitUntil(QStringLiteral("the value entry"), [] { return ModalWindow() != nullptr; })
          .Keys("Ctrl+A")
          .Type(value)
          .Keys("Return")
          .WaitNoModal();
    };
    setting(Times(QStringLiteral("Down"), 9), QStringLiteral("3"));
    setting(Times(QStringLiteral("Down"), 54), QStringLiteral("24"));
    setting(QStringLiteral("Down"), QStringLiteral("24"));
    user.Shot(QStringLiteral("tutorial_parameters"))
        .Keys("Ctrl+S")
        .WaitUntil(QStringLiteral("Save As"), [] { return ModalWindow() != nullptr; })
        .Type(qpr.chopped(4))
        .Keys("Return")
        .WaitForModal(QStringLiteral("File Save Message"))
        .Keys("Return")
        .WaitNoModal()
        .Check([&] {
          const journey::ProjectOnDisk saved = journey::ReadProjectFile(qpr);
          QVERIFY(saved.ok);
          QCOMPARE(journey::KindName(saved.kind), "parameter");
          QCOMPARE(saved.Setting(1, 0), 3);
          QCOMPARE(saved.Setting(5, 0), 24);
          QCOMPARE(saved.Setting(5, 1), 24);
          QCOMPARE(drive.Writes(), QStringList());
        });

    // 8. Link station 1; write the parameters, then (from the recent files) the ladder.
    user.Keys("Alt+O L")
        .WaitForModal(QStringLiteral("Link"))
        .Shot(QStringLiteral("tutorial_link_dialog"))
        .Keys("Return")
        .WaitNoModal()
        .Check([&] {
          QVERIFY(run().StationLinked);
          QCOMPARE(frame_->StatusText(MyFrame::StatusLink), QStringLiteral("Linking   001"));
          QCOMPARE(frame_->StatusText(MyFrame::StatusVersion), QStringLiteral("Ver: 2.30"));
        })
        .Click(document, QPoint(200, 5))  // the keys back on the page after the wait message
        .Keys("Alt+O W")
        .WaitForModal(QStringLiteral("Write"))
        .Keys("Return")
        .WaitNoModal(60000)
        .Check([&] {
          QCOMPARE(reg(fv::link::ParameterRegister(100)), std::optional<int>(3));
          QCOMPARE(reg(fv::link::ParameterRegister(500)), std::optional<int>(24));
          QCOMPARE(reg(fv::link::ParameterRegister(501)), std::optional<int>(24));
        })
        .Click(document, QPoint(200, 5))
        .Keys("Alt+F 2")
        .WaitUntil(QStringLiteral("conveyor.plc open"), [&] { return project().LadderPage; })
        .Click(document, QPoint(200, 5))
        .Keys("Alt+O W")
        .WaitForModal(QStringLiteral("Write"))
        .Keys("Return")
        .WaitNoModal(60000)
        .Check([&] { QVERIFY(drive.Writes().contains(QStringLiteral("1:%1").arg(fv::link::reg::Ladder))); })
        .Click(document, QPoint(200, 5));

    // 9. Ladder Run, then the ladder monitor without reading the program back; START pressed
    // from the Input Status Tool (S1 is a PLC input now) runs the conveyor in the drive.
    user.Keys("Ctrl+R")
        .WaitForModal(QStringLiteral("Select Station (RUN)"))
        .Keys("Return")
        .WaitNoModal()
        .Check([&] {
          QCOMPARE(reg(fv::link::reg::RunState), std::optional<int>(1));
          QCOMPARE(frame_->StatusText(MyFrame::StatusLadder), platform::Text(1018));
        })
        .Click(document, QPoint(200, 5))
        .Keys("Alt+O M")
        .WaitForModal(QStringLiteral("Monitor"))
        .Keys("Return")
        .WaitUntil(QStringLiteral("the question to read the program"), [] {
          return ModalWindow() && ModalWindow()->windowTitle() == platform::Text(1016);
        })
        .Click([]() -> QWidget* {
          for (auto* b : ModalWindow()->findChildren<QAbstractButton*>())
            if (b->text().remove(QLatin1Char('&')) == QStringLiteral("No")) return b;
          return nullptr;
        })
        .WaitUntil(QStringLiteral("the monitor"), [&] { return run().MonitorMode && inputTool(); })
        .WaitUntil(QStringLiteral("I1 switchable"), [&] { return inputTool()->OnButton(ElementKind::I, 1)->isEnabled(); })
        .Check([&] { QVERIFY(!inputTool()->OnButton(ElementKind::I, 3)->isEnabled()); })
        .Click([&]() -> QWidget* { return inputTool()->OnButton(ElementKind::I, 1); })
        .WaitUntil(QStringLiteral("M1 on in the drive"), [&] { return image(ElementKind::M, 1) == 1; })
        .Click([&]() -> QWidget* { return inputTool()->OffButton(ElementKind::I, 1); })
        .WaitUntil(QStringLiteral("the fan in the drive"), [&] { return image(ElementKind::Q, 1) == 1; }, 10000)
        .Check([&] {
          QCOMPARE(app_->Live().simulator.image.F[1], 1);  // the drive block active
          QCOMPARE(image(ElementKind::Q, 2), uint8_t(1));
        })
        .Shot(QStringLiteral("tutorial_monitor"))
        .Click(document, QPoint(200, 5))
        .Keys("Ctrl+Q")
        .WaitUntil(QStringLiteral("the monitor ended"), [&] { return !run().MonitorMode; });

    // 10. Compare > Inverter with Default, station 1 at 50 Hz: the three settings and 15-01.
    user.Click(document, QPoint(200, 5))
        .Keys("Alt+F M I")
        .WaitForModal(QStringLiteral("Compare Inverter with Default"))
        .Check([] {
          QCOMPARE(platform::Control<QComboBox>(ModalWindow(), 106)->currentText(), QStringLiteral("50 Hz"));
        })
        .Keys("Return")
        .WaitUntil(QStringLiteral("the comparison"), [&] { return project().CompareDocument; }, 60000)
        .WaitNoModal()
        .Check([&] {
          QCOMPARE(project().ParameterRowCount, 4);
          QCOMPARE(frame_->StatusText(MyFrame::StatusFileName), QStringLiteral("None.cmp"));
        })
        .Shot(QStringLiteral("tutorial_compare"));
    QVERIFY2(user.Walk(240000), qPrintable(user.Failure()));
  }
};

QTEST_MAIN(TutorialConveyor)
#include "tutorial_conveyor.moc"
