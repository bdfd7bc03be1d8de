// The ladder page inside the program: a ladder file opened through File > Open, keys arriving
// at the client, the toolbar's tools, Edit > Symbol and the Mark popup's commands; a screenshot
// of the whole frame.
#include "ladder_harness.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>

#include "app/CommandIds.h"
#include "app/ui/MyApp.h"
#include "app/ui/MyEditClient.h"
#include "project/ui/MyEditChild.h"
#include "support/AppFixture.h"

using namespace ladderharness;
using namespace fv::app;

class LadderAppTest : public QObject, guisupport::AppFixture {
  Q_OBJECT
  LadderPage* page_ = nullptr;

 private Q_SLOTS:
  void initTestCase() { guisupport::BindTexts(); }

  void init() {
    StartApp();
    // The project is filled in before OpenAsFile, so the document window is built from this
    // content.
    fv::ProjectData& project = app_->Project();
    project.LadderPage = true;
    uint8_t* line = project.Ladder.Line(0);
    line[0] = 'I';
    line[1] = '1';
    line[10] = 'Q';
    line[11] = '1';
    line[9] = fv::kOutputTypeBytes[1];
    // The cells were written byte by byte, so the junction data is rebuilt to match them.
    project.Ladder.RebuildJunctions();
    MyEditChild* document = OpenAsFile(QStringLiteral("app.plc"));
    QVERIFY(document);
    // page_ is null if the document's page object is not a LadderPage, and QVERIFY2 then stops
    // init.
    page_ = dynamic_cast<LadderPage*>(document->LadderPageObject());
    QVERIFY2(page_, "the document window builds the ladder page");
    QVERIFY(document->ShowsLadderPage());
  }

  void cleanup() { app_.reset(); }

  void keysReachThePage() {
    client_->HandleKeyDown(VkDown);
    client_->HandleKeyUp(VkDown);
    client_->HandleKeyDown(VkRight);
    client_->HandleKeyUp(VkRight);
    QCOMPARE(page_->Editor().CursorLine(), 1);
    QCOMPARE(page_->Editor().CursorColumn, 1);
    client_->HandleKeyDown(VkA + ('L' - 'A'));
    client_->HandleKeyUp(VkA + ('L' - 'A'));
    QCOMPARE(int(app_->Project().Ladder.LineFlags(1)[2]), int(fv::kVerticalLinkFlag));
    QVERIFY(app_->Project().ProjectModified);
    // UiBusy false shows the key handling has finished.
    QVERIFY(!app_->Run().UiBusy);
  }

  void toolbarToolAndMarkCommands() {
    QVERIFY(client_->Execute(ToolCommand(10)));  // horizontal wire
    QCOMPARE(page_->Editor().SelectedTool, 10);
    page_->Editor().HitTest(app_->Run().ToolAnchorX1 + 40 + 150, 35 + 60 + 30, app_->Run().ToolAnchorX1);
    page_->Editor().LeftPress();
    QCOMPARE(fv::ContactText(app_->Project().Ladder.Line(1) + 3), std::string("--"));
    // Mark line 1 and copy it through the popup's commands.
    page_->Editor().HitTest(app_->Run().ToolAnchorX1 + 100, 35 + 30, app_->Run().ToolAnchorX1);
    // Cut is disabled until a mark is started. After Mark Start it is enabled, and Copy fills the
    // editor's clipboard, which in turn enables Paste.
    QVERIFY(!page_->PopupEnabled(fv::app::CmMarkCut));
    page_->PopupCommand(fv::app::CmMarkStart);
    QVERIFY(page_->PopupEnabled(fv::app::CmMarkCut));
    page_->PopupCommand(fv::app::CmMarkCopy);
    QVERIFY(page_->Editor().Clipboard.filled);
    QVERIFY(page_->PopupEnabled(fv::app::CmMarkPaste));
    SaveShot(client_->window(), "ladder_in_frame");
  }

  void symbolCommand() {
    // The handler is armed before RunDirect because the symbol dialog is modal and blocks. It
    // types START into field 113 and clicks control 1, which becomes label 0.
    WhenModal([](QDialog* d) {
      Ctl<QLineEdit>(d, 113)->setText(QStringLiteral("START"));
      Click(d, 1);
    });
    QVERIFY(client_->RunDirect(CmSymbol));
    QCOMPARE(QString(app_->Project().Ladder.Symbols.label[0]), QStringLiteral("START"));
    QVERIFY(app_->Project().ProjectModified);
  }
};

QTEST_MAIN(LadderAppTest)
#include "ladder_app.moc"
