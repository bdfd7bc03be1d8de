// Printing in the program: Print Title, the Print dialog's switches and range, the print run to
// a file, Export PDF, and the preview window's paging, refresh and closing with the tool windows.
#include "app/CommandIds.h"
#include "app/KeyCodes.h"
#include "app/Notifications.h"
#include "app/platform/Messages.h"
#include "app/platform/Texts.h"
#include "app/ui/MyEditClient.h"
#include "print/ui/MyEditChild3.h"
#include "print/ui/PrintCommands.h"
#include "project/ui/MyEditChild.h"
#include "support/AppFixture.h"
#include "support/Dialogs.h"
#include "tests/unit/ladder/ProgramBuilder.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProcess>
#include <QScrollBar>
#include <QtTest>

#include <algorithm>

using namespace fv::app;
using guisupport::PressButton;
using guisupport::WhenModal;

namespace {

bool PageHas(const fv::print::Page& page, const std::string& text) {
  // Matches only Text ops whose text is exactly equal; a string that is just part of a text op
  // does not count.
  return std::any_of(page.ops.begin(), page.ops.end(), [&](const fv::print::DrawOp& op) {
    return op.kind == fv::print::DrawOp::Kind::Text && op.text == text;
  });
}

QString Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  // Waits up to 30 seconds and returns only standard output; if the program cannot run, the result
  // is empty.
  p.waitForFinished(30000);
  return QString::fromLocal8Bit(p.readAllStandardOutput());
}

int PdfPages(const QString& pdf) {
  const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
  // Returns -1 when pdfinfo's output has no Pages line, for instance when the file could not be
  // read.
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace

// init takes the print commands from the frame; preview() is null whenever no preview is open.
class PrintPreviewTest : public QObject, guisupport::AppFixture {
  Q_OBJECT
  PrintCommands* print_ = nullptr;

  fv::LadderProgram& ladder() { return project().Ladder; }
  MyEditChild3* preview() const { return print_->Preview(); }

  // A ladder file with lines 1..used in use, opened through File > Open.
  bool OpenLadder(int used) {
    project().LadderPage = true;
    for (int line = 0; line < used; ++line) fv::test::Rung(ladder(), line, "I1", "  ", "  ", "Q1");
    // Junctions are rebuilt after the rungs are added and before the file is opened.
    ladder().RebuildJunctions();
    return OpenAsFile(QStringLiteral("print.plc")) != nullptr;
  }
  void Key(int vk) {
    client_->HandleKeyDown(vk);
    client_->HandleKeyUp(vk);
  }

 private Q_SLOTS:
  void initTestCase() { guisupport::BindTexts(); }
  void init() {
    StartApp();
    print_ = PrintCommands::Of(frame_);
    QVERIFY2(print_, "the application makes the print commands");
  }
  void cleanup() { app_.reset(); }

  void previewPagesStopAtTheEnds() {
    QVERIFY(OpenLadder(20));
    QVERIFY(client_->Execute(CmPrintPreview));
    QVERIFY(run().PreviewMode);
    QVERIFY(preview());
    QCOMPARE(preview()->parentWidget()->windowTitle(), QStringLiteral("Print Preview"));
    // Without a title a page holds 16 lines, so 20 lines make 2 pages, labelled 1/2 and 2/2.
    QCOMPARE(preview()->PageCount(), 2);  // 16 + 4 lines
    QCOMPARE(print_->Range(), (fv::print::PrintRange{1, 20}));
    QVERIFY(PageHas(preview()->CurrentPageLayout(), "1/2"));
    Key(VkNext);
    QCOMPARE(preview()->CurrentPage(), 1);
    // The scroll bar holds the page index.
    QCOMPARE(preview()->ScrollBar()->value(), 1);
    const fv::print::Page second = preview()->CurrentPageLayout();
    // Line numbers print as three digits, so page 2 runs from 017 to 020.
    QVERIFY(PageHas(second, "017") && PageHas(second, "020") && PageHas(second, "2/2"));
    Key(VkDown);  // past the end: nothing changes
    QCOMPARE(preview()->CurrentPage(), 1);
    Key(VkUp);
    QCOMPARE(preview()->CurrentPage(), 0);
    Key(VkPrior);
    QCOMPARE(preview()->CurrentPage(), 0);
    preview()->ScrollBar()->setValue(1);  // the scroll bar pages too
    QCOMPARE(preview()->CurrentPage(), 1);
    guisupport::SaveShot(preview()->window(), QStringLiteral("print_preview_page2"));

    QVERIFY(client_->SendPreviewNotification(PreviewClose));
    QVERIFY(!run().PreviewMode);
    // Closing clears both the preview mode and the busy flag; the preview window itself goes away
    // later, so its removal is waited for.
    QVERIFY(!run().UiBusy);
    QTRY_VERIFY(!preview());
    QVERIFY(!client_->SendPreviewNotification(PreviewRecalc));  // nobody listens any more
  }

  void printDialogPreviewWithTitleAndBlocks() {
    QVERIFY(OpenLadder(20));
    QString proposed;
    WhenModal([&](QDialog* d) {
      // The range fields start from the first used line to the last one, giving "1..20" for 20
      // lines.
      proposed = platform::Control<QLineEdit>(d, 108)->text() + ".." + platform::Control<QLineEdit>(d, 109)->text();
      QVERIFY(platform::Control<QCheckBox>(d, 102)->isVisibleTo(d));
      // For a ladder project control 102 is shown and control 106 is not.
      QVERIFY(!platform::Control<QCheckBox>(d, 106)->isVisibleTo(d));
      platform::Control<QCheckBox>(d, 101)->click();
      platform::Control<QCheckBox>(d, 104)->click();
      guisupport::SaveShot(d, QStringLiteral("print_dialog"));
      // Button 110 opens the preview and not the printer.
      PressButton(d, 110);
    });
    QVERIFY(client_->Execute(CmPrint));
    QCOMPARE(proposed, QStringLiteral("1..20"));
    QVERIFY(print_->Options().Title && print_->Options().FunctionBlocks && !print_->Options().Symbol);
    QVERIFY(preview());
    QCOMPARE(preview()->PageCount(), 3);  // 12 + 8 lines, then the blocks
    QVERIFY(PageHas(preview()->CurrentPageLayout(), "012"));
    // With the title a page holds 12 lines, so the first page ends at 012.
    QVERIFY(!PageHas(preview()->CurrentPageLayout(), "013"));
    preview()->ScrollBar()->setValue(2);
    QVERIFY(PageHas(preview()->CurrentPageLayout(), "FUN.BLOCK"));
    guisupport::SaveShot(preview()->window(), QStringLiteral("print_preview_blocks"));
  }

  void printTitleRefreshesThePreviewAtPageOne() {
    QVERIFY(OpenLadder(40));
    print_->Options().Title = true;
    QVERIFY(client_->Execute(CmPrintPreview));
    QCOMPARE(preview()->PageCount(), 4);
    Key(VkNext);
    Key(VkNext);
    QCOMPARE(preview()->CurrentPage(), 2);
    project().ProjectModified = false;
    WhenModal([](QDialog* d) {
      QCOMPARE(d->windowTitle(), QStringLiteral("Print Title Set"));
      // The title is cut to 26 characters, so only "Conveyor belt line number " is kept.
      QTest::keyClicks(platform::Control<QLineEdit>(d, 113), QStringLiteral("Conveyor belt line number 7 north"));
      // Sixty characters go in and fifty are stored.
      QTest::keyClicks(platform::Control<QLineEdit>(d, 112), QString(60, QLatin1Char('r')));
      guisupport::SaveShot(d, QStringLiteral("print_title_dialog"));
      PressButton(d, 1);
    });
    QVERIFY(client_->Execute(CmPrintTitle));
    QCOMPARE(project().PrintTitles[0], std::string("Conveyor belt line number "));  // 26 characters
    QCOMPARE(project().PrintTitles[5], std::string(50, 'r'));
    QVERIFY(project().ProjectModified);
    // Setting the title sends the preview back to page 0, where the new title is drawn.
    QCOMPARE(preview()->CurrentPage(), 0);
    QVERIFY(PageHas(preview()->CurrentPageLayout(), "Conveyor belt line number "));

    // Cancel changes nothing.
    project().ProjectModified = false;
    WhenModal([](QDialog* d) {
      platform::Control<QLineEdit>(d, 113)->setText(QStringLiteral("other"));
      PressButton(d, 2);
    });
    QVERIFY(client_->Execute(CmPrintTitle));
    QCOMPARE(project().PrintTitles[0], std::string("Conveyor belt line number "));
    QVERIFY(!project().ProjectModified);
  }

  void printRunWritesTheChosenRange() {
    QVERIFY(OpenLadder(7));
    const QString pdf = Path(QStringLiteral("run.pdf"));
    WhenModal([](QDialog* d) {
      platform::Control<QLineEdit>(d, 108)->setText(QStringLiteral("5"));
      // The range is typed backwards, from 5 to 3, and stored in order as {3, 5}.
      platform::Control<QLineEdit>(d, 109)->setText(QStringLiteral("3"));
      PressButton(d, 1);
    });
    // The print-to-file choice in the print dialog takes this queued path.
    platform::testing::QueueFileName(pdf);  // the print dialog's print-to-file choice
    QVERIFY(client_->Execute(CmPrint));
    QCOMPARE(print_->Range(), (fv::print::PrintRange{3, 5}));
    QCOMPARE(PdfPages(pdf), 1);
    const QString text = Run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY2(text.contains("003") && text.contains("005") && !text.contains("006") && !text.contains("002"),
             qPrintable(text));
    // The print run must clear both the busy flag and the Ctrl state.
    QVERIFY(!run().UiBusy && !run().CtrlDown);

    // The menu's preview starts again from the first line and shows every used line.
    QVERIFY(client_->Execute(CmPrintPreview));
    // The range set for the print run is not kept: the preview sets it back to the first and the
    // last used line.
    QCOMPARE(print_->Range(), (fv::print::PrintRange{1, 7}));

    // A cancelled print dialog prints nothing and keeps the settings.
    QFile::remove(pdf);
    WhenModal([](QDialog* d) {
      platform::Control<QCheckBox>(d, 103)->click();
      PressButton(d, 2);
    });
    QVERIFY(client_->Execute(CmPrint));
    QVERIFY(!print_->Options().CommentLines);
    QVERIFY(!QFile::exists(pdf));
  }

  void emptyRangePrintsOnlyTheBlockPage() {
    QVERIFY(OpenLadder(7));
    const QString pdf = Path(QStringLiteral("empty.pdf"));
    for (bool blocks : {false, true}) {
      // blocks is copied, because the handler runs during Execute.
      WhenModal([blocks](QDialog* d) {
        // Empty range fields give the range {1, 0}, which ends before it starts, so no ladder
        // lines are printed.
        platform::Control<QLineEdit>(d, 108)->clear();
        platform::Control<QLineEdit>(d, 109)->clear();
        if (blocks) platform::Control<QCheckBox>(d, 104)->click();
        PressButton(d, 1);
      });
      platform::testing::QueueFileName(pdf);
      QVERIFY(client_->Execute(CmPrint));
      QCOMPARE(print_->Range(), (fv::print::PrintRange{1, 0}));
      if (!blocks) {
        // With no lines and no block page nothing is printed, so no file is written.
        QVERIFY(!QFile::exists(pdf));
      } else {
        QCOMPARE(PdfPages(pdf), 1);
        QVERIFY(Run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).contains("FUN.BLOCK"));
      }
    }
  }

  void exportPdfWritesThePreviewsPages() {
    QVERIFY(OpenLadder(40));
    print_->Options().FunctionBlocks = true;
    QVERIFY(client_->Execute(CmPrintPreview));
    const int pages = preview()->PageCount();
    QCOMPARE(pages, 4);
    const QString pdf = Path(QStringLiteral("export.pdf"));
    platform::testing::QueueFileName(pdf);
    QAction* action = print_->ExportPdfAction();
    QVERIFY(action);
    // The action is enabled by hand before it is triggered, so the test does not depend on the
    // state the menu gave it.
    action->setEnabled(true);
    action->trigger();
    // The PDF has as many pages as the preview: 40 lines plus the block page give 4.
    QCOMPARE(PdfPages(pdf), pages);
    QVERIFY(Run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).contains("FUN.BLOCK"));
  }

  void parameterProjectPrintsItsTable() {
    project().LadderPage = false;
    QVERIFY(OpenAsFile(QStringLiteral("drive.qpr")));
    QVERIFY(!project().LadderPage);
    WhenModal([](QDialog* d) {
      // For a parameter project the range fields and the ladder switches are hidden, and control
      // 106 does not exist.
      for (int id : {102, 103, 104, 108, 109}) QVERIFY(!platform::Control<QWidget>(d, id)->isVisibleTo(d));
      QVERIFY(!platform::Control<QWidget>(d, 106));
      platform::Control<QCheckBox>(d, 101)->click();
      PressButton(d, 110);
    });
    QVERIFY(client_->Execute(CmPrint));
    QVERIFY(preview());
    // 156 rows at 24 a page make 6.5 pages, which rounds up to 7.
    QCOMPARE(preview()->PageCount(), 7);  // 156 rows, 24 a page with the title block
    QVERIFY(PageHas(preview()->CurrentPageLayout(), "Description"));
    guisupport::SaveShot(preview()->window(), QStringLiteral("print_preview_parameters"));
  }

  void simulatorToolWindowsHideAndComeBack() {
    QVERIFY(OpenLadder(3));
    QVERIFY(client_->Execute(CmLadderSimulator));
    QVERIFY(run().SimulationActive);
    QVERIFY(run().InputToolOpen && run().StatusToolOpen && run().AnalogToolOpen && run().EncoderToolOpen);
    QVERIFY(client_->Execute(CmPrintPreview));
    // Opening the preview hides all four of the simulator's tool windows, and closing it brings
    // all four back.
    QVERIFY(!run().InputToolOpen && !run().StatusToolOpen && !run().AnalogToolOpen && !run().EncoderToolOpen);
    QVERIFY(client_->SendPreviewNotification(PreviewClose));
    QVERIFY(run().InputToolOpen && run().StatusToolOpen && run().AnalogToolOpen && run().EncoderToolOpen);
    QVERIFY(client_->Execute(CmLadderSimulator));  // stop
  }

  void smallScreenPutsTheLadderToolbarAwayWhilePreviewing() {
    QVERIFY(OpenLadder(3));
    QVERIFY(frame_->LadderToolbarVisible());
    // At a screen height of 1080 the ladder toolbar stays shown; at 600 it is hidden while the
    // preview is open and comes back when it closes.
    run().ScreenHeight = 1080;
    QVERIFY(client_->Execute(CmPrintPreview));
    QVERIFY(frame_->LadderToolbarVisible());
    QVERIFY(client_->SendPreviewNotification(PreviewClose));
    run().ScreenHeight = 600;
    QVERIFY(client_->Execute(CmPrintPreview));
    QVERIFY(!frame_->LadderToolbarVisible());
    QVERIFY(client_->SendPreviewNotification(PreviewClose));
    QVERIFY(frame_->LadderToolbarVisible());
  }

  void activatingTheDocumentClosesThePreview() {
    QVERIFY(OpenLadder(3));
    QVERIFY(client_->Execute(CmPrintPreview));
    QVERIFY(run().PreviewMode);
    // Activating the document's window ends the preview mode at once; the preview window goes away
    // afterwards.
    client_->setActiveSubWindow(client_->DocumentWindow());
    QVERIFY(!run().PreviewMode);
    QTRY_VERIFY(!preview());
  }
};

QTEST_MAIN(PrintPreviewTest)
#include "print_preview.moc"
