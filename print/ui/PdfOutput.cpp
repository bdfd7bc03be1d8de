/*
 * Writes a print job to an A4 PDF. A Qt GUI application is made if none runs, and the output goes
 * to a PendingFile's temporary path. A QPdfWriter at kPdfResolution sets the device scale and
 * printer style, and each page is built and rendered with fonts made from the first page. The
 * temporary file replaces the target only when painting and the device both end without error.
 */
#include "print/ui/PdfOutput.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>
#include <memory>

#include "print/ui/PageRenderer.h"
#include "project/SafeFile.h"

namespace fv::print {

namespace {

// A headless caller gets an offscreen application for the length of the call.
std::unique_ptr<QGuiApplication> EnsureApplication() {
  // With an application already running, nullptr is returned, so the caller owns only one made
  // here.
  if (QCoreApplication::instance()) return nullptr;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // A command-line run reports its own errors; the platform's start-up notes are noise there.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) fprintf(stderr, "%s\n", qPrintable(message));
  });
  // These are static because QGuiApplication keeps references to argc and argv for its whole life.
  static int argc = 1;
  static char name[] = "fvcli";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

PdfOutcome WritePdf(const std::string& path, const PrintJob& job, const std::function<void(int)>& pageDone) {
  PdfOutcome outcome;
  // It is declared before the writer and painter, so it is destroyed after them, at the end of the
  // call.
  const auto application = EnsureApplication();
  // A PDF that is there stays whole until the new one is complete on the disk.
  const QFileInfo target(QString::fromLocal8Bit(path.c_str()));
  // A read-only existing target is refused before any temporary file is made.
  if (target.exists() && !target.isWritable()) {
    outcome.error = "the file is read-only";
    return outcome;
  }
  PendingFile pending(path);
  if (!pending.Ok()) {
    outcome.error = pending.Error();
    return outcome;
  }
  QFile device(QString::fromLocal8Bit(pending.TempPath().c_str()));
  if (!device.open(QIODevice::WriteOnly)) {
    outcome.error = device.errorString().toStdString();
    return outcome;
  }
  QPdfWriter writer(&device);
  writer.setResolution(kPdfResolution);
  // The page is A4 portrait with 5 mm margins on every side.
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                                   QPageLayout::Millimeter));
  writer.setTitle(QString::fromLatin1(DocumentName(job.pages.Ladder)));
  writer.setCreator(QStringLiteral("fvstudio"));
  const ui::DeviceScale scale = ui::ScaleForDevice(writer.logicalDpiX(), writer.logicalDpiY());
  const LayoutStyle style = PrinterStyle(*scale.set);
  QPainter painter;
  if (!painter.begin(&writer)) {
    outcome.error = "cannot start the PDF document";
    return outcome;
  }
  ui::PageFonts fonts;
  bool fontsMade = false;
  // A job without pages still makes a valid (blank) one-page file.
  for (int p = 0; p < job.pages.Pages; ++p) {
    if (p > 0) writer.newPage();
    const Page page = BuildPage(job, style, p);
    // The fonts come from the first page's definitions and are reused for every later page.
    if (!fontsMade) {
      fonts = ui::MakePageFonts(page, scale.y);
      fontsMade = true;
    }
    ui::RenderPage(painter, page, scale.x, scale.y, &fonts);
    if (pageDone) pageDone(p);
  }
  const bool ended = painter.end();
  device.close();
  if (!ended || device.error() != QFileDevice::NoError) {
    // A failed painter.end gets a fixed message; otherwise the device's own error string is
    // reported.
    outcome.error = ended ? device.errorString().toStdString() : "cannot write the PDF document";
    return outcome;
  }
  // Only here does the new file replace the target; every earlier return leaves any old file as it
  // was.
  const SafeFileOutcome saved = pending.Commit();
  if (!saved.Ok) {
    outcome.error = saved.Error;
    return outcome;
  }
  outcome.ok = true;
  outcome.pages = job.pages.Pages;
  return outcome;
}

}  // namespace fv::print
