// File > Print Title (105), Print Preview (106), Print (107) and Export PDF: the program-wide
// print switches and range, the print run onto a printer or a PDF file, and the preview window's
// opening and closing with the tool windows it puts away.
#pragma once

#include <QObject>
#include <QPointer>

#include "print/PageLayout.h"
#include "print/ui/MyEditChild3.h"

class QAction;
class QMdiSubWindow;
class QPagedPaintDevice;
class MyFrame;

class PrintCommands : public QObject {
  Q_OBJECT
 public:
  // Installs the handlers of 105..107 and adds File > Export PDF... after Print.
  explicit PrintCommands(MyFrame* frame);
  ~PrintCommands() override;
  static PrintCommands* Of(const MyFrame* frame);

  fv::print::PrintOptions& Options() { return options_; }
  fv::print::PrintRange& Range() { return range_; }
  const fv::print::PrintTexts& Texts() const { return texts_; }

  void PrintTitleCommand();
  void PrintCommand();
  // fromMenu sets the range to 1..160 first; the Print dialog's Pre&view keeps it.
  void PrintPreviewCommand(bool fromMenu = true);
  void ExportPdfCommand();
  // Ends preview mode: tool windows and ladder toolbar back, the document repainted, the
  // preview window closed. Nothing when no preview is up.
  void ClosePreview();

  MyEditChild3* Preview() const { return preview_; }
  QAction* ExportPdfAction() const { return exportPdf_; }

  // The pages the current settings print (ladder range limited as the preview limits it).
  fv::print::PrintJob CurrentJob();

 private:
  // The run after the dialog's OK: printer choice, wait dialog, pages.
  void PrintPages();
  // Draws every page of the job onto a started device; the wait dialog is up meanwhile.
  // False when nothing was printed (an empty job, or the device refused to start).
  bool PaintDocument(QPagedPaintDevice& device, const fv::print::PrintJob& job);
  void SendToDocument(int code);

  MyFrame* frame_;
  fv::print::PrintOptions options_;
  fv::print::PrintRange range_;
  fv::print::PrintTexts texts_;
  QPointer<MyEditChild3> preview_;
  QPointer<QMdiSubWindow> previewWindow_;
  QAction* exportPdf_ = nullptr;
  bool hidLadderToolbar_ = false;
};
