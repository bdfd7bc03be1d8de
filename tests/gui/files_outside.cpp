// Opening from outside the program: `fvstudio FILE` as a file manager runs it, and the options
// that answer without a window (--help, --version, an unknown option).
#include "app/platform/Messages.h"
#include "app/ui/MyApp.h"
#include "project/ProjectFile.h"
#include "project/ui/FileCommands.h"
#include "project/ui/MyEditChild.h"
#include "support/AppFixture.h"
#include "support/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

using namespace guisupport;

// Each test slot gets a new start folder and a running app from init, and cleanup drops both. The
// two command-line slots instead launch the built program as a separate process, so they do not
// touch the app built here.
class FilesOutsideTest : public QObject, guisupport::AppFixture {
  Q_OBJECT

  // The built program, run without any display.
  struct Run {
    // code stays -1 when the process does not finish within the wait or does not exit normally. A
    // test expecting 0 or a positive code then fails.
    int code = -1;
    QString out, err;
  };
  // Looks for fvstudio in the test binary's own directory, starts it without display settings, and
  // waits up to 30 seconds for it to end.
  static Run Program(const QStringList& args) {
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath("fvstudio");
    // Only a warning: the start then fails, waitForFinished returns false, and the caller gets
    // code -1 with empty output.
    if (!QFile::exists(program)) qWarning("fvstudio is not built beside the tests");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With no display variables and no platform choice, any attempt to open a window would fail.
    // The options tested here must therefore answer before any window exists.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    p.setProcessEnvironment(env);
    p.start(program, args);
    Run r;
    // Output is read only after the process has ended. On timeout or crash the returned Run has
    // code -1 and empty strings.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit) return r;
    r.code = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
  }

 private Q_SLOTS:
  void initTestCase() { guisupport::BindTexts(); }
  void init() {
    NewStartFolder();
    StartApp();
  }
  void cleanup() {
    app_.reset();
    start_.reset();
  }

  void fileNamedAtStartOpensAsOpenDoes() {
    // The non-ASCII characters in the folder and file names check that the path survives
    // QFile::encodeName into a std::string and back through OpenStartFile.
    const QString folder = Path(QStringLiteral("j\u00fcrgen"));
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/Pr\u00fcfstand.plc");
    {
      fv::ProjectData p;
      p.LadderPage = true;
      p.Ladder.Line(0)[0] = 'I';
      p.Ladder.Line(0)[1] = '3';
      QVERIFY(fv::WriteProject(QFile::encodeName(file).toStdString(), p).Ok);
    }
    app_->OpenStartFile(file);
    // An empty ShownLog means opening showed no message box.
    QVERIFY(platform::testing::ShownLog().empty());
    QVERIFY(run().DocumentWindowCreated);
    QVERIFY(project().LadderPage);
    QVERIFY(files()->Document()->ShowsLadderPage());
    QCOMPARE(project().Ladder.Line(0)[1], uint8_t('3'));
    // The status bar shows only the file name, without its folder.
    QCOMPARE(frame_->StatusText(MyFrame::StatusFileName), QStringLiteral("Pr\u00fcfstand.plc"));
    QVERIFY(!project().ProjectModified);
    // Saved again in place, without a chooser.
    platform::testing::QueueAnswer(platform::ButtonOk);
    QVERIFY(files()->SaveCommand());
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("Pr\u00fcfstand.plc")});
  }

  void fileThatCannotBeLoadedLeavesAnEmptyFrame_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");  // empty: the file does not exist
    QTest::addColumn<int>("message");
    // One row has no file at all and one has a file with foreign content. Each row expects its own
    // message id, while the caption checked below is the same for both.
    QTest::newRow("missing") << "missing.qpr" << QByteArray() << 1010;
    QTest::newRow("foreign") << "notes.qpr" << QByteArray("shopping list\n") << 1015;
  }
  void fileThatCannotBeLoadedLeavesAnEmptyFrame() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(int, message);
    // Empty content writes nothing, so the "missing" row opens a path that does not exist.
    if (!content.isEmpty()) {
      QFile f(Path(name));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(content);
    }
    // Queued before the open so the error box returns at once instead of waiting for a click.
    platform::testing::QueueAnswer(platform::AnswerOk);
    app_->OpenStartFile(Path(name));
    QVERIFY(Logged(message));
    QCOMPARE(platform::testing::ShownLog().back().captionId, 1011);
    QVERIFY(!run().DocumentWindowCreated);
    QVERIFY(!files()->Document());
    QVERIFY(frame_->isVisible());
  }

  // Help goes to stdout with exit code 0 and nothing on stderr. Version prints exactly one line.
  void helpAndVersionAnswerWithoutADisplay() {
    const Run help = Program({"--help"});
    QCOMPARE(help.code, 0);
    QVERIFY2(help.out.startsWith("Usage: fvstudio [FILE]\n"), qPrintable(help.out));
    QVERIFY(help.err.isEmpty());
    const Run version = Program({"--version"});
    QCOMPARE(version.code, 0);
    QCOMPARE(version.out, QStringLiteral("fvstudio 1.9.080605\n"));
  }

  void unknownOptionIsOneLineOnStderr() {
    // The unknown option must give a non-zero code, an empty stdout and exactly one
    // newline-terminated line on stderr that quotes the option.
    const Run r = Program({"--frobnicate", "x.plc"});
    QVERIFY(r.code > 0);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.endsWith('\n') && r.err.count('\n') == 1, qPrintable(r.err));
    QVERIFY2(r.err.contains("'--frobnicate'"), qPrintable(r.err));
  }
};

QTEST_MAIN(FilesOutsideTest)
#include "files_outside.moc"
