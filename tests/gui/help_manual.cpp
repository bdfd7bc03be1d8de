// Help > Content (F1): the help file of the start directory first, then the HTML manual beside
// the program, each handed to xdg-open (a stand-in here), the manual's address when it shows
// neither, the message only when neither is there; the built manual is complete; and the
// example projects open and run in the program, which is where the manual's pictures come from.
#include "app/CommandIds.h"
#include "app/platform/Messages.h"
#include "app/ui/MyEditClient.h"
#include "app/ui/MyFrame.h"
#include "project/ui/FileCommands.h"
#include "project/ui/HelpFile.h"
#include "project/ui/MyEditChild.h"
#include "simulator/ui/INVStatusList.h"
#include "simulator/ui/SimAnaInDialog.h"
#include "simulator/ui/SimEncInDialog.h"
#include "simulator/ui/SimInDialog.h"
#include "simulator/ui/SimulatorController.h"
#include "support/AppFixture.h"
#include "support/Dialogs.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <memory>

using namespace fv::app;
using fv::ElementKind;
using guisupport::Logged;
using guisupport::SaveShot;

class HelpManualTest : public QObject, guisupport::AppFixture {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> programFolder_;
  QTemporaryDir viewerFolder_;
  QByteArray path_ = qgetenv("PATH");

  // An xdg-open first on PATH that notes what it was asked to show and ends with `exitCode`
  // (0: shown; 3: nothing on this desktop shows that kind of file).
  void StandInViewer(int exitCode) {
    const QString script = viewerFolder_.filePath(QStringLiteral("xdg-open"));
    QFile f(script);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '%1'\nexit %2\n")
                .arg(viewerFolder_.filePath(QStringLiteral("shown")))
                .arg(exitCode)
                .toLocal8Bit());
    f.close();
    f.setPermissions(f.permissions() | QFile::ExeOwner);
    QFile::remove(viewerFolder_.filePath(QStringLiteral("shown")));
    qputenv("PATH", QFile::encodeName(viewerFolder_.path()) + ':' + path_);
  }
  // The files the viewer was asked to show, in order.
  QStringList Shown() const {
    QFile f(viewerFolder_.filePath(QStringLiteral("shown")));
    QStringList out;
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& line : f.readAll().split('\n'))
      if (!line.isEmpty()) out << QUrl::fromEncoded(line).toLocalFile();
    return out;
  }

  static void Touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("help");
  }
  QString ManualIn(const QString& folder) const { return folder + QStringLiteral("/manual/index.html"); }

  static QString Example(const char* name) {
    return QStringLiteral(FV_SOURCE_DIR "/examples/") + QLatin1String(name);
  }
  MyEditChild* OpenExample(const char* name) {
    const QString path = Example(name);
    if (path.isEmpty()) return nullptr;
    platform::testing::QueueFileName(path);
    if (!client_->RunDirect(CmOpen)) return nullptr;
    return files()->Document();
  }
  QDialog* WindowOf(QObject* tool) {
    if (auto* t = qobject_cast<SimInDialog*>(tool)) return t->Window();
    if (auto* t = qobject_cast<SimAnaInDialog*>(tool)) return t->Window();
    if (auto* t = qobject_cast<SimEncInDialog*>(tool)) return t->Window();
    if (auto* t = qobject_cast<INVStatusList*>(tool)) return t->Window();
    return nullptr;
  }
  // The frame with the floating tool windows drawn where they stand.
  QImage FrameWithTools(const std::vector<QObject*>& tools) {
    const QPoint origin = frame_->mapToGlobal(QPoint(0, 0));
    QRect canvas = frame_->rect();
    for (QObject* tool : tools) canvas |= WindowOf(tool)->geometry().translated(-origin);
    QImage shot(canvas.size(), QImage::Format_RGB32);
    shot.fill(Qt::white);
    QPainter painter(&shot);
    painter.drawPixmap(0, 0, frame_->grab());
    for (QObject* tool : tools) {
      QDialog* window = WindowOf(tool);
      const QRect at = window->geometry().translated(-origin);
      painter.drawPixmap(at.topLeft(), window->grab());
      painter.setPen(Qt::darkGray);
      painter.drawRect(at.adjusted(0, 0, -1, -1));
    }
    return shot;
  }

 private Q_SLOTS:
  void initTestCase() { guisupport::BindTexts(); }
  void cleanupTestCase() { qputenv("PATH", path_); }
  void init() {
    StandInViewer(0);
    NewStartFolder();
    StartApp();
    programFolder_ = std::make_unique<QTemporaryDir>();
    help::testing::SetProgramFolder(programFolder_->path());
    platform::testing::QueueAnswer(platform::AnswerOk);  // a message box answers instead of waiting
  }
  void cleanup() { help::testing::SetProgramFolder({}); }

  void helpFileInTheStartDirectoryComesFirst() {
    Touch(Path(QStringLiteral("FVHELP.chm")));
    Touch(ManualIn(programFolder_->path()));
    QVERIFY(client_->RunDirect(CmHelp));
    QTRY_COMPARE(Shown(), QStringList{Path(QStringLiteral("FVHELP.chm"))});
    QVERIFY(platform::testing::ShownLog().empty());
  }

  void manualOpensWhenThereIsNoHelpFile() {
    Touch(ManualIn(programFolder_->path()));
    QVERIFY(client_->RunDirect(CmHelp));
    QTRY_COMPARE(Shown(), QStringList{ManualIn(programFolder_->path())});
    QVERIFY(platform::testing::ShownLog().empty());
  }

  // xdg-open is there but finds nothing to show either file with: the manual's address, as a
  // browser takes it, in message 1055.
  void viewerThatFailsOnBothGivesTheManualsAddress() {
    StandInViewer(3);
    Touch(Path(QStringLiteral("FVHELP.chm")));
    Touch(ManualIn(programFolder_->path()));
    QVERIFY(client_->RunDirect(CmHelp));
    QTRY_VERIFY(!platform::testing::ShownLog().empty());
    QCOMPARE(Shown(), (QStringList{Path(QStringLiteral("FVHELP.chm")), ManualIn(programFolder_->path())}));
    const QString text = guisupport::ShownTexts().value(0);
    QVERIFY2(text.startsWith(QStringLiteral("No web browser opened the manual.")), qPrintable(text));
    QVERIFY2(text.endsWith(QUrl::fromLocalFile(ManualIn(programFolder_->path())).toString(QUrl::FullyEncoded)),
             qPrintable(text));
    QCOMPARE(platform::testing::ShownLog().back().captionId, 1016);
  }

  void messageOnlyWhenNeitherIsThere() {
    QVERIFY(client_->RunDirect(CmHelp));
    QVERIFY(Shown().isEmpty());
    QVERIFY(Logged(1054));
    QCOMPARE(guisupport::ShownTexts(), QStringList{QStringLiteral("Not Find Help File!!")});
    QCOMPARE(platform::testing::ShownLog().back().captionId, 1016);
  }

  // The manual built beside the program: its contents page names the user's tasks, and the
  // whole manual on one page shows its pictures and resolves its own links (docs_manual checks
  // every page in detail).
  void builtManualIsCompleteBesideTheProgram() {
    help::testing::SetProgramFolder({});
    const QString index = help::ManualPath();
    QCOMPARE(index, ManualIn(QCoreApplication::applicationDirPath()));
    QFile f(index);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString contents = QString::fromUtf8(f.readAll());
    for (const char* chapter : {"Getting started", "The ladder editor", "Function blocks", "The ladder simulator",
                                "Parameters", "Connecting to drives", "Reading and writing drives", "Monitoring",
                                "Comparing parameter sets", "Printing", "Messages", "Command line", "Troubleshooting"})
      QVERIFY2(contents.contains(QLatin1String(chapter)), chapter);
    QFile single(QFileInfo(index).dir().filePath(QStringLiteral("all.html")));
    QVERIFY(single.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(single.readAll());
    const QRegularExpression picture(QStringLiteral("src=\"([^\"]+)\""));
    int pictures = 0;
    for (auto m = picture.globalMatch(html); m.hasNext(); ++pictures) {
      const QString src = m.next().captured(1);
      QVERIFY2(QFileInfo(QFileInfo(index).dir().filePath(src)).isFile(), qPrintable(src));
    }
    QVERIFY(pictures >= 20);
    const QRegularExpression link(QStringLiteral("href=\"#([^\"]+)\""));
    for (auto m = link.globalMatch(html); m.hasNext();) {
      const QString id = m.next().captured(1);
      QVERIFY2(html.contains(QStringLiteral("id=\"%1\"").arg(id)), qPrintable(id));
    }
  }

  void exampleLadderOpensAndSimulates() {
    MyEditChild* document = OpenExample("conveyor.plc");
    QVERIFY(document);
    QVERIFY(platform::testing::ShownLog().empty());
    QVERIFY(document->ShowsLadderPage());
    QCOMPARE(project().ProjectFileName, std::string("conveyor.plc"));
    QCOMPARE(project().Ladder.CommentLineCount, 5);
    QVERIFY(!project().ProjectModified);
    SaveShot(frame_, QStringLiteral("manual_ladder"));

    SimulatorController* sim = SimulatorController::Of(client_);
    QVERIFY(sim);
    QVERIFY(client_->Execute(CmLadderSimulator));
    QVERIFY(run().SimulationActive);
    QVERIFY(platform::testing::ShownLog().empty());  // no double-used coil
    // START pressed for one tick: the seal-in holds M1, the drive block runs at 50.00 Hz and the
    // at-speed comparator lights Q2 two ticks later.
    sim->InputTool()->OnButton(ElementKind::I, 1)->click();
    Tick();
    sim->InputTool()->OffButton(ElementKind::I, 1)->click();
    Tick();
    Tick();
    const fv::LadderSimulator& core = sim->Simulator();
    QCOMPARE(core.image.Bit(ElementKind::M, 1), uint8_t(1));
    QCOMPARE(core.quantities.QuantityValue[1], 5000);
    QCOMPARE(core.image.Bit(ElementKind::Q, 2), uint8_t(1));
    QCOMPARE(core.image.Bit(ElementKind::Q, 1), uint8_t(0));
    std::vector<QObject*> tools{sim->InputTool(), sim->StatusTool(), sim->AnalogTool(), sim->EncoderTool()};
    for (QObject* tool : tools) QVERIFY(QTest::qWaitForWindowExposed(WindowOf(tool)));
    SaveShot(FrameWithTools(tools), QStringLiteral("manual_simulator"));
    QVERIFY(client_->Execute(CmLadderSimulator));
    QVERIFY(!run().SimulationActive);
  }

  void exampleParameterSetOpensOnTheParameterPage() {
    MyEditChild* document = OpenExample("conveyor.qpr");
    QVERIFY(document);
    QVERIFY(platform::testing::ShownLog().empty());
    QVERIFY(!document->ShowsLadderPage());
    QCOMPARE(project().HorsepowerCode, 402);
    QCOMPARE(project().ParameterTable[1][0].Setting, 3);  // 1-00: run commands from the PLC
    QCOMPARE(project().ParameterTable[3][2].Setting, 50);  // 3-02: 5.0 s
    SaveShot(frame_, QStringLiteral("manual_parameters"));
  }
};

QTEST_MAIN(HelpManualTest)
#include "help_manual.moc"
