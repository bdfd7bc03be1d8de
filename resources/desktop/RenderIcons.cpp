// fvicons: the PNG sizes of the icon theme, drawn from the SVG icons at build time.
//   fvicons OUTDIR SIZES CONTEXT/NAME=FILE.svg...
// writes OUTDIR/NxN/CONTEXT/NAME.png for every N of SIZES (e.g. 16,32,48).
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: fvicons OUTDIR SIZES CONTEXT/NAME=FILE.svg...\n", stderr);
    return 1;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  const QStringList sizes = QString::fromLatin1(argv[2]).split(',');
  for (int i = 3; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    const qsizetype eq = arg.indexOf('=');
    const QString name = arg.left(eq);
    QSvgRenderer svg(arg.mid(eq + 1));
    if (eq <= 0 || !svg.isValid()) {
      std::fprintf(stderr, "fvicons: cannot read %s\n", argv[i]);
      return 1;
    }
    for (const QString& s : sizes) {
      const int n = s.toInt();
      QImage image(n, n, QImage::Format_ARGB32);
      image.fill(Qt::transparent);
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      svg.render(&painter);
      painter.end();
      const QString path = QStringLiteral("%1/%2x%2/%3.png").arg(out).arg(n).arg(name);
      if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "fvicons: cannot write %s\n", qPrintable(path));
        return 1;
      }
    }
  }
  return 0;
}
