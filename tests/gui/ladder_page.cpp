// The ladder page as drawn: geometry probes of contacts, links through comment lines and the
// block information box, the strip and header, and a screenshot of a populated page.
#include "ladder_harness.h"

using namespace ladderharness;
using namespace fv::app;

class LadderPageTest : public QObject {
  Q_OBJECT
 private:
  static bool IsWire(QRgb c) { return qBlue(c) > 100 && qRed(c) < 80 && qGreen(c) < 80; }
  static bool IsBlack(QRgb c) { return qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) < 60; }

  static void Populate(Page& p) {
    p.SetContact(0, 0, "I1");
    p.SetContact(0, 2, "i2");
    p.SetContact(0, 4, "--");
    p.SetCoil(0, "Q1");
    p.SetContact(1, 0, "M3");
    p.SetLink(1, 1);
    p.SetContact(1, 2, "D-");
    p.SetCoil(1, "M3", fv::kOutputTypeBytes[2]);
    p.SetContact(2, 0, "T1");
    p.SetCoil(2, "T1");
    p.SetContact(3, 0, "C2");
    p.SetCoil(3, "C2");
    p.SetCoil(4, "Q2", fv::kOutputTypeBytes[3]);
    p.SetContact(4, 0, "q1");
    p.SetCoil(5, "M5", fv::kOutputTypeBytes[4]);
    p.SetContact(5, 0, "F1");
    fv::SetFixedText(p.Prog().Symbols.label[0], "START");
    fv::SetFixedText(p.Prog().Symbols.label[7], "MOTOR_ON");
    p.Prog().InsertCommentLine(3);
    fv::SetFixedText(p.Prog().LineComments[3].text[0], "Timer T1 drives the counter C2");
    fv::SetFixedText(p.Prog().LineComments[3].text[1], "second comment text");
  }

 private Q_SLOTS:
  void initTestCase() {
    std::string error;
    QVERIFY2(platform::BindTexts(&error), error.c_str());
  }

  void populatedPageScreenshot() {
    Page p;
    Populate(p);
    p.Cursor(2, 6);  // T1 coil: the block box shows the timer
    const QImage image = p.Grab();
    SaveShot(image, "ladder_page");
    const int X = p.X();
    // The I1 contact's bars at J+25 and J+35, m-10 (line 0: T = 35, m = 65); the cursor is elsewhere.
    QVERIFY(IsWire(image.pixel(X + 40 + 25, 55)));
    QVERIFY(IsWire(image.pixel(X + 40 + 35, 75)));
    QVERIFY(!IsWire(image.pixel(X + 40 + 30, 55)));
    // The coil's circle: its left edge at J+21, level with the wire (J = X+400).
    QVERIFY(IsWire(image.pixel(X + 400 + 21, 65)));
    // Block box frame of T1 on page row 2 (not the last): B = T = 155.
    QVERIFY(IsBlack(image.pixel(X + 476, 155 + 50)));
    QVERIFY(IsBlack(image.pixel(X + 530, 155)));
    QVERIFY(IsBlack(image.pixel(X + 470, 155 + 30)));  // connector level with the coil wire
    p.page->Notify(fv::app::NotifyTimerTick);  // the tick publishes the box's block for the poll
    QCOMPARE(p.run.InfoBlockKind, 1);
    QCOMPARE(p.run.InfoBlockNumber, 1);
  }

  void cursorCellIsTinted() {
    Page p;
    p.Cursor(0, 3);
    const QImage image = p.Grab();
    const QRgb tinted = image.pixel(p.X() + 40 + 3 * 60 + 5, 40);
    QCOMPARE(QColor(tinted), QColor(0, 128, 128));
    QCOMPARE(QColor(image.pixel(p.X() + 40 + 2 * 60 + 5, 40)), QColor(Qt::white));
  }

  void linkThroughThreeCommentLines() {
    Page p;
    p.SetContact(0, 0, "I1");
    p.SetContact(1, 0, "I2");
    p.SetLink(1, 1);  // link cell 1 of line 0 gets code 2 (down), of line 1 code 9 (up)
    for (int i = 0; i < 3; ++i) p.Prog().InsertCommentLine(1);
    p.Prog().RebuildJunctions();
    p.Cursor(0, 0);
    const QImage image = p.Grab();
    const int x = p.X() + 130;
    for (int row = 1; row <= 3; ++row) QVERIFY2(IsWire(image.pixel(x, 35 + 60 * row + 30)), qPrintable(QString::number(row)));
    QVERIFY(IsWire(image.pixel(x, 35 + 60 * 4 + 10)));  // into line I2 from the top
    QVERIFY(!IsWire(image.pixel(x, 35 + 60 * 4 + 50)));  // and no further
    SaveShot(image, "ladder_links_through_comments");
  }

  void blockBoxOnLastPageRow() {
    Page p;
    const int rows = p.run.LadderRowsVisible;
    const int last = rows - 1;
    p.SetCoil(last, "C2");
    p.Cursor(last, 6);
    const QImage image = p.Grab();
    const int T = 35 + 60 * last;
    const int B = T - 60;
    QVERIFY(IsBlack(image.pixel(p.X() + 476, B + 50)));
    QVERIFY(IsBlack(image.pixel(p.X() + 540, B)));
    QVERIFY(IsBlack(image.pixel(p.X() + 540, B + 102)));
    QVERIFY(!IsBlack(image.pixel(p.X() + 540, T + 102)));
    p.page->Notify(fv::app::NotifyTimerTick);  // the tick publishes the box's block for the poll
    QCOMPARE(p.run.InfoBlockKind, 2);
    QCOMPARE(p.run.InfoBlockNumber, 2);

    // A mode-7 timer there gets two sections that end 19 pixels above the page bottom.
    p.SetCoil(last, "T4");
    p.Prog().TimerTable[4].d[0] = 0x70;
    const QImage two = p.Grab();
    const int B2 = T + 60 * (rows - last) - 223;
    const int bottom = 35 + 60 * rows;
    QCOMPARE(B2 + 204, bottom - 19);
    QVERIFY(IsBlack(two.pixel(p.X() + 540, B2)));
    QVERIFY(IsBlack(two.pixel(p.X() + 540, B2 + 204)));

    // A coil whose number names no table entry shows no box and publishes none.
    p.SetCoil(last, "C0");
    p.Grab();
    p.page->Notify(fv::app::NotifyTimerTick);  // the tick publishes the box's block for the poll
    QCOMPARE(p.run.InfoBlockKind, 0);

    // Moving to a Q1 coil takes the box away.
    p.SetCoil(0, "Q1");
    p.Cursor(0, 6);
    const QImage none = p.Grab();
    p.page->Notify(fv::app::NotifyTimerTick);  // the tick publishes the box's block for the poll
    QCOMPARE(p.run.InfoBlockKind, 0);
    QVERIFY(!IsBlack(none.pixel(p.X() + 476, 35 + 50)));
  }

  void bottomBorderAtTheEndOfTheProgram() {
    Page p;
    const int rows = p.run.LadderRowsVisible;
    const int bottom = 35 + 60 * rows;
    QVERIFY(!IsBlack(p.Grab().pixel(p.X() + 200, bottom)));  // more lines follow: dotted grey
    p.Cursor(39, 0);
    QVERIFY(IsBlack(p.Grab().pixel(p.X() + 200, bottom)));  // the 40 lines end here
  }

  void symbolDisplayModes() {
    Page p;
    p.SetContact(0, 0, "I1");
    fv::SetFixedText(p.Prog().Symbols.label[0], "STARTBUTTON1");
    p.Cursor(5, 0);
    const QRect nameArea(p.X() + 40 + 23, 36, 20, 14), symbolArea(p.X() + 41, 35 + 43, 58, 14);
    auto inked = [&](const QImage& img, const QRect& r) {
      for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
          if (IsBlack(img.pixel(x, y))) return true;
      return false;
    };
    const std::pair<int, std::pair<bool, bool>> modes[] = {{0, {true, true}}, {1, {true, false}}, {2, {false, true}}};
    for (auto [mode, expect] : modes) {
      p.page->Session().SymbolDisplayMode = mode;
      const QImage img = p.Grab();
      QCOMPARE(inked(img, nameArea), expect.first);
      QCOMPARE(inked(img, symbolArea), expect.second);
    }
  }

  void liveContactsAreGreenWhileSimulatingAndMagentaWhileMonitoring() {
    Page p;
    p.SetContact(0, 0, "I1");
    p.Cursor(5, 0);
    p.page->Simulator().image.Bit(fv::ElementKind::I, 1) = 1;
    const QPoint bar(p.X() + 40 + 25, 65);
    p.run.LadderLive = p.run.SimulationActive = true;
    QCOMPARE(QColor(p.Grab().pixel(bar)), QColor(0, 250, 0));
    p.run.SimulationActive = false;
    p.run.MonitorMode = true;
    QCOMPARE(QColor(p.Grab().pixel(bar)), QColor(255, 0, 255));
    p.page->Simulator().image.Bit(fv::ElementKind::I, 1) = 0;
    QVERIFY(IsWire(p.Grab().pixel(bar)));
  }

  void statusStripMarksUseAndClearsWhenOff() {
    Page p;
    p.SetContact(0, 0, "I3");
    const QImage on = p.Grab();
    auto inkedRow = [&](const QImage& img, int y) {
      for (int x = 4; x < 4 + 8 * 18; ++x)
        for (int dy = 0; dy < 14; ++dy)
          if (qBlue(img.pixel(x, y + dy)) > 150 && qRed(img.pixel(x, y + dy)) < 100) return true;
      return false;
    };
    QVERIFY(inkedRow(on, 121));  // '*' under I3
    p.run.ShowIoStatus = false;
    p.page->Notify(NotifyRedraw);
    QVERIFY(!inkedRow(p.Grab(), 121));
  }

  void scrollRangeFollowsCommentLines() {
    Page p;
    QCOMPARE(p.page->ScrollBar()->maximum(), 39);
    for (int i = 0; i < 120; ++i) p.Prog().InsertCommentLine(0);
    p.page->Notify(NotifyResetLadderScroll);
    QCOMPARE(p.page->ScrollBar()->maximum(), 159);
  }
};

QTEST_MAIN(LadderPageTest)
#include "ladder_page.moc"
