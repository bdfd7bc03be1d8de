// Two parameter files that differ in 1-00, 5-03 and 12-02 only, compared with fvcli into
// x.cmp and printed four ways: fvcli print, then in the program Print Preview, Export PDF and
// Print (to a PDF file). Every output lists those three rows and no other.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include "app/platform/Texts.h"
#include "print/ui/MyEditChild3.h"
#include "print/ui/PrintCommands.h"
#include "support/AppFixture.h"
#include "support/Journey.h"

using journey::ModalWindow;

namespace {

// The codes in the order every printout must list them; each output is compared with this list as
// a whole, so a missing row, an extra one or a different order fails.
const QStringList kDiffering{QStringLiteral("1-00"), QStringLiteral("5-03"), QStringLiteral("12-02")};

// Waits up to 60 seconds for the program; the exit code becomes -1 if the process did not exit
// normally, and only standard output is returned, decoded as local 8-bit text.
QString RunTool(const QString& program, const QStringList& args, int* exitCode = nullptr) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(60000);
  if (exitCode) *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The parameter codes a printed page or PDF text shows, in order.
QStringList CodesIn(const QString& text) {
  // Matches a code from 0 to 15, a hyphen and two digits, with no digit, dot or hyphen just before
  // it and no digit after it. So "12-02" matches, "112-02" and "3.5-03" give nothing, and "16-00"
  // gives nothing because "6-00" follows a digit.
  static const QRegularExpression code(QStringLiteral("(?<![0-9.-])(1[0-5]|[0-9])-[0-9][0-9](?![0-9])"));
  QStringList out;
  for (auto it = code.globalMatch(text); it.hasNext();) out << it.next().captured(0);
  return out;
}

// With "-" as the output name, pdftotext writes the text to standard output, which RunTool
// returns.
QString PdfText(const QString& pdf) { return RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}); }

}  // namespace

class ComparisonPrintsDifferingRows : public QObject, guisupport::AppFixture {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { guisupport::BindTexts(); }
  void cleanup() { app_.reset(); }

  void everyPrintoutListsTheRowsThatDiffer() {
    StartApp();
    const QString a = journey::CopyExample("conveyor.qpr", start_->path());
    const QString b = Path("changed.qpr");
    {
      // The settings are checked first so that the three new values (3 to 1, 3 to 5, 10 to 25)
      // really differ from the originals.
      journey::ProjectOnDisk p = journey::ReadProjectFile(a);
      QVERIFY(p.ok);
      QCOMPARE(p.Setting(1, 0), 3);
      QCOMPARE(p.Setting(5, 3), 3);
      QCOMPARE(p.Setting(12, 2), 10);
      p.data->ParameterTable[1][0].Setting = 1;
      p.data->ParameterTable[5][3].Setting = 5;
      p.data->ParameterTable[12][2].Setting = 25;
      QVERIFY(fv::WriteProject(b.toStdString(), *p.data).Ok);
    }
    const QString fvcli = QStringLiteral(FV_BIN_DIR "/fvcli");
    const QString cmp = Path("x.cmp");
    int rc = -1;
    RunTool(fvcli, {QStringLiteral("compare"), a, b, QStringLiteral("-o"), cmp}, &rc);
    QCOMPARE(rc, 0);
    // The file written by compare must read back as a comparison, not as a plain project.
    QCOMPARE(journey::KindName(journey::ReadProjectFile(cmp).kind), "comparison");
    // Kept so the final check can show that printing left the comparison file byte for byte
    // unchanged.
    const QByteArray cmpBytes = journey::FileBytes(cmp);

    // fvcli print
    RunTool(fvcli, {QStringLiteral("print"), cmp, QStringLiteral("-o"), Path("cli.pdf")}, &rc);
    QCOMPARE(rc, 0);
    QCOMPARE(CodesIn(PdfText(Path("cli.pdf"))), kDiffering);

    app_->OpenStartFile(cmp);
    frame_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame_));
    PrintCommands* print = PrintCommands::Of(frame_);
    QVERIFY(print);
    // Collects the text draw ops of the preview's current page and joins them with newlines, so
    // codes from neighbouring ops cannot run together into a false match or hide one.
    auto pageCodes = [print] {
      QStringList texts;
      for (const fv::print::DrawOp& op : print->Preview()->CurrentPageLayout().ops)
        if (op.kind == fv::print::DrawOp::Kind::Text) texts << QString::fromLatin1(op.text.c_str());
      return CodesIn(texts.join(QLatin1Char('\n')));
    };

    // The chained steps are carried out by Walk below; a false result fails the test with
    // Failure's text.
    journey::User user;
    // File > Print Preview.
    user.Keys("Alt+F V")
        .WaitUntil(QStringLiteral("the preview"), [&] { return print->Preview() && print->Preview()->isVisible(); })
        .Check([&] {
          QCOMPARE(print->Preview()->PageCount(), 1);
          QCOMPARE(pageCodes(), kDiffering);
        })
        // File > Export PDF, to gui.pdf.
        .Keys("Alt+F D")
        .WaitForModal(QStringLiteral("Export PDF"))
        .Keys("Ctrl+A")
        .Type(Path("gui.pdf"))
        .Keys("Return")
        .WaitNoModal()
        .WaitUntil(QStringLiteral("gui.pdf"), [&] { return QFile::exists(Path("gui.pdf")); })
        .Check([&] { QCOMPARE(CodesIn(PdfText(Path("gui.pdf"))), kDiffering); })
        // File > Print, OK, the printer "Print to File (PDF)" into printed.pdf.
        .Keys("Ctrl+P")
        .WaitForModal(QStringLiteral("Print Set and Page Preview"))
        .Keys("Return")
        .WaitUntil(QStringLiteral("the printer dialog"), [] { return qobject_cast<QPrintDialog*>(ModalWindow()); })
        .Click([]() -> QWidget* {
          // Picks the visible field that already holds a name ending in ".pdf", the print dialog's
          // output file field; with none found the lambda returns nullptr.
          for (auto* e : ModalWindow()->findChildren<QLineEdit*>())
            if (e->isVisible() && e->text().endsWith(QStringLiteral(".pdf"))) return e;
          return nullptr;
        })
        .Keys("Ctrl+A")
        .Type(Path("printed.pdf"))
        .Keys("Return")
        .WaitNoModal(30000)
        .WaitUntil(QStringLiteral("printed.pdf"), [&] { return QFile::exists(Path("printed.pdf")); })
        .Check([&] {
          // The PDF made through the print dialog must list the same three rows as the other
          // outputs.
          QCOMPARE(CodesIn(PdfText(Path("printed.pdf"))), kDiffering);
          // Printing changes no file of the project.
          QCOMPARE(journey::FileBytes(cmp), cmpBytes);
        });
    QVERIFY2(user.Walk(), qPrintable(user.Failure()));
  }
};

// QTEST_MAIN creates the application object and runs the private slots in their declared order.
QTEST_MAIN(ComparisonPrintsDifferingRows)
#include "comparison_prints_differing_rows.moc"
