// The print preview window: one printed page at a time at the screen scale, paged by the scroll
// bar, Page Up/Down and Up/Down (through the client), told what to do on the preview channel.
#pragma once

#include <QWidget>

#include <optional>

#include "app/platform/Channels.h"
#include "print/PageLayout.h"
#include "print/ui/PageRenderer.h"

class QScrollBar;
class PrintCommands;

class MyEditChild3 : public QWidget, public platform::NotificationTarget {
  Q_OBJECT
 public:
  MyEditChild3(PrintCommands& commands, fv::ProjectData& project, fv::RunState& run, QWidget* parent = nullptr);
  ~MyEditChild3() override;

  void Notify(int channel, int code) override;

  int CurrentPage() const { return page_; }  // 0-based
  int PageCount() const { return job_.pages.Pages; }
  const fv::print::PrintJob& Job() const { return job_; }
  // The page as drawn now.
  fv::print::Page CurrentPageLayout() const;
  QScrollBar* ScrollBar() const { return scroll_; }

  // Page count from the current range and switches, back to the first page.
  void Recalc();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // True when the page changed.
  bool GoTo(int page);

  PrintCommands& commands_;
  fv::ProjectData& project_;
  fv::RunState& run_;
  fv::print::LayoutStyle style_;
  fv::print::PrintJob job_;
  std::optional<fv::print::ui::PageFonts> fonts_;
  QScrollBar* scroll_ = nullptr;
  int page_ = 0;
};
