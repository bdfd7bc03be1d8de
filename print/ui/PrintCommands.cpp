/*
 * Runs the File menu's print commands on the frame's client. The print switches and line range
 * live here between calls. The Print dialog updates them, and PrintPages, ExportPdfCommand and the
 * preview build jobs from them. Printing to a printer or a PDF file goes through PaintDocument;
 * PDF targets are written to a PendingFile first. Opening a preview closes any earlier one, hides
 * tool windows and possibly the ladder toolbar, and records what it hid so that ClosePreview can
 * put it back.
 */
#include "print/ui/PrintCommands.h"

#include <QAction>
#include <QFile>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>

#include <memory>
#include <optional>

#include "app/CommandIds.h"
#include "app/Notifications.h"
#include "app/platform/Channels.h"
#include "app/platform/Messages.h"
#include "app/platform/Texts.h"
#include "app/platform/WaitMessage.h"
#include "app/ui/MyEditClient.h"
#include "app/ui/MyFrame.h"
#include "print/ui/MyEditChild3.h"
#include "print/ui/PageRenderer.h"
#include "print/ui/PdfOutput.h"
#include "print/ui/PrintDialogs.h"
#include "project/SafeFile.h"
#include "project/ui/FileChooser.h"

using namespace fv::app;

namespace {

// At or below this screen height, the ladder toolbar is hidden while the preview is up.
constexpr int kSmallScreenHeight = 600;

}  // namespace

PrintCommands::PrintCommands(MyFrame* frame)
    : QObject(frame), frame_(frame),
      texts_([](int id) { return platform::Text(id).toLatin1().toStdString(); }) {
  setObjectName(QStringLiteral("PrintCommands"));
  MyEditClient* client = frame->Client();
  client->SetHandler(CmPrintTitle, [this] { PrintTitleCommand(); });
  client->SetHandler(CmPrintPreview, [this] { PrintPreviewCommand(true); });
  client->SetHandler(CmPrint, [this] { PrintCommand(); });

  exportPdf_ = new QAction(QStringLiteral("Export P&DF..."), this);
  exportPdf_->setObjectName(QStringLiteral("ExportPdf"));
  exportPdf_->setEnabled(false);
  connect(exportPdf_, &QAction::triggered, this, [this] { ExportPdfCommand(); });
  // Export PDF goes right after Print in the first menu holding the Print action, or at the end
  // when Print is last. Its enabled state is refreshed each time that menu opens.
  if (QAction* print = frame->CommandAction(CmPrint)) {
    for (QObject* owner : print->associatedObjects()) {
      auto* menu = qobject_cast<QMenu*>(owner);
      if (!menu) continue;
      const QList<QAction*> items = menu->actions();
      const qsizetype at = items.indexOf(print);
      menu->insertAction(at + 1 < items.size() ? items[at + 1] : nullptr, exportPdf_);
      connect(menu, &QMenu::aboutToShow, this, [this, client] { exportPdf_->setEnabled(client->Run().DocumentOpen); });
      break;
    }
  }
}

PrintCommands::~PrintCommands() = default;

// Finds the instance by the object name set in the constructor, among the frame's direct children
// only.
PrintCommands* PrintCommands::Of(const MyFrame* frame) {
  return frame ? frame->findChild<PrintCommands*>(QStringLiteral("PrintCommands"), Qt::FindDirectChildrenOnly) : nullptr;
}

void PrintCommands::SendToDocument(int code) {
  QMdiSubWindow* document = frame_->Client()->DocumentWindow();
  if (!document) return;
  // The code is sent only when a document window is open; its widget is cast to a notification
  // target.
  platform::Send(dynamic_cast<platform::NotificationTarget*>(document->widget()), ChannelDocument, code);
}

// ---- 105 Print Title ----------------------------------------------------------------------

void PrintCommands::PrintTitleCommand() {
  MyEditClient* client = frame_->Client();
  client->CloseFindReplace();
  FilePrintTitleDialog dialog(frame_, client->Project().PrintTitles);
  if (dialog.Execute() != 1) return;
  // Only an OK marks the project changed; an open preview is told to recount its pages with the
  // new titles.
  client->Project().ProjectModified = true;
  if (client->Run().PreviewMode) client->SendPreviewNotification(PreviewRecalc);
}

// ---- 107 Print --------------------------------------------------------------------------

void PrintCommands::PrintCommand() {
  MyEditClient* client = frame_->Client();
  fv::ProjectData& project = client->Project();
  fv::RunState& run = client->Run();
  // UiBusy stays set while the dialog is up and is reset after it.
  run.UiBusy = true;
  client->CloseFindReplace();
  const bool ladder = project.LadderPage;
  int result = FilePrintDialog::ResultCancel;
  {
    // The dialog is scoped so it is destroyed before any printing or preview starts. Only a ladder
    // page passes the program, which selects the ladder layout.
    FilePrintDialog dialog(frame_, ladder ? &project.Ladder : nullptr, options_);
    result = dialog.Execute();
    if (result == FilePrintDialog::ResultOk || result == FilePrintDialog::ResultPreview) {
      // Storing the settings: the switches, then the range cut to the used lines.
      if (ladder) {
        options_ = dialog.Options();
        const int last = fv::print::LastUsedLine(project.Ladder, options_.CommentLines);
        range_ = fv::print::DialogRange(dialog.FromLine(), dialog.ToLine(), last);
      } else {
        // A parameter page takes only the Title switch and leaves the other switches and the range
        // unchanged.
        options_.Title = dialog.Options().Title;
      }
    }
  }
  run.UiBusy = run.PreviewMode;  // an open preview keeps the client busy
  if (result == FilePrintDialog::ResultOk) {
    PrintPages();
    if (run.PreviewMode) client->SendPreviewNotification(PreviewRecalc);
  } else if (result == FilePrintDialog::ResultPreview) {
    PrintPreviewCommand(false);
  }
  // CtrlDown is cleared after every path, including Cancel.
  run.CtrlDown = false;
}

fv::print::PrintJob PrintCommands::CurrentJob() {
  fv::ProjectData& project = frame_->Client()->Project();
  if (project.LadderPage)
    range_ = fv::print::LimitRange(range_, fv::print::LastUsedLine(project.Ladder, options_.CommentLines));
  return fv::print::MakePrintJob(project, options_, range_, texts_);
}

void PrintCommands::PrintPages() {
  fv::ProjectData& project = frame_->Client()->Project();
  // The stored range is used as it stands here.
  const fv::print::PrintJob job = fv::print::MakePrintJob(project, options_, range_, texts_);
  QPrinter printer(QPrinter::HighResolution);
  printer.setResolution(600);
  printer.setDocName(QString::fromLatin1(fv::print::DocumentName(project.LadderPage)));
  // The page range is set only when there are pages; 1..Pages covers the whole job.
  if (job.pages.Pages > 0) printer.setFromTo(1, job.pages.Pages);
  // A queued test file name stands for the dialog's "print to file" choice (empty: Cancel).
  bool queued = false;
  const QString file = platform::testing::TakeFileName(&queued);
  if (queued) {
    // An empty queued name acts as Cancel; a non-empty one prints straight to that PDF without the
    // dialog.
    if (file.isEmpty()) return;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
  } else {
    QPrintDialog dialog(&printer, frame_);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dialog.exec() != QDialog::Accepted) return;
  }
  // Printed to a file: the file there stays whole until the new one is complete on the disk.
  std::optional<fv::PendingFile> pending;
  // Only PDF output with a file name goes through PendingFile; printer output goes straight to
  // PaintDocument.
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
    const QString target = printer.outputFileName();
    pending.emplace(QFile::encodeName(target).toStdString());
    bool saved = false;
    if (pending->Ok()) {
      printer.setOutputFileName(QFile::decodeName(pending->TempPath().c_str()));
      // Nothing printed, nothing written: the old file stays.
      if (job.pages.Pages == 0) return;
      // A page that could not be drawn or written is a failed print, not a short file.
      saved = PaintDocument(printer, job) && pending->Commit().Ok;
    }
    // The same message is shown when the temporary file cannot be made, a page fails, or the
    // commit fails.
    if (!saved)
      platform::MessageText(QString::fromLatin1(platform::TextBytes(1010, 80).c_str()) + QStringLiteral("\n\n") + target,
                            1011, platform::Icon::Error, platform::Buttons::Ok, frame_);
    return;
  }
  PaintDocument(printer, job);
}

bool PrintCommands::PaintDocument(QPagedPaintDevice& device, const fv::print::PrintJob& job) {
  // Returning false here leaves the device unstarted.
  if (job.pages.Pages == 0) return false;  // an empty range without the block page prints nothing
  const platform::WaitMessage wait(frame_);
  const fv::print::ui::DeviceScale scale = fv::print::ui::ScaleForDevice(device.logicalDpiX(), device.logicalDpiY());
  const fv::print::LayoutStyle style = fv::print::PrinterStyle(*scale.set);
  QPainter painter;
  if (!painter.begin(&device)) return false;
  std::optional<fv::print::ui::PageFonts> fonts;
  for (int p = 0; p < job.pages.Pages; ++p) {
    if (p > 0) device.newPage();
    const fv::print::Page page = fv::print::BuildPage(job, style, p);
    // Fonts are made once, from the first page, at the device's vertical scale, and reused for
    // every page.
    if (!fonts) fonts = fv::print::ui::MakePageFonts(page, scale.y);
    fv::print::ui::RenderPage(painter, page, scale.x, scale.y, &*fonts);
  }
  return painter.end();
}

// ---- Export PDF -------------------------------------------------------------------------

void PrintCommands::ExportPdfCommand() {
  MyEditClient* client = frame_->Client();
  // Checked again here because the action can be triggered while its menu's enabled state is out
  // of date.
  if (!client->Run().DocumentOpen) return;
  const QString path = ChooseSaveFile(frame_, QStringLiteral("Export PDF"), QStringLiteral("PDF File (*.pdf)|*.pdf"),
                                      QStringLiteral("pdf"));
  if (path.isEmpty()) return;
  // CurrentJob limits the ladder range the same way the preview does.
  const fv::print::PrintJob job = CurrentJob();
  fv::print::PdfOutcome outcome;
  {
    const platform::WaitMessage wait(frame_);
    outcome = fv::print::WritePdf(path.toLocal8Bit().toStdString(), job);
  }
  if (!outcome.ok)
    platform::MessageText(QString::fromLatin1(platform::TextBytes(1010, 80).c_str()) + QStringLiteral("\n\n") + path,
                          1011, platform::Icon::Error, platform::Buttons::Ok, frame_);
}

// ---- 106 Print Preview ------------------------------------------------------------------

void PrintCommands::PrintPreviewCommand(bool fromMenu) {
  MyEditClient* client = frame_->Client();
  fv::ProjectData& project = client->Project();
  fv::RunState& run = client->Run();
  run.UiBusy = true;
  // ClosePreview clears UiBusy, so it is set again just after.
  if (run.PreviewMode || preview_) ClosePreview();
  run.UiBusy = true;
  // A stored height of zero or less falls back to the primary screen; with no screen it stays as
  // it was.
  int screenHeight = run.ScreenHeight;
  if (screenHeight <= 0)
    if (const QScreen* screen = QGuiApplication::primaryScreen()) screenHeight = screen->size().height();
  hidLadderToolbar_ = false;
  // The hidden state is recorded so that ClosePreview shows the toolbar again only when the
  // preview hid it.
  if (frame_->LadderToolbarVisible() && screenHeight <= kSmallScreenHeight) {
    frame_->HideLadderToolbar();
    hidLadderToolbar_ = true;
  }
  client->CloseFindReplace();
  // Tool windows are hidden only on a ladder page while simulating or monitoring. The analog and
  // encoder tools are hidden only in simulation, which ClosePreview mirrors.
  if (project.LadderPage && (run.SimulationActive || run.MonitorMode)) {
    SendToDocument(NotifyHideInputTool);
    SendToDocument(NotifyHideStatusTool);
    if (run.SimulationActive) {
      SendToDocument(NotifyHideAnalogTool);
      SendToDocument(NotifyHideEncoderTool);
    }
  }
  // From the menu the range is reset to 1..kMenuPreviewLast; from the Print dialog the range just
  // stored is kept.
  if (fromMenu) range_ = {1, fv::print::kMenuPreviewLast};
  run.PreviewMode = true;
  auto* preview = new MyEditChild3(*this, project, run);
  preview_ = preview;
  // The preview is registered as the preview window before it is shown, so notifications can reach
  // it.
  platform::SetPreviewWindow(run, preview);
  QMdiSubWindow* window = client->addSubWindow(
      preview, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
  // Closing the sub-window deletes it, and the QPointer members then read null.
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(platform::Text(1034));
  window->setWindowIcon(frame_->windowIcon());
  // The preview takes the document window's place and size and cannot be resized; with no document
  // it keeps the default geometry.
  if (QMdiSubWindow* document = client->DocumentWindow()) {
    window->setGeometry(document->geometry());
    window->setFixedSize(document->size());  // no sizing border
  }
  previewWindow_ = window;
  window->show();
  client->setActiveSubWindow(window);
  client->setFocus();
}

void PrintCommands::ClosePreview() {
  MyEditClient* client = frame_->Client();
  fv::ProjectData& project = client->Project();
  fv::RunState& run = client->Run();
  // Either flag alone is enough to run the cleanup, so a half-open state is still undone.
  if (!run.PreviewMode && !preview_) return;
  run.UiBusy = false;
  run.PreviewMode = false;
  if (project.LadderPage && hidLadderToolbar_ && !frame_->LadderToolbarVisible()) frame_->ShowLadderToolbar();
  hidLadderToolbar_ = false;
  if (project.LadderPage && (run.SimulationActive || run.MonitorMode)) {
    // A tool is shown again only when the run state says it is not already open.
    if (!run.InputToolOpen) SendToDocument(NotifyShowInputTool);
    if (!run.StatusToolOpen) SendToDocument(NotifyShowStatusTool);
    if (run.SimulationActive) {
      if (!run.AnalogToolOpen) SendToDocument(NotifyShowAnalogTool);
      if (!run.EncoderToolOpen) SendToDocument(NotifyShowEncoderTool);
    }
  }
  SendToDocument(NotifyRepaint);
  // Registrations are cleared only when they still point at this preview, so another window's
  // entry is left as it is.
  if (preview_ && platform::PreviewWindow(run) == preview_) platform::SetPreviewWindow(run, nullptr);
  if (preview_ && platform::ActiveDocumentWindow(run) == preview_ && client->DocumentWindow())
    platform::SetActiveDocumentWindow(run, dynamic_cast<platform::NotificationTarget*>(client->DocumentWindow()->widget()));
  if (previewWindow_) {
    // Both pointers are cleared before close, so a close that comes back here finds nothing left
    // to do.
    QMdiSubWindow* window = previewWindow_;
    previewWindow_ = nullptr;
    preview_ = nullptr;
    window->close();
  }
  if (QMdiSubWindow* document = client->DocumentWindow()) client->setActiveSubWindow(document);
  client->setFocus();
}
