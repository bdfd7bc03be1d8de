// The page renderer: device scales for the five printer resolutions and for others, font cell
// heights as the layout asks, and the operations landing where the layout puts them.
#include "print/PageLayout.h"
#include "print/ui/PageRenderer.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QtTest>

class PrintRenderTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void deviceScale_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("set");
    QTest::addColumn<double>("scale");
    QTest::newRow("600") << 600 << 600 << 5.0;
    QTest::newRow("1200") << 1200 << 1200 << 10.0;
    QTest::newRow("360") << 360 << 360 << 3.0;
    QTest::newRow("300") << 300 << 300 << 2.5;
    QTest::newRow("180") << 180 << 180 << 1.5;
    // Outside the five sets: the 600 dpi layout, scaled so a unit stays 1/120 inch.
    QTest::newRow("720") << 720 << 600 << 6.0;
    QTest::newRow("96") << 96 << 600 << 0.8;
  }
  void deviceScale() {
    QFETCH(int, dpi);
    QFETCH(int, set);
    QFETCH(double, scale);
    const fv::print::ui::DeviceScale s = fv::print::ui::ScaleForDevice(dpi, dpi);
    QCOMPARE(s.set->dpi, set);
    QCOMPARE(s.x, scale);
    QCOMPARE(s.y, scale);
  }

  void fontsTakeTheFaceOrItsTwinAtTheCellHeight() {
    fv::print::Page page;
    page.unitPixels = 5;
    page.fonts = {fv::print::FontDef{"Courier New", "Liberation Mono", 18.8, 400},
                  fv::print::FontDef{"Courier New", "Liberation Mono", 22.56, 700},
                  fv::print::FontDef{"Courier New", "Liberation Mono", 22.56, 400},
                  fv::print::FontDef{"Times New Roman", "Liberation Serif", 22.56, 400},
                  fv::print::FontDef{"Times New Roman", "Liberation Serif", 18.8, 400}};
    const auto fonts = fv::print::ui::MakePageFonts(page, 5);
    for (int i = 0; i < fv::print::kFontRoleCount; ++i) {
      const QFont& f = fonts.font[static_cast<size_t>(i)];
      const QString family = QFontInfo(f).family();
      QVERIFY2(family.contains(i >= 3 ? "Times" : "Courier") || family.contains(i >= 3 ? "Serif" : "Mono"),
               qPrintable(family));
      const QFontMetricsF m(f);
      QVERIFY(std::abs(m.ascent() + m.descent() - page.fonts[static_cast<size_t>(i)].height * 5) < 2.0);
    }
    QVERIFY(fonts.font[1].bold());
    // Monospaced: ten characters take ten advances, 0.6 em each.
    const QFontMetricsF text(fonts.font[0]);
    QVERIFY(std::abs(text.horizontalAdvance(QStringLiteral("0123456789")) - 10 * text.horizontalAdvance('0')) < 0.5);
  }

  void operationsLandWhereTheLayoutPutsThem() {
    fv::print::Page page;
    page.unitPixels = 2.5;
    page.penWidths = {0.8, 0.8, 0.53, 0.8, 1.07, 1.33};
    page.fonts.fill(fv::print::FontDef{"Courier New", "Liberation Mono", 18.8, 400});
    fv::print::DrawOp line;
    line.kind = fv::print::DrawOp::Kind::Line;
    line.x1 = 10, line.y1 = 40, line.x2 = 200, line.y2 = 40;  // units
    page.ops.push_back(line);
    fv::print::DrawOp text;
    text.kind = fv::print::DrawOp::Kind::Text;
    text.x1 = 20, text.y1 = 100;
    text.text = "MMMM";
    text.colour = fv::print::kSymbolColour;
    page.ops.push_back(text);
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    fv::print::ui::RenderPage(painter, page, 2.5, 2.5);
    painter.end();
    QCOMPARE(QColor(image.pixel(250, 100)), QColor(Qt::black));   // on the line at y 40 x 2.5
    QCOMPARE(QColor(image.pixel(250, 110)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(20, 100)), QColor(Qt::white));    // left of its start
    // The text is blue and starts at (50, 250) pixels, its top at the op's y.
    bool blue = false, above = false;
    for (int y = 230; y < 300; ++y)
      for (int x = 50; x < 130; ++x) {
        const QColor c(image.pixel(x, y));
        if (c.blue() > 150 && c.red() < 100) (y < 250 ? above : blue) = true;
      }
    QVERIFY(blue);
    QVERIFY(!above);
  }
};

QTEST_MAIN(PrintRenderTest)
#include "print_render.moc"
