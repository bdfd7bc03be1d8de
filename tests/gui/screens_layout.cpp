// What a small or a high-density screen shows: the Ladder Tools letters and the ladder page's
// rows in the space the page has.
#include <QApplication>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "app/CommandIds.h"
#include "app/KeyCodes.h"
#include "app/ui/MyApp.h"
#include "app/ui/MyEditClient.h"
#include "ladder/ui/LadderPage.h"
#include "project/ui/MyEditChild.h"
#include "support/AppFixture.h"

using namespace fv::app;

namespace {

// The rows and columns of `image` holding the glyph's letter colour (dark blue).
QRect LetterInk(const QImage& image) {
  QRect ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.alpha() > 128 && c.blue() > 100 && c.red() < 60 && c.green() < 60) ink |= QRect(x, y, 1, 1);
    }
  return ink;
}

}  // namespace

class LayoutTest : public QObject, guisupport::AppFixture {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { guisupport::BindTexts(); }
  void init() { StartApp(); }
  void cleanup() { app_.reset(); }

  void ladderToolLettersAreAtLeastTheToolbarsTextSize() {
    project().LadderPage = true;
    QVERIFY(OpenAsFile(QStringLiteral("tools.plc")));  // the tools are enabled on a ladder page
    QToolBar* bar = frame_->LadderToolbar();
    QVERIFY(bar);
    const int capHeight = QFontMetrics(bar->font()).capHeight();
    // Tools 1..9, the element kinds with their letters I, Q, M, T, C, G, H, F, D.
    std::vector<QImage> seen;
    for (int tool = 1; tool <= 9; ++tool) {
      QAction* action = frame_->ToolbarAction(ToolCommand(tool));
      QVERIFY(action);
      QToolButton* button = nullptr;
      for (QToolButton* b : bar->findChildren<QToolButton*>())
        if (b->defaultAction() == action) button = b;
      QVERIFY(button);
      const QSize size = button->iconSize();
      const QImage plain = action->icon().pixmap(size, 1.0).toImage();
      const QRect ink = LetterInk(plain);
      QVERIFY2(ink.height() >= capHeight,
               qPrintable(QStringLiteral("%1: letter %2 px, text %3 px").arg(action->text()).arg(ink.height()).arg(capHeight)));
      // On a double-density screen the picture has twice the pixels, drawn at that density.
      const QPixmap dense = action->icon().pixmap(size, 2.0);
      QCOMPARE(dense.devicePixelRatio(), 2.0);
      QCOMPARE(dense.size(), size * 2);
      QVERIFY(LetterInk(dense.toImage()).height() >= 2 * capHeight);
      // As the bar paints the button: the glyph is not shrunk to fit a common button size.
      QVERIFY(action->isEnabled());
      const QRect painted = LetterInk(button->grab().toImage());
      QVERIFY2(painted.height() >= capHeight, qPrintable(QStringLiteral("%1 painted %2 px").arg(action->text()).arg(painted.height())));
      for (const QImage& other : seen) QVERIFY(other != plain);
      seen.push_back(plain);
    }
  }

  void ladderRowsFollowTheSpaceThePageHas() {
    project().LadderPage = true;
    MyEditChild* document = OpenAsFile(QStringLiteral("rows.plc"));
    QVERIFY(document);
    auto* page = dynamic_cast<LadderPage*>(document->LadderPageObject());
    QVERIFY(page);
    QMdiSubWindow* window = client_->DocumentWindow();
    QVERIFY(window);
    run().LadderRowsVisible = 10;
    // The page three pixels short of ten rows and their bottom border: nine rows, none cut.
    const QSize chrome = window->size() - page->size();
    window->resize(window->width(), 35 + 60 * 10 + 2 - 3 + chrome.height());
    QTRY_COMPARE(page->height(), 35 + 60 * 10 + 2 - 3);
    QCOMPARE(page->Editor().Rows(), 9);
    QCOMPARE(page->ScrollBar()->pageStep(), 9);
    // Room for all ten.
    window->resize(window->width(), 35 + 60 * 10 + 2 + chrome.height());
    QTRY_COMPARE(page->Editor().Rows(), 10);
    // A window forced small: one row, and scroll bars to reach the rest of the page.
    window->resize(300, 120);
    QTRY_COMPARE(page->Editor().Rows(), 1);
    auto* area = document->findChild<QScrollArea*>(QStringLiteral("LadderPageArea"));
    QVERIFY(area);
    QTRY_VERIFY(area->horizontalScrollBar()->isVisible());
    QVERIFY(area->horizontalScrollBar()->maximum() > 0);
    // The keys still move the cursor and the page keeps it in view.
    client_->HandleKeyDown(VkDown);
    QCOMPARE(page->Editor().CursorLine(), 1);
    QCOMPARE(page->Editor().TopLine, 1);
  }
};

QTEST_MAIN(LayoutTest)
#include "screens_layout.moc"
