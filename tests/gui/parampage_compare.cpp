// File > Compare as a person runs it: the two file dialogs (OK waits for enough files, the
// model list), the comparison page with its status fields and columns, a missing file, a
// comparison where nothing differs, Save asking for a .cmp name and Open reading it back, and the
// station comparison's flow over a stand-in for the link's read.
#include "app/CommandIds.h"
#include "app/Notifications.h"
#include "app/platform/Messages.h"
#include "app/platform/Texts.h"
#include "app/ui/MyApp.h"
#include "app/ui/MyEditClient.h"
#include "parameters/ui/CompareCommands.h"
#include "parameters/ui/ParameterPage.h"
#include "project/ModelCatalogue.h"
#include "project/ParameterTable.h"
#include "project/ProjectFile.h"
#include "project/ProjectReset.h"
#include "project/ui/FileCommands.h"
#include "project/ui/MyEditChild.h"
#include "support/AppFixture.h"
#include "support/Dialogs.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace fv::app;
using namespace guisupport;

namespace {

// Codes of the rows the comparison page lists, "g-ii" as the page shows them (trimmed).
QStringList ListedCodes(const ParameterPage* page, int count) {
  // Callers ask for one row more than they expect to differ, so the last entry, an empty code,
  // shows that the list ends there.
  QStringList codes;
  for (int i = 0; i < count; ++i)
    codes << QString::fromLatin1(page->ComparisonTexts()[static_cast<size_t>(i)].Code.c_str()).trimmed();
  return codes;
}

}  // namespace

// Each test gets a fresh start folder and a freshly started app in init, and cleanup drops both,
// so files written by WriteQpr and flags set on project() or run() never carry over into the next
// test.
class ParamPageCompareTest : public QObject, guisupport::AppFixture {
  Q_OBJECT

  // A parameter file of the model's defaults with changes, in the start-up folder.
  QString WriteQpr(const QString& name, int model, bool base50Hz,
                   const std::function<void(fv::ProjectData&)>& change = {}) {
    auto p = std::make_unique<fv::ProjectData>();
    // The run state is local and dropped after the reset; only the project data is written to the
    // file.
    fv::RunState r;
    p->LadderPage = false;
    p->HorsepowerCode = model;
    p->Base50Hz = base50Hz;
    fv::ResetForNew(*p, r);
    fv::ReinitialiseDocumentTables(*p);
    // change runs only after ResetForNew and ReinitialiseDocumentTables, so neither can overwrite
    // the test's edits to the defaults.
    if (change) change(*p);
    const QString path = Path(name);
    // QVERIFY returns from the function it sits in, which must return void; the lambda gives it
    // one, so a failed write marks the test failed and the path is still returned.
    [&] { QVERIFY(fv::WriteProject(path.toStdString(), *p).Ok); }();
    return path;
  }

  ParameterPage* Page() const {
    // Yields nullptr when there are no file commands or no open document, so callers can check the
    // page with QVERIFY before using it.
    return files() && files()->Document() ? files()->Document()->ParameterPageObject() : nullptr;
  }

  // Runs File with File choosing the paths; OK is pressed after each choice, so it must stay
  // open until both are chosen.
  void CompareTwo(const QString& a, const QString& b) {
    // Set from inside the modal handler, which runs during client_->Execute, so these are read
    // only after that call returns.
    bool stayedOpen = false;
    QString shown1;
    OnModal([&](QWidget* d) {
      QCOMPARE(d->windowTitle(), QStringLiteral("Compare File with File"));
      // OK with no file chosen; openWithNone records whether the dialog refused to close.
      PressButton(d, 1);
      const bool openWithNone = d->isVisible();
      platform::testing::QueueFileName(a);
      PressButton(d, 103);
      // The 103 press takes the queued name; reading field 101 afterwards shows where the
      // chooser's result landed, and it is compared with a below.
      shown1 = platform::Control<QLineEdit>(d, 101)->text();
      PressButton(d, 1);
      // OK with only file 1 chosen; stayedOpen ends true only if both early OK presses left the
      // dialog up.
      stayedOpen = openWithNone && d->isVisible();
      platform::testing::QueueFileName(b);
      PressButton(d, 105);
      SaveShot(d, "compare_two_file_dialog");
      // Both files are set now, so this OK closes the dialog and the comparison runs.
      PressButton(d, 1);
    });
    QVERIFY(client_->Execute(CmCompareFileFile));
    QVERIFY(stayedOpen);
    QCOMPARE(shown1, a);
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

  // b differs from a in three slots, which are changed out of order; the page lists them by group
  // and then slot (1-02, 3-00, 12-05), and the fourth row is blank.
  void fileWithFileListsTheDifferingRowsOnTheComparisonPage() {
    const QString a = WriteQpr("a.qpr", 201, false);
    const QString b = WriteQpr("b.qpr", 201, false, [](fv::ProjectData& p) {
      p.ParameterTable[12][5].Setting += 1;
      p.ParameterTable[1][2].Setting = 1;
      p.ParameterTable[3][0].Setting = 1234;
    });
    // Online editing is switched on first, so the check below shows that making a comparison turns
    // it off and the status shows Offline Edit.
    run().OnlineEdit = true;
    CompareTwo(a, b);

    QVERIFY(project().CompareDocument && !project().LadderPage);
    QCOMPARE(project().CompareKind, 2);
    QCOMPARE(project().ParameterRowCount, 3);
    ParameterPage* page = Page();
    QVERIFY(page && page->isVisible());
    QCOMPARE(ListedCodes(page, 4), (QStringList{"1-02", "3-00", "12-05", ""}));
    // Row 1 is 3-00, and Values[1] is b's column: 1234 is shown with two decimals as 12.34, padded
    // to eight characters.
    QCOMPARE(QString::fromLatin1(page->ComparisonTexts()[1].Values[1].c_str()), QStringLiteral("12.34   "));
    // The new comparison has no file yet, so the status shows the None name with the compare
    // extension.
    QCOMPARE(frame_->StatusText(MyFrame::StatusFileName), QStringLiteral("None.cmp"));
    QCOMPARE(frame_->StatusText(MyFrame::StatusModel), QStringLiteral("Model: xxxxxxxxxxxx"));
    QCOMPARE(frame_->StatusText(MyFrame::StatusEditMode), QStringLiteral("Offline Edit"));
    QVERIFY(!run().OnlineEdit);
    // Modified and never saved, so closing it would lead to the save prompt.
    QVERIFY(project().ProjectModified && project().NeverSaved);
    // a was written under the start folder's full path, but only the bare file name is kept as the
    // source name.
    QCOMPARE(QString::fromStdString(project().CompareSourceNames[0]), QStringLiteral("a.qpr"));

    // Not edited, not written to a drive, no station titles.
    run().StationLinked = true;
    // The command states are worked out again with the link flag set; without this the Status
    // checks would read the states from before the flag changed.
    client_->RefreshCommands();
    QVERIFY(!client_->Status(CmWrite).enabled);
    QVERIFY(!client_->Status(CmStationTitle).enabled);
    QVERIFY(client_->Status(CmSave).enabled);
    run().StationLinked = false;
    SaveShot(frame_, "compare_kind2_page");
  }

  void saveAsksForACompareNameAndOpenReadsTheSameRows() {
    // a's change to 15-01 is not among the two rows listed below, so a and b end up equal in that
    // slot.
    const QString a = WriteQpr("a.qpr", 205, false, [](fv::ProjectData& p) { p.ParameterTable[15][1].Setting = 0; });
    const QString b = WriteQpr("b.qpr", 205, false, [](fv::ProjectData& p) {
      p.ParameterTable[0][0].Setting = 2;
      p.ParameterTable[4][4].Setting = 7;
    });
    CompareTwo(a, b);
    QCOMPARE(project().ParameterRowCount, 2);

    platform::testing::QueueFileName(Path("result"));  // the chooser adds the compare extension
    platform::testing::QueueAnswer(platform::ButtonOk);   // "SAVE   OK !!"
    QVERIFY(client_->RunDirect(CmSave));
    QVERIFY(QFile::exists(Path("result.cmp")));
    // Only the bare name is kept, even though the full path was queued for the chooser.
    QCOMPARE(QString::fromStdString(project().ProjectFileName), QStringLiteral("result.cmp"));
    QVERIFY(!project().NeverSaved && !project().ProjectModified);

    // A new parameter project, then the saved comparison opened again.
    project().LadderPage = false;
    project().CompareDocument = false;
    files()->CreateProject();
    QVERIFY(!project().CompareDocument);
    platform::testing::QueueFileName(Path("result.cmp"));
    // Opening the .cmp makes it a comparison again, with the saved kind and rows and no
    // recomputation from the source files.
    QVERIFY(client_->RunDirect(CmOpen));
    QVERIFY(project().CompareDocument);
    QCOMPARE(project().CompareKind, 2);
    QCOMPARE(project().ParameterRowCount, 2);
    QCOMPARE(ListedCodes(Page(), 3), (QStringList{"0-00", "4-04", ""}));
    // Row 1 is 4-04: b's 7 in column 1 and a's unchanged 1800 in column 0, both four-digit values
    // with no decimals.
    QCOMPARE(QString::fromLatin1(Page()->ComparisonTexts()[1].Values[1].c_str()), QStringLiteral("7       "));
    QCOMPARE(QString::fromLatin1(Page()->ComparisonTexts()[1].Values[0].c_str()), QStringLiteral("1800    "));
  }

  void filesWithDefaultChoosesModelAndSources() {
    // The project's model is set before the dialog opens; the model list preselects it, and 401
    // sits at index 12 of the catalogue.
    project().HorsepowerCode = 401;
    const QString one = WriteQpr("one.qpr", 401, true, [](fv::ProjectData& p) { p.ParameterTable[6][0].Setting = 700; });
    const QString three = WriteQpr("three.qpr", 401, true, [](fv::ProjectData& p) { p.ParameterTable[2][1].Setting = 10; });
    QStringList models;
    int preselected = -1;
    bool stayedOpen = false;
    OnModal([&](QWidget* d) {
      QCOMPARE(d->windowTitle(), QStringLiteral("Compare Files with Default"));
      auto* model = platform::Control<QComboBox>(d, 109);
      auto* freq = platform::Control<QComboBox>(d, 112);
      QVERIFY(model && freq);
      for (int i = 0; i < model->count(); ++i) models << model->itemText(i);
      preselected = model->currentIndex();
      // Button 1 (OK) with no file chosen must leave the dialog open.
      PressButton(d, 1);  // nothing chosen: stays open
      stayedOpen = d->isVisible();
      platform::testing::QueueFileName(one);
      PressButton(d, 103);
      platform::testing::QueueFileName(three);
      // The middle file field is left empty; only the fields behind 103 and 107 get files.
      PressButton(d, 107);
      freq->setCurrentIndex(0);  // 50 Hz
      SaveShot(d, "compare_files_default_dialog");
      PressButton(d, 1);
    });
    QVERIFY(client_->Execute(CmCompareFilesDefault));
    QVERIFY(stayedOpen);
    QCOMPARE(models.size(), 26);
    // The list holds the catalogue's names in catalogue order, one entry for each of its 26
    // models.
    for (int i = 0; i < 26; ++i) QCOMPARE(models[i], QString::fromLatin1(fv::ModelCatalogue()[i].Name));
    QCOMPARE(preselected, 12);  // 401

    QCOMPARE(project().CompareKind, 3);
    // Base50Hz follows the frequency choice made in the dialog (index 0), and the model stays at
    // 401.
    QVERIFY(project().Base50Hz);
    QCOMPARE(project().HorsepowerCode, 401);
    // Only the first and third sources were given files, so the middle one is marked absent.
    QCOMPARE(project().CompareSourcePresent, (std::array<bool, 3>{true, false, true}));
    // Each file changed one slot from the defaults, and the two rows come out in group order:
    // 2-01, then 6-00.
    QCOMPARE(ListedCodes(Page(), 3), (QStringList{"2-01", "6-00", ""}));
    QCOMPARE(frame_->StatusText(MyFrame::StatusModel), QStringLiteral("Model: ZUTHA3400075"));
    SaveShot(frame_, "compare_kind3_page");
  }

  // Both file dialogs open with the focus in their first field (file 1's path), as the first
  // field of a dialog has it.
  void fileDialogsOpenOnTheirFirstField_data() {
    // Both comparison dialogs are run through the same focus check; each row gives the command
    // that opens one of them.
    QTest::addColumn<int>("command");
    QTest::newRow("File with File") << int(CmCompareFileFile);
    QTest::newRow("Files with Default") << int(CmCompareFilesDefault);
  }
  void fileDialogsOpenOnTheirFirstField() {
    QFETCH(int, command);
    bool seen = false, onFirst = false;
    QString focused;
    OnModal([&](QWidget* d) {
      seen = true;
      QWidget* w = d->focusWidget();
      // w is compared by identity with the first path field, so focus on any other control fails
      // the check.
      onFirst = w && w == platform::Control<QLineEdit>(d, 101);
      focused = w ? QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName()
                  : QStringLiteral("nothing");
      // Button 2 closes the dialog, so nothing is compared.
      PressButton(d, 2);
    });
    QVERIFY(client_->Execute(command));
    QVERIFY(seen);
    // On failure the message names the focused widget's class and object name.
    QVERIFY2(onFirst, qPrintable(QStringLiteral("the focus is on ") + focused));
  }

  void modelNotInTheCatalogueStartsOnTheFirstModel() {
    // 9999 is not a code in the catalogue, so no entry can be preselected for it and the list
    // falls back to index 0.
    project().HorsepowerCode = 9999;
    int preselected = -1;
    OnModal([&](QWidget* d) {
      preselected = platform::Control<QComboBox>(d, 109)->currentIndex();
      PressButton(d, 2);
    });
    QVERIFY(client_->Execute(CmCompareFilesDefault));
    QCOMPARE(preselected, 0);
    // Cancelling also leaves no document open.
    QVERIFY(!run().DocumentOpen);  // cancelled: nothing made
  }

  // An open project with one setting changed and marked unmodified; the checks below show the
  // failed comparison leaves all of this as it was.
  void missingFileShowsTheErrorAndLoadsNothing() {
    project().LadderPage = false;
    CreateProject();
    project().ParameterTable[3][2].Setting = 321;
    project().ProjectModified = false;
    const QString a = WriteQpr("a.qpr", 201, false);
    const QString b = WriteQpr("b.qpr", 201, false);
    OnModal([&](QWidget* d) {
      platform::testing::QueueFileName(a);
      PressButton(d, 103);
      platform::testing::QueueFileName(b);
      PressButton(d, 105);
      // b is removed after it was chosen, so the dialog accepts both names but reading b fails.
      QFile::remove(b);  // gone before OK
      // The answer for the error box is queued before OK, because the box comes up while the
      // dialog's OK is being handled.
      platform::testing::QueueAnswer(platform::AnswerOk);
      PressButton(d, 1);
    });
    // Beeps counted before the command, so exactly one new beep can be checked.
    const int beeps = platform::testing::BeepCount();
    QVERIFY(client_->Execute(CmCompareFileFile));
    QVERIFY(Logged(1010));
    QCOMPARE(ShownTexts().last(), QStringLiteral("Error opening file !!"));
    QCOMPARE(platform::testing::BeepCount(), beeps + 1);
    QVERIFY(!project().CompareDocument);
    QCOMPARE(project().CompareKind, 0);
    // The earlier edit of 3-02 (321) survives and the project keeps its name and unmodified state,
    // so nothing from the comparison was loaded.
    QCOMPARE(project().ParameterTable[3][2].Setting, 321);
    QCOMPARE(QString::fromStdString(project().ProjectFileName), QStringLiteral("None.qpr"));
    QVERIFY(!project().ProjectModified);
  }

  void nothingDifferingPaintsAnEmptyTable() {
    const QString a = WriteQpr("same.qpr", 201, false);
    // A file compared with itself has no differing rows, so the only listed row is the blank one.
    CompareTwo(a, a);
    QCOMPARE(project().ParameterRowCount, 0);
    ParameterPage* page = Page();
    QCOMPARE(ListedCodes(page, 1), QStringList{""});
    const QImage shot = page->grab().toImage();
    // Pixel positions are in page coordinates of the grabbed image.
    QCOMPARE(shot.pixelColor(565, 12), QColor(192, 192, 192));  // header cell of kind 2
    // The first row's value cells hold nothing but white between the column lines.
    for (int y = 38; y < 58; ++y)
      for (int x = 392; x < 748; ++x)
        if (x != 570) QCOMPARE(shot.pixelColor(x, y), QColor(Qt::white));
  }

  void comparisonFileOfAnUnknownKindShowsEveryPresentSource() {
    const QString a = WriteQpr("a.qpr", 201, false);
    const QString b = WriteQpr("b.qpr", 201, false, [](fv::ProjectData& p) { p.ParameterTable[2][3].Setting = 4; });
    CompareTwo(a, b);
    // Kind and source flags are changed on the project in memory before OpenAsFile; afterwards the
    // kind still reads 9.
    project().CompareKind = 9;  // as a damaged or foreign file would bring it
    project().CompareSourcePresent = {true, true, false};
    QVERIFY(OpenAsFile("odd.cmp"));
    QCOMPARE(project().CompareKind, 9);
    const QImage shot = Page()->grab().toImage();
    // The columns of kind 3: the default in red at 396, the two present sources beside it.
    QCOMPARE(shot.pixelColor(480, 50), QColor(Qt::black));  // the line at x 480
    QCOMPARE(shot.pixelColor(660, 50), QColor(Qt::black));
    // The row band is scanned until the first reddish pixel; finding one anywhere is enough.
    bool red = false;
    for (int y = 38; y < 58 && !red; ++y)
      for (int x = 396; x < 478 && !red; ++x) {
        const QColor c = shot.pixelColor(x, y);  // text is smoothed: reddish, not pure red
        red = c.red() > 150 && c.green() < 100 && c.blue() < 100;
      }
    QVERIFY(red);
  }

  void modifiedProjectIsOfferedForSavingFirst() {
    project().LadderPage = false;
    CreateProject();
    project().ProjectModified = true;
    const QString a = WriteQpr("a.qpr", 201, false);
    // Answering No to the save prompt lets the comparison go ahead without saving the project.
    platform::testing::QueueAnswer(platform::AnswerNo);  // "Do You Want To Save ?"
    CompareTwo(a, a);
    QVERIFY(Logged(1004));
    QVERIFY(project().CompareDocument);
  }

  void stationComparisonOverTheReadSeam() {
    // This check comes before the test's own read is installed.
    QVERIFY(client_->HasHandler(CmCompareInverterDefault));  // the link installs its read
    CompareCommands* compare = CompareCommands::Of(frame_);
    QVERIFY(compare);
    int readStation = 0;
    bool readFails = false;
    // The second function reports the current station, 3; the station list is indexed from station
    // 1, so 3 gives the preselected index 2 checked below.
    compare->SetStationRead([&](int station) -> std::optional<fv::parameters::StationValues> {
      readStation = station;
      // With readFails set the read returns nothing; the later part of the test uses this to show
      // that a failed read changes nothing.
      if (readFails) return std::nullopt;
      // As the parameter Read does: the drive's model, a project, its defaults.
      project().HorsepowerCode = 205;
      if (!run().DocumentOpen) files()->CreateProject();
      client_->SendDocumentNotification(NotifyParametersRead);
      // Value-initialised, then filled with the project's defaults, so only the two slots set
      // below differ: 3-02 and 8-02.
      fv::parameters::StationValues values{};
      for (int g = 0; g < fv::kGroupCount; ++g)
        for (int s = 0; s < fv::kSlotsPerGroup; ++s) values[g][s] = project().ParameterTable[g][s].DefaultValue;
      values[3][2] = 50;
      values[8][2] = 9;
      return values;
    }, [] { return 3; });
    QVERIFY(client_->HasHandler(CmCompareInverterDefault));

    // Not linked: the link message, nothing else.
    platform::testing::QueueAnswer(platform::ButtonOk);
    QVERIFY(client_->RunDirect(CmCompareInverterDefault));
    // With the station not linked, the only result is the dialog logged as 9; the read is never
    // called, so readStation stays 0.
    QVERIFY(Logged(9, "dialog"));
    QCOMPARE(readStation, 0);

    run().StationLinked = true;
    int preselected = -1;
    // station and base50 are copied into the modal handler because it runs later, during Execute,
    // after answer has returned.
    auto answer = [&](int station, bool base50) {
      OnModal([&, station, base50](QWidget* d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Compare Inverter with Default"));
        auto* list = platform::Control<QComboBox>(d, 103);
        // One list entry for each station from 1 to 254.
        QCOMPARE(list->count(), 254);
        preselected = list->currentIndex();
        list->setCurrentIndex(station - 1);
        // Index 0 is 50 Hz, as in the Files with Default dialog.
        platform::Control<QComboBox>(d, 106)->setCurrentIndex(base50 ? 0 : 1);
        SaveShot(d, "compare_inverter_dialog");
        PressButton(d, 1);
      });
    };
    answer(5, true);
    QVERIFY(client_->Execute(CmCompareInverterDefault));
    QCOMPARE(preselected, 2);
    QCOMPARE(readStation, 5);
    QCOMPARE(project().CompareKind, 1);
    QVERIFY(project().Base50Hz);
    // The source name and the link status field both show the station as three digits: 5 gives
    // 005.
    QCOMPARE(QString::fromStdString(project().CompareSourceNames[0]), QStringLiteral("Station_005"));
    QCOMPARE(ListedCodes(Page(), 3), (QStringList{"3-02", "8-02", ""}));
    QCOMPARE(frame_->StatusText(MyFrame::StatusLink), QStringLiteral("Linking   005"));
    QCOMPARE(frame_->StatusText(MyFrame::StatusModel), QStringLiteral("Model: xxxxxxxxxxxx"));
    QCOMPARE(frame_->StatusText(MyFrame::StatusFileName), QStringLiteral("None.cmp"));
    SaveShot(frame_, "compare_kind1_page");

    // A failed read keeps the page and kind: here a ladder project.
    project().ProjectModified = false;
    // A ladder project that is not a comparison; after the failed read both flags must be the same
    // as before.
    project().LadderPage = true;
    project().CompareDocument = false;
    readFails = true;
    answer(7, false);
    QVERIFY(client_->Execute(CmCompareInverterDefault));
    QCOMPARE(readStation, 7);
    QVERIFY(project().LadderPage);
    QVERIFY(!project().CompareDocument);
    // Clearing the read also removes the command's handler.
    compare->SetStationRead(nullptr);
    QVERIFY(!client_->HasHandler(CmCompareInverterDefault));
  }
};

QTEST_MAIN(ParamPageCompareTest)
#include "parampage_compare.moc"
