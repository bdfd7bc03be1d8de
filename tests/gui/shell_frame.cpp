// The main frame as it starts: caption, menus, toolbars, status fields, recent-file items and
// the recent-file lists created when missing. Saves a screenshot of the frame.
#include "app/CommandIds.h"
#include "app/platform/Texts.h"
#include "app/ui/MyApp.h"
#include "app/ui/MyEditClient.h"

#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace fv::app;

class ShellFrameTest : public QObject {
  Q_OBJECT
 private:
  // Opens for writing, which replaces any file already at the path, and writes the whole content;
  // a failed open is recorded as a test failure through QVERIFY.
  static void WriteFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
  }
  // A file that cannot be opened yields the marker text "<missing>" rather than an empty array, so
  // a comparison against expected content shows that the file was absent.
  static QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }

 private Q_SLOTS:
  // Binds the texts once before any slot runs, because the captions, menus and status fields
  // checked below are all looked up by number; a failure reports the binder's own error string.
  void initTestCase() {
    std::string error;
    QVERIFY2(platform::BindTexts(&error), error.c_str());
  }

  void everyTextTheShellAsksForExists() {
    // A failing row names the missing text's number in the message.
    for (int id : {1001, 1002, 1003, 1025, 1032, 1039, 1045, 1048, 3001, 3002, 3003, 3004, 3005,
                   3006, 3010})
      QVERIFY2(platform::HasText(id), qPrintable(QString::number(id)));
    QVERIFY(!platform::Menu(1000).empty());
    // This is the same text that the ladder toolbar later shows as its title.
    QCOMPARE(QString::fromLatin1(platform::TextBytes(1032, 20).c_str()),
             QStringLiteral("Ladder Tools"));
  }

  void frameShowsCaptionMenusToolbarsAndStatus() {
    QTemporaryDir start;
    // Each list has one entry per line: line n of lastfile.cpu is a name and line n of
    // lastfile.dir is its folder. Two filled lines followed by two empty ones give four lines, the
    // same shape as the lists written when they are missing.
    WriteFile(start.filePath("lastfile.cpu"), "line1.plc\npump.qpr\n\n\n");
    WriteFile(start.filePath("lastfile.dir"), "/home/eng/ladders\n/home/eng/params\n\n\n");
    MyApp app(MyFrame::Options{0, start.path()});
    MyFrame* frame = app.Start();
    // Waits until the window is exposed, so that toolbar areas and icon sizes are read from a
    // laid-out frame.
    QVERIFY(QTest::qWaitForWindowExposed(frame));

    // The trailing space belongs to the caption and is compared exactly.
    QCOMPARE(frame->windowTitle(), QStringLiteral("ZUTH Ferrovane 1.9.080605 "));
    QStringList menus;
    // Menu titles keep their "&" mnemonic markers and are compared in bar order.
    for (QAction* a : frame->menuBar()->actions()) menus << a->text();
    QCOMPARE(menus, (QStringList{"&File", "&Operation", "&Edit", "&View", "&Help"}));

    // Main toolbar: 15 buttons with glyphs, at the top; ladder toolbar: 14, at the bottom.
    int mainButtons = 0;
    for (QAction* a : frame->MainToolbar()->actions()) {
      // Actions whose data converts to 0 carry no command number and are not counted. Every other
      // action must have an icon, and a failure names its number.
      if (a->data().toInt() == 0) continue;
      ++mainButtons;
      QVERIFY2(!a->icon().isNull(), qPrintable(QString::number(a->data().toInt())));
    }
    QCOMPARE(mainButtons, 15);
    QCOMPARE(frame->toolBarArea(frame->MainToolbar()), Qt::TopToolBarArea);
    QCOMPARE(frame->LadderToolbar()->windowTitle(), QStringLiteral("Ladder Tools"));
    QCOMPARE(frame->toolBarArea(frame->LadderToolbar()), Qt::BottomToolBarArea);
    const auto toolButtons = frame->LadderToolbar()->findChildren<QToolButton*>();
    int tools = 0;
    for (QToolButton* b : toolButtons) {
      // Only buttons whose default action is a tool command are counted, so other child buttons of
      // the toolbar are left out.
      if (!b->defaultAction() || !IsToolCommand(b->defaultAction()->data().toInt())) continue;
      ++tools;
      const int id = b->defaultAction()->data().toInt();
      const bool wide = id >= 503 && id <= 509;  // contact-and-coil glyphs: letter, contact, coil
      QCOMPARE(b->iconSize().height(), 20);
      // Ids 503..509 must be exactly 52 px wide. Every other tool may be at most 34 px wide.
      QVERIFY2(wide ? b->iconSize().width() == 52 : b->iconSize().width() <= 34, qPrintable(QString::number(id)));
    }
    QCOMPARE(tools, 14);
    QVERIFY(frame->LadderToolbarVisible());

    // With no document open, every status field shows its placeholder text.
    QCOMPARE(frame->StatusText(MyFrame::StatusFileName), QStringLiteral("None.xxx"));
    QCOMPARE(frame->StatusText(MyFrame::StatusVersion), QStringLiteral("Ver: x.xx"));
    QCOMPARE(frame->StatusText(MyFrame::StatusLadder), QStringLiteral("Ladder status: Stop"));
    QCOMPARE(frame->StatusText(MyFrame::StatusLink), QStringLiteral("No station linked"));
    QCOMPARE(frame->StatusText(MyFrame::StatusModel), QStringLiteral("Model: xxxxxxxxxxxx"));
    QCOMPARE(frame->StatusText(MyFrame::StatusEditMode), QStringLiteral("Offline Edit"));

    // Two recent names: items 890 and 891 and one separator, all before Exit.
    const QList<QAction*> file = frame->Popup(MyFrame::FilePopup)->actions();
    const int exitAt = file.indexOf(frame->CommandAction(CmExit));
    QVERIFY(exitAt >= 3);
    QCOMPARE(file[exitAt - 3]->data().toInt(), 890);
    QCOMPARE(file[exitAt - 3]->text(), QStringLiteral("&1. /home/eng/ladders/line1.plc"));
    QCOMPARE(file[exitAt - 2]->data().toInt(), 891);
    QCOMPARE(file[exitAt - 2]->text(), QStringLiteral("&2. /home/eng/params/pump.qpr"));
    QVERIFY(file[exitAt - 1]->isSeparator());
    QCOMPARE(file[exitAt - 1]->data().toInt(), 894);
    // Only the two filled lines make items, so the numbering stops at 891 and no action exists for
    // 892.
    QCOMPARE(frame->LastRecentId(), 891);
    QVERIFY(!frame->CommandAction(892));

    // Before any document only the commands that are always available and built are enabled.
    QVERIFY(frame->CommandAction(CmExit)->isEnabled());
    QVERIFY(!frame->ToolbarAction(CmSave)->isEnabled());
    QVERIFY(!frame->ToolbarAction(ToolCommand(1))->isEnabled());

    const QByteArray dir = qgetenv("FV_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
      QDir().mkpath(QString::fromLocal8Bit(dir));
      QVERIFY(frame->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath("frame.png")));
    }
  }

  // With no lists in the start folder, both are created as four empty lines. LastRecentId then
  // falls back to the Exit command, and no recent-file separator is made.
  void missingNameListCreatesBothFilesEmpty() {
    QTemporaryDir start;
    MyApp app(MyFrame::Options{0, start.path()});
    MyFrame* frame = app.Start();
    QCOMPARE(ReadFile(start.filePath("lastfile.cpu")), QByteArray("\n\n\n\n"));
    QCOMPARE(ReadFile(start.filePath("lastfile.dir")), QByteArray("\n\n\n\n"));
    QCOMPARE(frame->LastRecentId(), static_cast<int>(CmExit));
    QVERIFY(!frame->CommandAction(CmRecentSeparator));
  }

  // A copy of the program in a folder without the resource library, and none on the library
  // path: it ends at once with the reason on stderr and a failure status.
  void programEndsWhenTheResourceLibraryIsMissing() {
    // The program is expected to be built next to the test executable. It is copied into an empty
    // folder so that no resource library sits beside the copy.
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath("fvstudio");
    QVERIFY2(QFile::exists(program), "fvstudio is not built beside the tests");
    QTemporaryDir dir;
    const QString copy = dir.filePath("fvstudio");
    QVERIFY(QFile::copy(program, copy));
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing the library path leaves the loader only its default places to search for the
    // resource library.
    env.remove("LD_LIBRARY_PATH");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("FV_SKIP_LOGO", "1");
    run.setProcessEnvironment(env);
    // Running in the temporary folder means that any recent-file list the program wrote would
    // appear there, which the last check looks for.
    run.setWorkingDirectory(dir.path());
    run.start(copy, {});
    QVERIFY(run.waitForFinished(30000));
    // A normal exit with a nonzero code means the program ended by itself with a failure, rather
    // than crashing or hanging past the 30 s wait.
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QVERIFY(run.exitCode() != 0);
    const QString err = QString::fromLocal8Bit(run.readAllStandardError());
    QVERIFY2(err.contains("cannot load the resource library libfvtexts.so"), qPrintable(err));
    // No window came up, so nothing of the start-up ran: the recent-file lists were not made.
    QVERIFY(!QFile::exists(dir.filePath("lastfile.cpu")));
  }

  void frameCoversTheScreenWithoutMaximize() {
    QTemporaryDir start;
    MyApp app(MyFrame::Options{0, start.path()});
    MyFrame* frame = app.Start();
    // Equal minimum and maximum sizes fix the frame's size, so it cannot be resized.
    QCOMPARE(frame->minimumSize(), frame->maximumSize());
    // The screen's area with the decorations inside it (none offscreen).
    QCOMPARE(frame->frameGeometry().size(), frame->screen()->availableGeometry().size());
    QVERIFY(!(frame->windowFlags() & Qt::WindowMaximizeButtonHint));
  }
};

QTEST_MAIN(ShellFrameTest)
#include "shell_frame.moc"
