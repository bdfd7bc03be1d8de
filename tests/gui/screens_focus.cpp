// Where the keys go: after a message or dialog closes, and after a click in a tool window. Keys
// are typed into whatever widget has the focus, as a user's keyboard would.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScreen>
#include <QtTest>

#include "app/CommandIds.h"
#include "app/platform/Messages.h"
#include "app/ui/MyApp.h"
#include "app/ui/MyEditClient.h"
#include "ladder/ui/LadderPage.h"
#include "ladder/ui/CoilOutEdit.h"
#include "project/ui/MyEditChild.h"
#include "simulator/ui/SimInDialog.h"
#include "simulator/ui/SimulatorController.h"
#include "support/AppFixture.h"
#include "support/Dialogs.h"

using namespace fv::app;

class FocusTest : public QObject, guisupport::AppFixture {
  Q_OBJECT
  LadderPage* page_ = nullptr;

  // A key typed on the keyboard a moment later: it goes to the focused widget, or to the
  // active window.
  static void Type(Qt::Key key) {
    QCoreApplication::processEvents();
    QWidget* target = QApplication::focusWidget();
    if (!target) target = QApplication::activeWindow();
    QVERIFY2(target, "some window takes the keys");
    QTest::keyClick(target, key);
  }
  int Column() const { return page_->Editor().CursorColumn; }

 private Q_SLOTS:
  void initTestCase() { guisupport::BindTexts(); }

  void init() {
    StartApp();
    project().LadderPage = true;
    MyEditChild* document = OpenAsFile(QStringLiteral("focus.plc"));
    QVERIFY(document);
    page_ = dynamic_cast<LadderPage*>(document->LadderPageObject());
    QVERIFY(page_);
    frame_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame_));
    Type(Qt::Key_Home);
    QCOMPARE(Column(), 0);
  }

  void cleanup() { app_.reset(); }

  void keysGoBackAfterAMessageClosedWithEsc() {
    guisupport::OnModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    platform::Message(1020, 1016, platform::Icon::None, platform::Buttons::Ok, frame_);
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    Type(Qt::Key_End);
    QCOMPARE(Column(), 6);
  }

  void keysGoBackAfterAMessageOverADialog() {
    // A dialog opened from the page, a refusal over it (as "Double Used !!" over the coil
    // dialog), both closed with Esc: the keys are the page's again.
    QDialog dialog(frame_);
    auto* edit = new QLineEdit(&dialog);
    guisupport::OnModal([edit](QWidget* d) {
      QTRY_COMPARE(QApplication::focusWidget(), edit);
      guisupport::OnModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
      platform::Message(5002, 1011, platform::Icon::Information, platform::Buttons::Ok, d);
      // Back in the dialog, its field has the keys.
      QTRY_COMPARE(QApplication::focusWidget(), edit);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    edit->setFocus();
    dialog.exec();
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    Type(Qt::Key_End);
    QCOMPARE(Column(), 6);
  }

  void aRefusalStandsBesideItsField() {
    // An entry box in the middle of a dialog, as the coil dialog's preset boxes are.
    QDialog dialog(frame_);
    dialog.resize(400, 300);
    auto* edit = new QLineEdit(&dialog);
    edit->setGeometry(150, 130, 100, 24);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QRect field(edit->mapToGlobal(QPoint(0, 0)), edit->size());
    QRect box;
    guisupport::OnModal([&box](QWidget* w) {
      // Under a window manager the frame is known only once the window is mapped and decorated.
      (void)QTest::qWaitForWindowExposed(w);
      QTest::qWait(100);
      box = w->frameGeometry();
      QTest::keyClick(w, Qt::Key_Escape);
    });
    platform::MessageBeside(5002, 1011, platform::Icon::Information, platform::Buttons::Ok, edit);
    QVERIFY(!box.isEmpty());
    QVERIFY2(!box.intersects(field), "the box leaves the value in view");
    QVERIFY(frame_->screen()->availableGeometry().contains(box));
  }

  void aClickInTheInputToolLeavesTheKeysWithTheLadder() {
    client_->Execute(CmLadderSimulator);
    QVERIFY(run().SimulationActive);
    SimInDialog* tool = SimulatorController::Of(client_)->InputTool();
    QVERIFY(tool);
    // The user activates the tool (as a click on its title bar does), then clicks "o" of I1.
    tool->Window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(tool->Window()));
    QTest::mouseClick(tool->OnButton(fv::ElementKind::I, 1), Qt::LeftButton);
    QVERIFY(tool->OnButton(fv::ElementKind::I, 1)->isChecked());
    Type(Qt::Key_End);
    QCOMPARE(Column(), 6);
    Type(Qt::Key_Home);
    QCOMPARE(Column(), 0);
    // Esc typed while the tool itself is active still closes it.
    tool->Window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(tool->Window()));
    QTest::keyClick(tool->Window(), Qt::Key_Escape);
    QVERIFY(!run().InputToolOpen);
  }
};

QTEST_MAIN(FocusTest)
#include "screens_focus.moc"
