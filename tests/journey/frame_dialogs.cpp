// Placing elements from the keyboard under a window manager: the letter of a kind opens the
// contact or coil dialog, and the number typed next goes into its number field, so the keys
// I, 2, Enter place I2 and M, 3, Enter place the coil M3.
#include <QApplication>
#include <QtTest>

#include "app/ui/MyApp.h"
#include "app/ui/MyEditClient.h"
#include "ladder/LadderProgram.h"
#include "ladder/ui/LadderPage.h"
#include "project/ui/MyEditChild.h"
#include "support/AppFixture.h"
#include "support/Dialogs.h"

namespace {

// A key typed on the keyboard: it goes to the widget that has the focus, or the active window.
void Type(Qt::Key key) {
  QCoreApplication::processEvents();
  QWidget* target = QApplication::focusWidget();
  if (!target) target = QApplication::activeWindow();
  QVERIFY2(target, "some window takes the keys");
  QTest::keyClick(target, key);
}

}  // namespace

class FrameDialogsJourney : public QObject, guisupport::AppFixture {
  Q_OBJECT

  LadderPage* page_ = nullptr;

  // The element in program line 1 at `column` (0..5 contacts, 6 the coil) as its text.
  QString Cell(int column) const {
    const uint8_t* cell = app_->Project().Ladder.Line(0) + fv::CellOffsetOfColumn(column);
    return QString::fromStdString(column == 6 ? fv::CoilText(cell) : fv::ContactText(cell));
  }

  // Types `letter` on the page; in the dialog it opens, `number` and Enter.
  void PlaceByKeys(Qt::Key letter, Qt::Key number) {
    QString title;
    guisupport::OnModal([&title, number](QWidget* dialog) {
      // A failed check must not leave the dialog up with the command waiting on it.
      struct Close {
        QWidget* w;
        ~Close() {
          if (w->isVisible()) w->close();
        }
      } guard{dialog};
      QTRY_VERIFY(dialog->isActiveWindow());
      title = dialog->windowTitle();
      Type(number);
      Type(Qt::Key_Return);
    });
    Type(letter);
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY2(!title.isEmpty(), "the dialog came up");
  }

 private Q_SLOTS:
  void initTestCase() { guisupport::BindTexts(); }

  void init() {
    StartApp();
    project().LadderPage = true;
    MyEditChild* document = OpenAsFile(QStringLiteral("keys.plc"));
    QVERIFY(document);
    page_ = dynamic_cast<LadderPage*>(document->LadderPageObject());
    QVERIFY(page_);
    frame_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame_));
    Type(Qt::Key_Home);
    QCOMPARE(page_->Editor().CursorLine(), 0);
    QCOMPARE(page_->Editor().CursorColumn, 0);
  }

  void cleanup() { app_.reset(); }

  void contactNumberTypedInTheDialogIsPlaced() {
    PlaceByKeys(Qt::Key_I, Qt::Key_2);
    QCOMPARE(Cell(0), QStringLiteral("I2"));
    QVERIFY(project().ProjectModified);
  }

  void coilNumberTypedInTheDialogIsPlaced() {
    Type(Qt::Key_End);
    QCOMPARE(page_->Editor().CursorColumn, 6);
    PlaceByKeys(Qt::Key_M, Qt::Key_3);
    QCOMPARE(Cell(6).left(2), QStringLiteral("M3"));
  }
};

QTEST_MAIN(FrameDialogsJourney)
#include "frame_dialogs.moc"
