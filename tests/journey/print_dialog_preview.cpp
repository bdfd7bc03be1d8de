// The Print dialog on conveyor.plc as a user meets it: "to" stands visibly between the two range
// fields, ticking "Print Comment Line" carries the range over to display lines (1..9 becomes
// 1..14, so lines 10..14 are not dropped), and Pre&view opens a preview that stays up under
// the window manager and shows those lines.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "app/platform/Texts.h"
#include "print/ui/MyEditChild3.h"
#include "print/ui/PrintCommands.h"
#include "support/AppFixture.h"
#include "support/Journey.h"

using journey::ModalWindow;

namespace {

QLineEdit* Edit(int id) { return platform::Control<QLineEdit>(ModalWindow(), id); }

// Where the label draws its word "to", in dialog coordinates.
QRect WordTo() {
  auto* label = platform::Control<QLabel>(ModalWindow(), 107);
  if (!label) return {};
  const QString text = label->text();
  const int at = text.lastIndexOf(QStringLiteral("to"));
  const QFontMetrics m(label->font());
  const QRect inLabel(label->contentsRect().x() + m.horizontalAdvance(text.left(at)), 0,
                      m.horizontalAdvance(QStringLiteral("to")), label->height());
  return inLabel.translated(label->pos());
}

bool PageShows(const fv::print::Page& page, const QString& part) {
  for (const fv::print::DrawOp& op : page.ops)
    if (op.kind == fv::print::DrawOp::Kind::Text && QString::fromLatin1(op.text.c_str()).contains(part)) return true;
  return false;
}

}  // namespace

class PrintDialogPreview : public QObject, guisupport::AppFixture {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { guisupport::BindTexts(); }
  void cleanup() { app_.reset(); }

  void commentLinesFollowTheRangeAndPreviewStaysUp() {
    StartApp();
    const QString plc = journey::CopyExample("conveyor.plc", start_->path());
    const QByteArray bytes = journey::FileBytes(plc);
    app_->OpenStartFile(plc);
    frame_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame_));
    PrintCommands* print = PrintCommands::Of(frame_);
    QVERIFY(print);

    journey::User user;
    user.Keys("Ctrl+P")
        .WaitForModal(QStringLiteral("Print Set and Page Preview"))
        .Shot(QStringLiteral("journey_print_dialog"))
        .Check([] {
          QCOMPARE(Edit(108)->text(), QStringLiteral("1"));
          QCOMPARE(Edit(109)->text(), QStringLiteral("9"));
          const QRect to = WordTo();
          QVERIFY(!to.isEmpty());
          QVERIFY2(!to.intersects(Edit(108)->geometry()) && !to.intersects(Edit(109)->geometry()),
                   "\"to\" is not covered by a range field");
          QVERIFY(Edit(108)->geometry().right() < to.left() && to.right() < Edit(109)->geometry().left());
          QVERIFY(Edit(109)->geometry().right() < ModalWindow()->width());
        })
        .Click([] { return platform::Control(ModalWindow(), 103); })
        .Check([] {
          QVERIFY(platform::Control<QCheckBox>(ModalWindow(), 103)->isChecked());
          QCOMPARE(Edit(108)->text(), QStringLiteral("1"));
          QCOMPARE(Edit(109)->text(), QStringLiteral("14"));
        })
        .Click([] { return platform::Control(ModalWindow(), 103); })  // and back
        .Check([] { QCOMPARE(Edit(109)->text(), QStringLiteral("9")); })
        .Click([] { return platform::Control(ModalWindow(), 103); })
        .Keys("Alt+V")
        .WaitNoModal()
        // The window manager's activations after the dialog have arrived by now.
        .Pause(1500)
        .Check([&] {
          QVERIFY(run().PreviewMode);
          QVERIFY(print->Preview());
          QVERIFY(print->Preview()->isVisible());
          QCOMPARE(print->Range(), (fv::print::PrintRange{1, 14}));
          QCOMPARE(print->Preview()->PageCount(), 1);
          const fv::print::Page page = print->Preview()->CurrentPageLayout();
          QVERIFY(PageShows(page, QStringLiteral("C1 counts the starts")));  // display line 12
          QVERIFY(PageShows(page, QStringLiteral("014")));
          QCOMPARE(journey::FileBytes(plc), bytes);
        })
        .Shot(QStringLiteral("journey_print_preview"))
        // Page Down on the only page changes nothing; the preview is still there.
        .Keys("PgDown")
        .Check([&] {
          QVERIFY(print->Preview());
          QCOMPARE(print->Preview()->CurrentPage(), 0);
        });
    QVERIFY2(user.Walk(), qPrintable(user.Failure()));
  }
};

QTEST_MAIN(PrintDialogPreview)
#include "print_dialog_preview.moc"
