// The frame as the user sees it on the screen, under a window manager, at the screen size and
// scale the run was started with (tests/CMakeLists.txt runs it at 800x600, 1024x768, 1920x1080
// and at twice the scale): the status bar whole on the screen, the ladder page with its whole
// I/O strip, the document window filling the space between the toolbars.
#include <QApplication>
#include <QFile>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QtTest>

#include "app/platform/Fonts.h"
#include "app/ui/MyApp.h"
#include "app/ui/MyEditClient.h"
#include "project/ui/MyEditChild.h"
#include "support/AppFixture.h"

namespace {

// How long a window manager may take to decorate and place the frame.
constexpr int kSettleMs = 5000;

QRect GlobalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

QString Describe(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A line of the ladder page's I/O strip as the page draws it: its fixed-pitch font, black on
// white, at the screen's pixel density.
QImage StripLine(const QString& text, qreal ratio) {
  const QFont font = platform::PageFont("Courier New", "Liberation Mono", 13);
  const QFontMetrics metrics(font);
  QImage image(QSize(metrics.horizontalAdvance(text), metrics.height()) * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setFont(font);
  p.setPen(Qt::black);
  p.drawText(QPoint(0, metrics.ascent()), text);
  return image;
}

bool Dark(QRgb c) { return qGray(c) < 128; }

// Whether `needle`'s dark pixels lie, within a colour tolerance, somewhere in `hay` with their
// left edge inside columns [x0, x1).
bool Contains(const QImage& hay, const QImage& needle, int x0, int x1) {
  std::vector<QPoint> ink;
  for (int y = 0; y < needle.height(); ++y)
    for (int x = 0; x < needle.width(); ++x)
      if (Dark(needle.pixel(x, y))) ink.emplace_back(x, y);
  if (ink.empty()) return false;
  for (int top = 0; top + needle.height() <= hay.height(); ++top)
    for (int left = std::max(0, x0); left < x1 && left + needle.width() <= hay.width(); ++left) {
      size_t hits = 0;
      for (const QPoint& q : ink) {
        if (!Dark(hay.pixel(left + q.x(), top + q.y()))) break;
        ++hits;
      }
      if (hits == ink.size()) return true;
    }
  return false;
}

}  // namespace

class FrameScreenJourney : public QObject, guisupport::AppFixture {
  Q_OBJECT

  QScreen* Screen() const { return frame_->screen(); }

  // The program started with conveyor.plc named on its command line, its frame up and
  // decorated by the window manager.
  void StartWith(const QString& example) {
    NewStartFolder();
    const QString path = Path(example);
    QVERIFY(QFile::copy(QStringLiteral(FV_SOURCE_DIR "/examples/") + example, path));
    StartApp();
    app_->OpenStartFile(path);
    QVERIFY(QTest::qWaitForWindowExposed(frame_));
    // The window manager's title bar makes the outer rectangle taller than the client's.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
      QTRY_VERIFY_WITH_TIMEOUT(frame_->frameGeometry().height() > frame_->geometry().height(), kSettleMs);
    QTest::qWait(300);
  }

 private Q_SLOTS:
  void initTestCase() { guisupport::BindTexts(); }
  void cleanup() { app_.reset(); }

  // The status bar is the only feedback of Link, Write, Run, Stop and Password: its last row
  // of pixels must be on the screen, with the title bar the window manager added above.
  void statusBarIsWhollyOnTheScreen() {
    StartWith(QStringLiteral("conveyor.plc"));
    const QRect area = Screen()->availableGeometry();
    QTRY_VERIFY2_WITH_TIMEOUT(area.contains(GlobalRect(frame_->statusBar())),
                              qPrintable(QStringLiteral("status bar %1 on the screen's area %2")
                                             .arg(Describe(GlobalRect(frame_->statusBar())), Describe(area))),
                              kSettleMs);
    QVERIFY2(area.contains(frame_->frameGeometry()),
             qPrintable(QStringLiteral("frame with its decorations %1 inside %2")
                            .arg(Describe(frame_->frameGeometry()), Describe(area))));
    QVERIFY(frame_->statusBar()->isVisible());
  }

  // The document window takes the space between the toolbars: no grey band above the ladder
  // toolbar, and nothing of it hidden under the toolbar or the status bar.
  void documentWindowFillsTheSpaceBetweenTheToolbars() {
    StartWith(QStringLiteral("conveyor.plc"));
    QMdiSubWindow* document = client_->DocumentWindow();
    QVERIFY(document);
    const QRect room = client_->viewport()->rect();
    QTRY_VERIFY2_WITH_TIMEOUT(room.contains(document->geometry()) && room.bottom() - document->geometry().bottom() <= 4,
                              qPrintable(QStringLiteral("document %1 in the space %2")
                                             .arg(Describe(document->geometry()), Describe(room))),
                              kSettleMs);
  }

  // The ladder page shows its I/O strip down to the "AIN   R1 R2" row, as the screen shows it.
  void ladderPageShowsItsWholeIoStrip() {
    StartWith(QStringLiteral("conveyor.plc"));
    auto* page = client_->DocumentWindow()->findChild<QWidget*>(QStringLiteral("LadderPage"));
    QVERIFY(page);
    QTest::qWait(200);
    const QRect at = GlobalRect(page);
    const QRect shown = at.intersected(Screen()->geometry());
    const QImage screen = Screen()->grabWindow(0, shown.x() - Screen()->geometry().x(),
                                               shown.y() - Screen()->geometry().y(), shown.width(), shown.height())
                              .toImage();
    const qreal ratio = screen.width() / qreal(shown.width());
    // The strip is written from x = 4 of the page.
    const int from = int(2 * ratio), to = int(8 * ratio);
    QVERIFY2(Contains(screen, StripLine(QStringLiteral("TM2 Status:"), ratio), from, to), "the strip is drawn");
    QVERIFY2(Contains(screen, StripLine(QStringLiteral("AIN   R1 R2"), ratio), from, to),
             "the strip's last row \"AIN   R1 R2\" is on the screen");
  }
};

QTEST_MAIN(FrameScreenJourney)
#include "frame_screen.moc"
