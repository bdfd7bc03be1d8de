// The print preview's zoom as a user meets it on the parameter table (six pages): the page
// fills the window when it opens (fit page), + and - make it larger and smaller, the box above
// it offers fit width and 100 % (the printed size), and paging keeps the zoom. The page is
// measured on the screen: the white sheet on the grey ground of the preview window.
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QScreen>
#include <QtTest>

#include "app/platform/Texts.h"
#include "print/ui/MyEditChild3.h"
#include "print/ui/PrintCommands.h"
#include "support/AppFixture.h"
#include "support/Journey.h"

using journey::ModalWindow;

namespace {

// The preview's page outline at its own scale: (120, 10)-(637, 465) pixels at 0.45 pixels per
// layout unit of 1/120 inch.
constexpr double kOutlineUnits = (637 - 120) / 0.45;

// The white sheet in the preview window: its bounding box below the zoom bar.
QRect Sheet(QWidget* preview) {
  const QImage image = preview->grab().toImage().convertToFormat(QImage::Format_RGB32);
  QRect box;
  for (int y = 40; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (qRed(line[x]) == 255 && qGreen(line[x]) == 255 && qBlue(line[x]) == 255) box |= QRect(x, y, 1, 1);
  }
  return box;
}

}  // namespace

class PreviewZoom : public QObject, guisupport::AppFixture {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { guisupport::BindTexts(); }
  void cleanup() { app_.reset(); }

  void thePageFillsTheWindowAndZooms() {
    StartApp();
    // The parameter table: six pages.
    const QString qpr = journey::CopyExample("conveyor.qpr", start_->path());
    app_->OpenStartFile(qpr);
    frame_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame_));
    PrintCommands* print = PrintCommands::Of(frame_);
    QVERIFY(print);
    auto preview = [print]() -> QWidget* { return print->Preview(); };
    QRect before;
    auto zoomBox = [preview]() -> QComboBox* { return preview() ? preview()->findChild<QComboBox*>() : nullptr; };
    // The page's width at the printed size on this screen.
    const double printed = kOutlineUnits * frame_->logicalDpiX() / 120.0;

    journey::User user;
    // File > Print Preview.
    user.Keys("Alt+F V")
        .WaitUntil(QStringLiteral("the preview"), [&] { return preview() && preview()->isVisible(); })
        .Pause(500)
        .Shot(QStringLiteral("journey_preview_fit_page"))
        .Check([&] {
          QCOMPARE(print->Preview()->PageCount(), 6);  // 156 rows, 27 a page
          const QRect sheet = Sheet(preview());
          const QSize room = preview()->size();
          // Whole, and as large as the window allows in one direction.
          QVERIFY2(sheet.bottom() < room.height() - 2 && sheet.right() < room.width() - 20, "the whole page shows");
          QVERIFY2(sheet.height() >= room.height() - 80 || sheet.width() >= room.width() - 60,
                   qPrintable(QStringLiteral("the page %1x%2 fills the window %3x%4")
                                  .arg(sheet.width()).arg(sheet.height()).arg(room.width()).arg(room.height())));
          before = sheet;
        })
        .Keys("+")
        .Check([&] { QVERIFY2(Sheet(preview()).width() > before.width() * 1.02, qPrintable(QStringLiteral("+ makes the page larger than %1: %2").arg(before.width()).arg(Sheet(preview()).width()))); })
        .Keys("- -")
        .Check([&] { QVERIFY2(Sheet(preview()).width() < before.width() * 0.98, "- makes it smaller"); })
        // The zoom box: Fit width.
        .Click(zoomBox)
        .WaitUntil(QStringLiteral("the zoom list"), [] { return QApplication::activePopupWidget() != nullptr; })
        .Keys("Home Down Return")
        .Shot(QStringLiteral("journey_preview_fit_width"))
        .Check([&] {
          QCOMPARE(zoomBox()->currentText(), platform::Text(7056));
          QVERIFY2(Sheet(preview()).width() >= preview()->width() * 0.9,
                   qPrintable(QStringLiteral("the page (%1) is as wide as the window (%2)")
                                  .arg(Sheet(preview()).width()).arg(preview()->width())));
        })
        // 100 %: the printed size.
        .Click(zoomBox)
        .WaitUntil(QStringLiteral("the zoom list"), [] { return QApplication::activePopupWidget() != nullptr; })
        .Keys("Home Down Down Down Down Down Down Down Return")
        .Shot(QStringLiteral("journey_preview_100"))
        .Check([&] {
          QCOMPARE(zoomBox()->currentText(), QStringLiteral("100 %"));
          QVERIFY2(std::abs(Sheet(preview()).width() - printed) <= 5,  // less the frame line
                   qPrintable(QStringLiteral("%1 wide, printed %2").arg(Sheet(preview()).width()).arg(printed)));
        })
        // Paging keeps the zoom.
        .Keys("PgDown")
        .Check([&] {
          QCOMPARE(print->Preview()->CurrentPage(), 1);
          QCOMPARE(zoomBox()->currentText(), QStringLiteral("100 %"));
          QVERIFY(std::abs(Sheet(preview()).width() - printed) <= 5);
        })
        .Keys("PgUp")
        .Check([&] { QCOMPARE(print->Preview()->CurrentPage(), 0); });
    QVERIFY2(user.Walk(), qPrintable(user.Failure()));
  }
};

QTEST_MAIN(PreviewZoom)
#include "preview_zoom.moc"
