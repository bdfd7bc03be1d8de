// File > Compare > Files with Default as the user walks it under a window manager: the path
// fields show that they take no typing, the files come through the file dialog, and the
// comparison page heads its columns with the whole file names; a file gone before OK gives an
// error box whose caption is not cut.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QtTest>

#include "app/platform/Fonts.h"
#include "app/platform/Texts.h"
#include "app/ui/MyApp.h"
#include "app/ui/MyEditClient.h"
#include "parameters/ui/ParameterPage.h"
#include "project/ui/MyEditChild.h"
#include "support/AppFixture.h"
#include "support/Dialogs.h"

namespace {

constexpr int kPath1 = 101, kPath2 = 104, kPath3 = 106, kButton1 = 103, kButton2 = 105;

QRect GlobalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// The width openbox's title bar needs for `title` (see journey_frame_tools.cpp).
int OpenboxTitleNeeds(const QString& title) {
  QFont font(QStringLiteral("Sans"));
  font.setPointSizeF(8);
  font.setBold(true);
  return int(QFontMetricsF(font).horizontalAdvance(title) + 0.5) + 110;
}

// A column header as the comparison page writes it: its sans font, black on the header grey.
QImage HeaderText(const QString& text, qreal ratio) {
  const QFont font = platform::PageFont("MS Sans Serif", "Liberation Sans", 14);
  const QFontMetrics metrics(font);
  QImage image(QSize(metrics.horizontalAdvance(text), metrics.height()) * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(QColor(192, 192, 192));
  QPainter p(&image);
  p.setFont(font);
  p.setPen(Qt::black);
  p.drawText(QPoint(0, metrics.ascent()), text);
  return image;
}

bool Dark(QRgb c) { return qGray(c) < 96; }

// Closes a modal window that a failed check left up, so the command under test returns.
struct CloseWhenDone {
  QWidget* window;
  ~CloseWhenDone() {
    if (window && window->isVisible()) window->close();
  }
};

// Whether all of `needle`'s dark pixels are dark somewhere in `hay`.
bool Contains(const QImage& hay, const QImage& needle) {
  std::vector<QPoint> ink;
  for (int y = 0; y < needle.height(); ++y)
    for (int x = 0; x < needle.width(); ++x)
      if (Dark(needle.pixel(x, y))) ink.emplace_back(x, y);
  if (ink.empty()) return false;
  for (int top = 0; top + needle.height() <= hay.height(); ++top)
    for (int left = 0; left + needle.width() <= hay.width(); ++left) {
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

class FrameCompareJourney : public QObject, guisupport::AppFixture {
  Q_OBJECT

  void Menu(QList<Qt::Key> keys) {
    // The window manager may let a request to activate pass by while it is busy: ask again.
    for (int i = 0; i < 50 && QApplication::activeWindow() != frame_; ++i) {
      frame_->activateWindow();
      QTest::qWait(100);
    }
    QVERIFY(QApplication::activeWindow() == frame_);
    QTest::keyClick(frame_, keys.takeFirst(), Qt::AltModifier);
    for (Qt::Key key : keys) {
      QTRY_VERIFY(QApplication::activePopupWidget());
      QWidget* popup = QApplication::activePopupWidget();
      QTest::keyClick(popup, key);
      if (key != keys.back()) QTRY_VERIFY(QApplication::activePopupWidget() != popup);
    }
  }

  static void Click(QWidget* window, int id) {
    auto* button = platform::Control<QAbstractButton>(window, id);
    QVERIFY2(button, qPrintable(QString::number(id)));
    QTest::mouseClick(button, Qt::LeftButton);
  }

  // The file dialog that the path button opens: the path in its name field (put there whole, as
  // a paste does, so the field's completion list does not take the keys), Enter.
  static void ChooseThroughFileDialog(QWidget* compare, int button, const QString& path) {
    guisupport::OnModal([path](QWidget* w) {
      const CloseWhenDone guard{w};
      auto* dialog = qobject_cast<QFileDialog*>(w);
      QVERIFY2(dialog, qPrintable(w->metaObject()->className()));
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      QVERIFY(name);
      name->setFocus();
      name->setText(path);
      QTest::keyClick(name, Qt::Key_Return);
    });
    Click(compare, button);
    QTRY_COMPARE(QApplication::activeModalWidget(), compare);
  }

 private Q_SLOTS:
  void initTestCase() {
    guisupport::BindTexts();
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs a window manager");
  }

  void init() {
    NewStartFolder();
    for (const char* name : {"conveyor_original.qpr", "conveyor.qpr"})
      QVERIFY(QFile::copy(QStringLiteral(FV_SOURCE_DIR "/examples/conveyor.qpr"), Path(QString::fromLatin1(name))));
    QVERIFY(QFile::copy(QStringLiteral(FV_SOURCE_DIR "/examples/conveyor.plc"), Path(QStringLiteral("conveyor.plc"))));
    StartApp();
    app_->OpenStartFile(Path(QStringLiteral("conveyor.plc")));
    QVERIFY(QTest::qWaitForWindowExposed(frame_));
  }

  void cleanup() { app_.reset(); }

  // The three path fields look like the dialog around them, not like white fields waiting for
  // typing, and typing changes nothing in them.
  void pathFieldsLookAsTheyActAndTakeNoTyping() {
    bool seen = false;
    guisupport::WhenModal([&](QDialog* d) {
      const CloseWhenDone guard{d};
      seen = true;
      QVERIFY(QTest::qWaitForWindowExposed(d));
      for (int id : {kPath1, kPath2, kPath3}) {
        auto* field = platform::Control<QLineEdit>(d, id);
        QVERIFY(field);
        const QImage look = field->grab().toImage();
        const QColor inside = look.pixelColor(look.width() / 2, look.height() / 2);
        QVERIFY2(inside != QColor(Qt::white) && inside == d->palette().color(QPalette::Window),
                 qPrintable(QStringLiteral("field %1 is %2").arg(id).arg(inside.name())));
      }
      auto* first = platform::Control<QLineEdit>(d, kPath1);
      QTest::mouseClick(first, Qt::LeftButton);
      QTest::keyClicks(first, QStringLiteral("typed"));
      QCOMPARE(first->text(), QString());
      // The path comes through its button and shows in the field.
      ChooseThroughFileDialog(d, kButton1, Path(QStringLiteral("conveyor.qpr")));
      QCOMPARE(first->text(), Path(QStringLiteral("conveyor.qpr")));
      Click(d, 2);
    });
    Menu({Qt::Key_F, Qt::Key_M, Qt::Key_D});
    QTRY_VERIFY(seen);
    QVERIFY(!project().CompareDocument);
  }

  // Two files chosen through their file dialogs: the comparison page heads its columns with
  // both names whole, as the screen shows them.
  void headersShowWholeFileNames() {
    bool seen = false;
    guisupport::WhenModal([&](QDialog* d) {
      const CloseWhenDone guard{d};
      seen = true;
      ChooseThroughFileDialog(d, kButton1, Path(QStringLiteral("conveyor_original.qpr")));
      ChooseThroughFileDialog(d, kButton2, Path(QStringLiteral("conveyor.qpr")));
      Click(d, 1);
    });
    Menu({Qt::Key_F, Qt::Key_M, Qt::Key_D});
    QTRY_VERIFY(seen);
    QTRY_VERIFY(project().CompareDocument);
    QCOMPARE(project().CompareKind, 3);

    auto* page = client_->DocumentWindow()->findChild<ParameterPage*>();
    QVERIFY(page);
    QTest::qWait(300);
    const QRect at = GlobalRect(page);
    QScreen* screen = frame_->screen();
    const QRect header(at.x(), at.y(), std::min(at.width(), screen->geometry().right() - at.x()), 40);
    const QImage shown = screen->grabWindow(0, header.x() - screen->geometry().x(), header.y() - screen->geometry().y(),
                                            header.width(), header.height())
                             .toImage();
    const qreal ratio = shown.width() / qreal(header.width());
    guisupport::SaveShot(shown, QStringLiteral("journey_compare_header"));
    for (const char* name : {"conveyor_original.qpr", "conveyor.qpr"})
      QVERIFY2(Contains(shown, HeaderText(QString::fromLatin1(name), ratio)),
               qPrintable(QStringLiteral("the header shows \"%1\" whole").arg(QString::fromLatin1(name))));
  }

  void aFileGoneBeforeOkGivesAnUncutErrorCaption() {
    int width = 0;
    QString caption;
    guisupport::WhenModal([&](QDialog* d) {
      const CloseWhenDone guard{d};
      ChooseThroughFileDialog(d, kButton1, Path(QStringLiteral("conveyor.qpr")));
      QVERIFY(QFile::remove(Path(QStringLiteral("conveyor.qpr"))));
      guisupport::OnModal([&](QWidget* box) {
        const CloseWhenDone guard{box};
        QVERIFY(qobject_cast<QMessageBox*>(box));
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QTest::qWait(200);
        caption = box->windowTitle();
        width = int(box->frameGeometry().width() * box->devicePixelRatio());
        QTest::keyClick(box, Qt::Key_Return);
      });
      Click(d, 1);
    });
    Menu({Qt::Key_F, Qt::Key_M, Qt::Key_D});
    QTRY_VERIFY(!caption.isEmpty());
    QCOMPARE(caption, platform::Text(1011));  // "Error Message"
    QVERIFY2(width >= OpenboxTitleNeeds(caption),
             qPrintable(QStringLiteral("box %1 pixels wide, its caption needs %2").arg(width).arg(OpenboxTitleNeeds(caption))));
    QVERIFY(!project().CompareDocument);
  }
};

QTEST_MAIN(FrameCompareJourney)
#include "frame_compare.moc"
