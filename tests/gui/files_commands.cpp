// File commands as a person runs them: New with the model dialog, Save/Open round trips, Save As
// cancelled or failing, the recent-file list and its menu texts, page switches on Open, Station
// Title and Help. Dialog answers and file names are queued through the platform's test hooks.
#include "app/CommandIds.h"
#include "app/Notifications.h"
#include "app/platform/Messages.h"
#include "app/platform/Texts.h"
#include "app/ui/MyApp.h"
#include "app/ui/MyEditClient.h"
#include "project/ModelCatalogue.h"
#include "project/ProjectFile.h"
#include "project/ui/FileCommands.h"
#include "project/ui/HelpFile.h"
#include "project/ui/MyEditChild.h"
#include "support/AppFixture.h"
#include "support/Dialogs.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QtTest>

#include <memory>

using namespace fv::app;
using namespace guisupport;

namespace {

// Stands in for the desktop's browser.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public Q_SLOTS:
  void Open(const QUrl& url) { opened << url; }
};

// Answers the model dialog: model list index, 50 Hz basis, ladder or parameter project.
void AnswerModelDialog(int modelIndex, bool base50, bool ladder, bool ok = true,
                       QString* ratedText = nullptr) {
  // Registered before the command runs; the lambda gets the dialog widget, sets all three combo
  // boxes, may read the rated-value label, then closes the dialog with one of its buttons.
  OnModal([=](QWidget* d) {
    auto* model = platform::Control<QComboBox>(d, 101);
    auto* freq = platform::Control<QComboBox>(d, 107);
    auto* program = platform::Control<QComboBox>(d, 105);
    // QVERIFY returns from this lambda only, not from the test slot, so a missing control records
    // the failure but leaves the dialog without the selections and the button press below.
    QVERIFY(model && freq && program);
    model->setCurrentIndex(modelIndex);
    // Index 0 of the frequency box is the 50 Hz basis and index 1 the other one; the test data
    // checks the result against Base50Hz.
    freq->setCurrentIndex(base50 ? 0 : 1);
    // The order is the reverse of the frequency box: a ladder project is index 1 and a parameter
    // project index 0.
    program->setCurrentIndex(ladder ? 1 : 0);
    // Read while the dialog is still open, before the button press; newProjectOfEachKindAndModel
    // expects the text to start with the model's catalogue name and a colon.
    if (ratedText) *ratedText = platform::Control<QLabel>(d, 104)->text();
    SaveShot(d, "files_model_dialog");
    // Button 1 confirms and button 2 cancels; modelDialogCancelChangesNothing passes ok = false to
    // check that a cancelled dialog leaves the open project as it was.
    PressButton(d, ok ? 1 : 2);
  });
}

}  // namespace

// The fixture base is inherited privately and supplies the running app, its frame and client, the
// project and run state, and the helpers for paths and the message log; each test slot gets a
// fresh app from init and loses it in cleanup.
class FilesCommandsTest : public QObject, guisupport::AppFixture {
  Q_OBJECT

  void NewProject(int modelIndex, bool base50, bool ladder) {
    // The answer is registered first because CmNew shows the modal model dialog while RunDirect is
    // running.
    AnswerModelDialog(modelIndex, base50, ladder);
    QVERIFY(client_->RunDirect(CmNew));
  }
  // Gives an empty text when the frame has no action for the id, so the tests call CommandAction
  // directly where they must tell a missing menu item from an empty one.
  QString MenuText(int id) const {
    QAction* a = frame_->CommandAction(id);
    return a ? a->text() : QString();
  }

 private Q_SLOTS:
  void initTestCase() { guisupport::BindTexts(); }
  void init() {
    // The start folder is renewed before StartApp so that the app reads its recent-file lists from
    // the new, empty folder.
    NewStartFolder();  // fresh recent-file lists for every test
    StartApp();
  }
  void cleanup() {
    // The app is dropped before its start folder, so nothing the app holds outlives the folder it
    // points into.
    app_.reset();
    start_.reset();
  }

  // Each row gives a model list index, the basis, the project kind and the HorsepowerCode that New
  // must store for that choice.
  void newProjectOfEachKindAndModel_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("base50");
    QTest::addColumn<bool>("ladder");
    QTest::addColumn<int>("code");
    QTest::newRow("0.5HP-50Hz-parameters") << 0 << true << false << 1205;
    QTest::newRow("15HP-200V-60Hz-ladder") << 7 << false << true << 215;
    QTest::newRow("1HP-400V-50Hz-ladder") << 12 << true << true << 401;
    QTest::newRow("75HP-60Hz-parameters") << 25 << false << false << 475;
  }
  // Runs New once per row and checks the stored model, basis and kind, the unsaved state, the
  // status bar, the rated text, the shown page, the ladder toolbar and the tick timer.
  void newProjectOfEachKindAndModel() {
    QFETCH(int, index);
    QFETCH(bool, base50);
    QFETCH(bool, ladder);
    QFETCH(int, code);
    QString rated;
    AnswerModelDialog(index, base50, ladder, true, &rated);
    QVERIFY(client_->RunDirect(CmNew));
    QCOMPARE(project().HorsepowerCode, code);
    QCOMPARE(project().Base50Hz, base50);
    QCOMPARE(project().LadderPage, ladder);
    QVERIFY(run().DocumentOpen && run().DocumentWindowCreated);
    QVERIFY(project().NeverSaved);
    QVERIFY(!project().ProjectModified);
    // A new project is named by its kind until it is saved: "None.plc" for a ladder and "None.qpr"
    // for parameters, and the status bar shows the same name.
    const QString name = ladder ? "None.plc" : "None.qpr";
    QCOMPARE(QString::fromStdString(project().ProjectFileName), name);
    QCOMPARE(frame_->StatusText(MyFrame::StatusFileName), name);
    QCOMPARE(frame_->StatusText(MyFrame::StatusModel),
             "Model: " + QString::fromLatin1(fv::ModelCatalogue()[index].Name));
    QVERIFY(rated.startsWith(QString::fromLatin1(fv::ModelCatalogue()[index].Name) + ":"));
    QVERIFY(files()->Document());
    QCOMPARE(files()->Document()->ShowsLadderPage(), ladder);
    QCOMPARE(frame_->LadderToolbarVisible(), ladder);
    // The tick timer runs once a document window exists;
    // closeIsRefusedWhenTheSaveItAskedForDoesNotWrite checks that it stops only when closing goes
    // through.
    QVERIFY(client_->IsTimerRunning(TimerTick));
  }

  // The first New picks index 3, which gives code 203; the cancelled second dialog asks for index
  // 20, the 60 Hz basis and a parameter project, and none of these may take hold.
  void modelDialogCancelChangesNothing() {
    NewProject(3, true, true);
    AnswerModelDialog(20, false, false, false);
    QVERIFY(client_->RunDirect(CmNew));
    QCOMPARE(project().HorsepowerCode, 203);
    QVERIFY(project().LadderPage);
    QVERIFY(project().Base50Hz);
  }

  void saveThenOpenRoundTrip() {
    NewProject(0, true, false);
    // A non-default 3-00 and a description for station 7 let the reopened file be told apart from
    // a fresh project.
    project().ParameterTable[3][0].Setting = 4321;
    project().StationDescriptions[7] = "Conveyor";
    project().ProjectModified = true;
    // The queued name has no extension, so the check below for round.qpr shows that the extension
    // is added.
    platform::testing::QueueFileName(Path("round"));  // the chooser adds ".qpr"
    platform::testing::QueueAnswer(platform::ButtonOk);  // "SAVE   OK !!"
    QVERIFY(client_->RunDirect(CmSave));
    QVERIFY(QFile::exists(Path("round.qpr")));
    // The confirmation after a write is logged under 26 with "dialog"; the tests use it as the
    // sign that a file was written.
    QVERIFY(Logged(26, "dialog"));
    QVERIFY(!project().ProjectModified);
    QVERIFY(!project().NeverSaved);
    // The title is the file name without its folder and its extension.
    QCOMPARE(QString::fromStdString(project().ProjectTitle), QStringLiteral("round"));

    NewProject(12, false, true);  // not modified: no save prompt
    // 6000 instead of 4321 shows that New replaced the edited project before Open reads the file
    // back.
    QCOMPARE(project().ParameterTable[3][0].Setting, 6000);  // 3-00 of a 60 Hz model: 60.00 Hz
    platform::testing::QueueFileName(Path("round.qpr"));
    QVERIFY(client_->RunDirect(CmOpen));
    QVERIFY(!project().LadderPage);
    QCOMPARE(project().ParameterTable[3][0].Setting, 4321);
    QCOMPARE(project().StationDescriptions[7], std::string("Conveyor"));
    // The model code comes from the file as well: 1205 is the code of list index 0 on the 50 Hz
    // basis, as in the first data row.
    QCOMPARE(project().HorsepowerCode, 1205);
    QVERIFY(!project().ProjectModified);
    QCOMPARE(frame_->StatusText(MyFrame::StatusFileName), QStringLiteral("round.qpr"));
    // A loaded project saves in place, without a chooser.
    platform::testing::ClearShownLog();
    platform::testing::QueueAnswer(platform::ButtonOk);
    QVERIFY(client_->RunDirect(CmSave));
    QVERIFY(Logged(26, "dialog"));
  }

  // Answers are queued in the order New asks for them: the save question, the chooser, the save
  // confirmation, and then the model dialog.
  void savePromptYesWritesBeforeNew() {
    NewProject(0, true, false);
    project().ProjectModified = true;
    platform::testing::QueueAnswer(platform::AnswerYes);   // "Do You Want To Save File ?"
    platform::testing::QueueFileName(Path("prompted.qpr"));
    platform::testing::QueueAnswer(platform::ButtonOk);    // save confirmation
    AnswerModelDialog(0, true, true);
    QVERIFY(client_->RunDirect(CmNew));
    QVERIFY(Logged(1002));
    QVERIFY(QFile::exists(Path("prompted.qpr")));
    QVERIFY(project().LadderPage);
  }

  // An empty queued name acts as Cancel in the chooser, so no file appears and both flags stay as
  // they were.
  void saveAsCancelledWritesNothing() {
    NewProject(0, true, false);
    project().ProjectModified = true;
    platform::testing::QueueFileName(QString());  // Cancel
    QVERIFY(client_->RunDirect(CmSaveAs));
    QVERIFY(project().NeverSaved);
    QVERIFY(project().ProjectModified);
    QVERIFY(!Logged(26, "dialog"));
    // Path puts files under the start folder, so counting its .qpr entries shows whether anything
    // was written.
    QCOMPARE(QDir(start_->path()).entryList({"*.qpr"}, QDir::Files).size(), 0);
  }

  // The target lies in a folder that does not exist, so the write fails.
  void failedSaveSaysSoAndKeepsTheWorkMarkedUnsaved() {
    NewProject(0, true, false);
    project().ProjectModified = true;
    const QString target = Path("missing-folder/x.qpr");
    platform::testing::QueueFileName(target);
    // Only the failure message is answered; no save confirmation is expected.
    platform::testing::QueueAnswer(platform::AnswerOk);  // the failure message
    QVERIFY(client_->RunDirect(CmSaveAs));
    QVERIFY(project().ProjectModified);
    QVERIFY(project().NeverSaved);
    QVERIFY(!Logged(26, "dialog"));
    const auto& log = platform::testing::ShownLog();
    QVERIFY(!log.empty());
    // The last message has caption 1011 and names the target in native separators; the recent list
    // keeps slot 0 empty because nothing was stored.
    QCOMPARE(log.back().captionId, 1011);
    QVERIFY2(log.back().text.contains(QDir::toNativeSeparators(target)), qPrintable(log.back().text));
    QVERIFY(log.back().text.contains("NOT saved"));
    QVERIFY(frame_->RecentFiles().Names[0].empty());
    // The project keeps the name it is really stored under.
    QCOMPARE(QString::fromStdString(project().ProjectFileName), QStringLiteral("None.qpr"));
    QCOMPARE(QString::fromStdString(project().ProjectTitle), QStringLiteral("None"));
    QCOMPARE(frame_->StatusText(MyFrame::StatusFileName), QStringLiteral("None.qpr"));
  }

  // The record holds 79 bytes of name and 299 of folder, in the file system's encoding; a path
  // that does not fit is refused before anything is written, and the chooser comes again.
  void nameThatDoesNotFitIsRefusedAndAskedAgain_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("title-300") << QString(300, 'n') + ".qpr";
    QTest::newRow("name-80") << QString(76, 'n') + ".qpr";
    QTest::newRow("44-characters-84-bytes") << QString(40, QChar(0xFC)) + ".qpr";
    QTest::newRow("folder-over-299") << QString(150, 'd') + "/" + QString(150, 'e') + "/x.qpr";
  }
  void nameThatDoesNotFitIsRefusedAndAskedAgain() {
    QFETCH(QString, name);
    NewProject(0, true, false);
    platform::testing::QueueFileName(Path(name));
    // After the too-long message the chooser comes again, and the second queued name, an empty
    // one, cancels it.
    platform::testing::QueueAnswer(platform::AnswerOk);  // "The File Name is Too Long!(Max=255)"
    platform::testing::QueueFileName(QString());
    QVERIFY(client_->RunDirect(CmSaveAs));
    // Message 1013 is the refusal; nothing is written and the recent list stays empty.
    QVERIFY(Logged(1013));
    QVERIFY(project().NeverSaved);
    QCOMPARE(QDir(start_->path()).entryList({"*.qpr"}, QDir::Files).size(), 0);
    QVERIFY(frame_->RecentFiles().Names[0].empty());
  }

  // The folder and the file both have non-ASCII names, to check that saving, the recent list and
  // reopening keep the encoding.
  void nonAsciiPathSavesOpensAndReopensFromTheRecentList() {
    const QString folder = Path(QStringLiteral("j\u00fcrgen"));
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/Pr\u00fcfstand.qpr");
    NewProject(0, true, false);
    project().ParameterTable[3][0].Setting = 4321;
    project().ProjectModified = true;
    platform::testing::QueueFileName(file);
    platform::testing::QueueAnswer(platform::ButtonOk);  // "SAVE   OK !!"
    QVERIFY(client_->RunDirect(CmSaveAs));
    QVERIFY(Logged(26, "dialog"));
    // Exactly one file, under the name given, shows that the name was not changed on its way to
    // the file system.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("Pr\u00fcfstand.qpr")});
    QCOMPARE(frame_->StatusText(MyFrame::StatusFileName), QStringLiteral("Pr\u00fcfstand.qpr"));
    QCOMPARE(QString::fromStdString(project().ProjectTitle), QStringLiteral("Pr\u00fcfstand"));
    // Right after a save the item reads "&1 " and the full path; after a restart it reads "&1. "
    // instead, as in blankRecentEntriesAreSkipped and recentEntryThreeSavedBecomesEntryOne.
    QCOMPARE(MenuText(CmRecentFile1), "&1 " + file);
    QFile names(Path("lastfile.cpu"));
    QVERIFY(names.open(QIODevice::ReadOnly));
    // lastfile.cpu holds one name per line for four slots, with empty lines for unused slots; the
    // name is stored as UTF-8 bytes.
    QCOMPARE(names.readAll(), QByteArray("Pr\xc3\xbc" "fstand.qpr\n\n\n\n"));

    // A ladder project of another model is open first, so the reopened parameter project has to
    // replace it fully.
    NewProject(12, false, true);
    QVERIFY(client_->RunDirect(CmRecentFile1));
    QVERIFY(!project().LadderPage);
    QCOMPARE(project().ParameterTable[3][0].Setting, 4321);

    NewProject(12, false, true);
    platform::testing::QueueFileName(file);
    QVERIFY(client_->RunDirect(CmOpen));
    QCOMPARE(project().ParameterTable[3][0].Setting, 4321);
    QCOMPARE(frame_->StatusText(MyFrame::StatusFileName), QStringLiteral("Pr\u00fcfstand.qpr"));
    // Save writes it in place, under the same name.
    project().ParameterTable[3][0].Setting = 4000;
    project().ProjectModified = true;
    platform::testing::ClearShownLog();
    platform::testing::QueueAnswer(platform::ButtonOk);
    QVERIFY(client_->RunDirect(CmSave));
    QVERIFY(Logged(26, "dialog"));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("Pr\u00fcfstand.qpr")});
    fv::ProjectData back;
    fv::RunState backRun;
    QCOMPARE(fv::ReadProject(QFile::encodeName(file).toStdString(), back, backRun).Status,
             fv::ReadStatus::Ok);
    QCOMPARE(back.ParameterTable[3][0].Setting, 4000);
  }

  // A name longer than the record opens whole; Save then asks for a name instead of writing to a
  // cut one.
  void openedNameLongerThanTheRecordIsNeverSavedUnderACutName() {
    const QString name = QString(86, 'L') + ".qpr";
    {
      fv::ProjectData p;
      p.ParameterTable[3][0].Setting = 1234;
      // Written with the core writer directly, so the app's name check is never applied when the
      // file is made.
      QVERIFY(fv::WriteProject(QFile::encodeName(Path(name)).toStdString(), p).Ok);
    }
    NewProject(0, true, false);
    platform::testing::QueueFileName(Path(name));
    QVERIFY(client_->RunDirect(CmOpen));
    QCOMPARE(project().ParameterTable[3][0].Setting, 1234);
    QCOMPARE(frame_->StatusText(MyFrame::StatusFileName), name);
    project().ProjectModified = true;
    platform::testing::ClearShownLog();
    // A cut name would be written without asking, so the chooser that appears instead is
    // cancelled; the queued confirmation must stay unused, and only the original file may exist
    // afterwards.
    platform::testing::QueueFileName(QString());  // the Save As chooser: Cancel
    platform::testing::QueueAnswer(platform::ButtonOk);  // a confirmation, were it written
    QVERIFY(client_->RunDirect(CmSave));
    QVERIFY(!Logged(26, "dialog"));
    QVERIFY(project().ProjectModified);
    QCOMPARE(QDir(start_->path()).entryList({"*.qpr"}, QDir::Files), QStringList{name});
  }

  void saveOverAReadOnlyFileIsRefused() {
    NewProject(0, true, false);
    QFile locked(Path("locked.qpr"));
    QVERIFY(locked.open(QIODevice::WriteOnly));
    locked.write("old contents");
    locked.close();
    // Only read permissions are left, so opening the file for writing fails.
    QVERIFY(locked.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    project().ProjectModified = true;
    platform::testing::QueueFileName(Path("locked.qpr"));
    platform::testing::QueueAnswer(platform::AnswerOk);  // the failure message
    QVERIFY(client_->RunDirect(CmSaveAs));
    QVERIFY(!Logged(26, "dialog"));
    QVERIFY(platform::testing::ShownLog().back().text.contains("NOT saved"));
    QVERIFY(project().ProjectModified);
    QVERIFY(project().NeverSaved);
    // The old bytes being still there shows that the refused save did not truncate the file.
    QVERIFY(locked.open(QIODevice::ReadOnly));
    QCOMPARE(locked.readAll(), QByteArray("old contents"));
  }

  // Hand-edited lists may have blank lines: every item opens its file.
  void blankRecentEntriesAreSkipped() {
    const QString dir = start_->path();
    {
      fv::ProjectData p;
      p.ParameterTable[3][0].Setting = 2500;
      QVERIFY(fv::WriteProject(Path("three.qpr").toStdString(), p).Ok);
      QFile names(Path("lastfile.cpu")), dirs(Path("lastfile.dir"));
      QVERIFY(names.open(QIODevice::WriteOnly) && dirs.open(QIODevice::WriteOnly));
      names.write("one.qpr\n\nthree.qpr\n   \n");
      // The folder list gives the start folder once per slot, one per line, as Latin-1.
      dirs.write(QString("%1\n%1\n%1\n%1\n").arg(dir).toLatin1());
    }
    // The app is restarted so that it reads the hand-written lists at start-up.
    app_.reset();
    RestartApp();
    QCOMPARE(MenuText(CmRecentFile1), "&1. " + dir + "/one.qpr");
    QCOMPARE(MenuText(CmRecentFile2), "&2. " + dir + "/three.qpr");
    QVERIFY(!frame_->CommandAction(CmRecentFile3));
    QVERIFY(client_->RunDirect(CmRecentFile2));
    QCOMPARE(QString::fromStdString(project().ProjectFileName), QStringLiteral("three.qpr"));
    QCOMPARE(project().ParameterTable[3][0].Setting, 2500);
  }

  // The close question through the real Save: "Yes" and then no file written keeps the program.
  void closeIsRefusedWhenTheSaveItAskedForDoesNotWrite_data() {
    // An empty name cancels the chooser, a missing folder makes the write fail, and only a
    // writable name lets the program close.
    QTest::addColumn<QString>("name");  // answer to the Save As chooser; empty cancels
    QTest::addColumn<bool>("closes");
    QTest::newRow("cancelled") << QString() << false;
    QTest::newRow("failing") << "missing-folder/x.qpr" << false;
    QTest::newRow("written") << "closing.qpr" << true;
  }
  void closeIsRefusedWhenTheSaveItAskedForDoesNotWrite() {
    QFETCH(QString, name);
    QFETCH(bool, closes);
    NewProject(0, true, false);
    project().ProjectModified = true;
    platform::testing::QueueAnswer(platform::AnswerYes);  // "Do You Want To Save File ?"
    platform::testing::QueueFileName(name.isEmpty() ? QString() : Path(name));
    // One OK answers whichever comes next, the failure message or the save confirmation.
    platform::testing::QueueAnswer(platform::ButtonOk);  // the failure message or the confirmation
    // CanClose is true only when the file was written; the modified flag and the tick timer follow
    // that result.
    QCOMPARE(client_->CanClose(), closes);
    QVERIFY(Logged(1002));
    QCOMPARE(project().ProjectModified, !closes);
    QCOMPARE(client_->IsTimerRunning(TimerTick), !closes);
    if (closes) QVERIFY(QFile::exists(Path(name)));
  }

  // Saving an entry from the third slot moves it to the front.
  void recentEntryThreeSavedBecomesEntryOne() {
    // Four earlier projects; the third one exists on disk.
    const QString dir = start_->path();
    {
      fv::ProjectData p;
      fv::RunState r;
      QVERIFY(fv::WriteProject(Path("three.qpr").toStdString(), p).Ok);
      QFile names(Path("lastfile.cpu")), dirs(Path("lastfile.dir"));
      QVERIFY(names.open(QIODevice::WriteOnly) && dirs.open(QIODevice::WriteOnly));
      names.write("one.qpr\ntwo.qpr\nthree.qpr\nfour.qpr\n");
      dirs.write(QString("%1\n%1\n%1\n%1\n").arg(dir).toLatin1());
    }
    app_.reset();
    RestartApp();
    QCOMPARE(MenuText(CmRecentFile3), "&3. " + dir + "/three.qpr");

    QVERIFY(client_->RunDirect(CmRecentFile3));
    QCOMPARE(QString::fromStdString(project().ProjectFileName), QStringLiteral("three.qpr"));
    project().ProjectModified = true;
    platform::testing::QueueAnswer(platform::ButtonOk);
    QVERIFY(client_->RunDirect(CmSave));
    const RecentFiles& r = frame_->RecentFiles();
    // After the save the order is three, one, two, four: the saved entry moves to the front and
    // the rest keep their order.
    QCOMPARE(r.Names, (std::array<std::string, 4>{"three.qpr", "one.qpr", "two.qpr", "four.qpr"}));
    QCOMPARE(MenuText(CmRecentFile1), "&1 " + dir + "/three.qpr");
    QCOMPARE(MenuText(CmRecentFile2), "&2 " + dir + "/one.qpr");
    QCOMPARE(MenuText(CmRecentFile4), "&4 " + dir + "/four.qpr");

    // A restart shows that the reordered list was stored, not only kept in memory.
    app_.reset();
    RestartApp();
    QCOMPARE(MenuText(CmRecentFile1), "&1. " + dir + "/three.qpr");

    // Unsaved changes are not dropped silently: the recent entry asks first.
    QVERIFY(client_->RunDirect(CmRecentFile1));
    project().ParameterTable[3][0].Setting = 999;
    project().ProjectModified = true;
    platform::testing::ClearShownLog();
    // No to the save question discards the edit: the file is reloaded, so 999 is gone and the
    // project is unmodified.
    platform::testing::QueueAnswer(platform::AnswerNo);
    QVERIFY(client_->RunDirect(CmRecentFile1));
    QVERIFY(Logged(1004));
    QVERIFY(project().ParameterTable[3][0].Setting != 999);
    QVERIFY(!project().ProjectModified);
  }

  // No recent items exist before the first save; afterwards there is exactly one, together with
  // its separator.
  void firstSaveCreatesTheRecentItems() {
    NewProject(0, true, true);
    QVERIFY(!frame_->CommandAction(CmRecentFile1));
    platform::testing::QueueFileName(Path("first.plc"));
    platform::testing::QueueAnswer(platform::ButtonOk);
    QVERIFY(client_->RunDirect(CmSave));
    QCOMPARE(MenuText(CmRecentFile1), "&1 " + start_->path() + "/first.plc");
    QVERIFY(!frame_->CommandAction(CmRecentFile2));
    QVERIFY(frame_->CommandAction(CmRecentSeparator));
  }

  // The file is written as a parameter project, and opening it from the ladder page has to switch
  // the page, the document and the toolbar.
  void openParameterFileFromLadderPageSwitchesThePage() {
    {
      fv::ProjectData p;
      p.ParameterTable[4][4].Setting = 1500;
      QVERIFY(fv::WriteProject(Path("params.qpr").toStdString(), p).Ok);
    }
    NewProject(0, true, true);
    QVERIFY(files()->Document()->ShowsLadderPage());
    platform::testing::QueueFileName(Path("params.qpr"));
    QVERIFY(client_->RunDirect(CmOpen));
    QVERIFY(!project().LadderPage);
    QVERIFY(!files()->Document()->ShowsLadderPage());
    QVERIFY(!frame_->LadderToolbarVisible());
    QCOMPARE(project().ParameterTable[4][4].Setting, 1500);
  }

  // The file's content is not a project; Open shows message 1015 and keeps the edited value and
  // the placeholder name.
  void openOfAForeignFileChangesNothing() {
    NewProject(0, true, false);
    QFile f(Path("foreign.qpr"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a project file at all\n");
    f.close();
    project().ParameterTable[3][0].Setting = 777;
    platform::testing::QueueFileName(Path("foreign.qpr"));
    platform::testing::QueueAnswer(platform::AnswerOk);
    QVERIFY(client_->RunDirect(CmOpen));
    QVERIFY(Logged(1015));
    QCOMPARE(project().ParameterTable[3][0].Setting, 777);
    QCOMPARE(QString::fromStdString(project().ProjectFileName), QStringLiteral("None.qpr"));
  }

  // The station box has 254 entries, and index k is station k + 1, so index 4 edits
  // StationDescriptions[5] and index 0 edits [1]; the edit field keeps each station's text while
  // the dialog is open and is empty for a station without one.
  void stationTitleSurvivesAStationSwitch() {
    NewProject(0, true, false);
    OnModal([](QWidget* d) {
      auto* station = platform::Control<QComboBox>(d, 103);
      auto* edit = platform::Control<QLineEdit>(d, 104);
      QVERIFY(station && edit);
      QCOMPARE(station->count(), 254);
      edit->setText("Pump A");
      station->setCurrentIndex(4);
      QVERIFY(edit->text().isEmpty());
      edit->setText("Fan");
      station->setCurrentIndex(0);
      QCOMPARE(edit->text(), QStringLiteral("Pump A"));
      PressButton(d, 1);
    });
    QVERIFY(client_->RunDirect(CmStationTitle));
    QCOMPARE(project().StationDescriptions[1], std::string("Pump A"));
    QCOMPARE(project().StationDescriptions[5], std::string("Fan"));
    QVERIFY(project().ProjectModified);

    // Cancel drops the edit in the dialog, so both the description and the cleared modified flag
    // stay as they were.
    project().ProjectModified = false;
    OnModal([](QWidget* d) {
      platform::Control<QLineEdit>(d, 104)->setText("discarded");
      PressButton(d, 2);
    });
    QVERIFY(client_->RunDirect(CmStationTitle));
    QCOMPARE(project().StationDescriptions[1], std::string("Pump A"));
    QVERIFY(!project().ProjectModified);
  }

  // Two ladder lines carry the same normal-output coil T1; the save is refused with text 5003
  // followed by "\nT1 ", nothing is written, and the switch to the parameter page is refused too,
  // answered by the second queued OK.
  void doubleUsedCoilBlocksSaveAndThePageSwitch() {
    NewProject(0, true, true);
    for (int line : {0, 1}) {
      uint8_t* cell = project().Ladder.Line(line);
      cell[fv::kCoilTypeOffset] = fv::ByteOfOutputType(fv::OutputType::Normal);
      cell[fv::kCoilKindOffset] = 'T';
      cell[fv::kCoilNumberOffset] = '1';
    }
    project().ProjectModified = true;
    platform::testing::QueueAnswer(platform::AnswerOk);  // "Double Used !!"
    QVERIFY(client_->RunDirect(CmSave));
    const auto& log = platform::testing::ShownLog();
    QVERIFY(!log.empty());
    QCOMPARE(log.back().text, platform::Text(5003) + "\nT1 ");
    QVERIFY(project().ProjectModified);
    QVERIFY(project().NeverSaved);
    QCOMPARE(QDir(start_->path()).entryList({"*.plc"}, QDir::Files).size(), 0);

    platform::testing::QueueAnswer(platform::AnswerOk);
    QVERIFY(!files()->ShowParameterPage());
    QVERIFY(project().LadderPage);
    QVERIFY(files()->Document()->ShowsLadderPage());
  }

  // A cancelled model dialog leaves the simulation running with no 1020 message; a confirmed one
  // shows 1020, stops the simulation and all four tools and the second timer, and restores ladder
  // status text 1001.
  void newStopsTheSimulatorOnlyWhenTheModelIsConfirmed() {
    NewProject(0, true, true);
    QVERIFY(client_->Execute(CmLadderSimulator));
    QVERIFY(run().SimulationActive && run().InputToolOpen && run().EncoderToolOpen);
    platform::testing::ClearShownLog();

    AnswerModelDialog(3, true, true, false);  // Cancel: the simulation goes on
    QVERIFY(client_->RunDirect(CmNew));
    QVERIFY(run().SimulationActive);
    QVERIFY(!Logged(1020));

    AnswerModelDialog(3, true, true);
    platform::testing::QueueAnswer(platform::AnswerOk);  // "Simulator I/O Will Auto Stop..."
    QVERIFY(client_->RunDirect(CmNew));
    QVERIFY(Logged(1020));
    QVERIFY(!run().SimulationActive && !run().LadderLive);
    QVERIFY(!run().InputToolOpen && !run().StatusToolOpen && !run().AnalogToolOpen &&
            !run().EncoderToolOpen);
    QVERIFY(!client_->IsTimerRunning(TimerSecond));
    QCOMPARE(frame_->StatusText(MyFrame::StatusLadder), platform::Text(1001));
    QCOMPARE(project().HorsepowerCode, 203);
  }

  // Saving first creates recent item 1, which then has to stop the running simulator before it
  // loads.
  void recentFileStopsTheSimulatorFirst() {
    NewProject(0, true, true);
    platform::testing::QueueFileName(Path("recent.plc"));
    platform::testing::QueueAnswer(platform::ButtonOk);  // "SAVE   OK !!"
    QVERIFY(client_->RunDirect(CmSave));
    QVERIFY(client_->Execute(CmLadderSimulator));
    QVERIFY(run().SimulationActive);
    platform::testing::ClearShownLog();
    platform::testing::QueueAnswer(platform::AnswerOk);  // "Simulator I/O Will Auto Stop..."
    QVERIFY(client_->RunDirect(CmRecentFile1));
    QVERIFY(Logged(1020));
    QVERIFY(!run().SimulationActive && !run().InputToolOpen && !run().EncoderToolOpen);
    QCOMPARE(QString::fromStdString(project().ProjectFileName), QStringLiteral("recent.plc"));
    QVERIFY(project().LadderPage);
  }

  // The switch to parameters closes the four tools but the simulation stays active, and the switch
  // back to the ladder opens all four again.
  void pageSwitchesCloseAndReopenTheSimulationTools() {
    NewProject(0, true, true);
    QVERIFY(client_->Execute(CmLadderSimulator));
    QVERIFY(files()->ShowParameterPage());
    QVERIFY(!project().LadderPage);
    QVERIFY(run().SimulationActive);
    QVERIFY(!run().InputToolOpen && !run().StatusToolOpen && !run().AnalogToolOpen &&
            !run().EncoderToolOpen);
    QVERIFY(!frame_->LadderToolbarVisible());
    files()->ShowLadderPage();
    QVERIFY(project().LadderPage);
    QVERIFY(run().InputToolOpen && run().StatusToolOpen && run().AnalogToolOpen &&
            run().EncoderToolOpen);
    QVERIFY(frame_->LadderToolbarVisible());
  }

  void clearCommentsThenClearProgramRunWithoutAsking() {
    NewProject(0, true, true);
    fv::LadderProgram& ladder = project().Ladder;
    ladder.Line(0)[0] = 'I';
    ladder.Line(0)[1] = '1';
    QVERIFY(ladder.InsertCommentLine(0));
    QCOMPARE(ladder.CommentLineCount, 1);
    project().ProjectModified = false;
    platform::testing::ClearShownLog();

    QVERIFY(client_->RunDirect(CmClearComments));
    QCOMPARE(ladder.CommentLineCount, 0);
    QCOMPARE(ladder.Line(0)[0], uint8_t('I'));
    QVERIFY(project().ProjectModified);

    project().ProjectModified = false;
    QVERIFY(client_->RunDirect(CmClearProgram));
    QCOMPARE(ladder.Line(0)[0], uint8_t(' '));
    QVERIFY(project().ProjectModified);
    QVERIFY(platform::testing::ShownLog().empty());  // no confirmation either time
  }

  void missingHelpFileIsReported() {
    // Neither FVHELP.chm nor a manual beside the program.
    const QTemporaryDir noManual;
    // The program folder points at an empty temporary folder; it is reset before the QVERIFY
    // below, so a failed check still leaves no override for later tests.
    help::testing::SetProgramFolder(noManual.path());
    platform::testing::QueueAnswer(platform::AnswerOk);
    QVERIFY(client_->RunDirect(CmHelp));
    help::testing::SetProgramFolder({});
    QVERIFY(Logged(1054));
  }

  // The web button shows and opens the address of the resource library's string 8001.
  void aboutBoxOpensTheWebAddress() {
    UrlCatcher catcher;
    // Routes https URLs to the catcher's Open slot, which is found by name; the handler is removed
    // before the checks, so a failure cannot leave it pointing at the destroyed catcher.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "Open");
    QString tip;
    OnModal([&tip](QWidget* d) {
      auto* web = platform::Control<QPushButton>(d, 102);
      tip = web->toolTip();
      web->click();
      PressButton(d, 1);
    });
    QVERIFY(client_->RunDirect(CmAbout));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(tip, QStringLiteral("https://www.example.com/"));
    QCOMPARE(catcher.opened, (QList<QUrl>{QUrl(QStringLiteral("https://www.example.com/"))}));
  }
};

// QTEST_MAIN builds the application and runs every private slot; the moc include is needed because
// both Q_OBJECT classes are declared in this file.
QTEST_MAIN(FilesCommandsTest)
#include "files_commands.moc"
