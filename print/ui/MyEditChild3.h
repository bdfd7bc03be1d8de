// The print preview window: one printed page at a time, paged by the scroll bar on its right,
// Page Up/Down and Up/Down (through the client), told what to do on the preview channel. The
// page is drawn at a zoom chosen in the bar above it (fit page, fit width, a percentage of the
// printed size) or stepped with + and -; a page larger than the window scrolls inside it.
#pragma once

#include <QRectF>
#include <QWidget>

#include <optional>

#include "app/platform/Channels.h"
#include "print/PageLayout.h"
#include "print/PreviewZoom.h"
#include "print/ui/PageRenderer.h"

class QComboBox;
class QScrollArea;
class QScrollBar;
class QToolButton;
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

  const fv::print::PreviewZoom& Zoom() const { return zoom_; }
  void SetZoom(const fv::print::PreviewZoom& zoom);
  // The factor over the preview style's own scale the page is drawn at now.
  double ZoomFactorNow() const;
  // The page's outline on the screen, in global coordinates.
  QRect PageOnScreen() const;
  QComboBox* ZoomBox() const { return zoomBox_; }

  // Page count from the current range and switches, back to the first page.
  void Recalc();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  class PageView;
  friend class PageView;

  // True when the page changed.
  bool GoTo(int page);
  fv::print::ZoomRoom Room() const;
  // Size of the drawn page and the zoom box's entry after a zoom or resize.
  void ApplyZoom();
  void PaintPage(QPainter& painter);

  // What the job's pages draw, at the style's own scale: the outline and whatever reaches past
  // it (a parameter page's last rows), so that no zoom cuts anything off.
  QRectF content_;

  PrintCommands& commands_;
  fv::ProjectData& project_;
  fv::RunState& run_;
  fv::print::LayoutStyle style_;
  fv::print::PrintJob job_;
  fv::print::PreviewZoom zoom_;
  std::optional<fv::print::ui::PageFonts> fonts_;
  double fontsFactor_ = 0;
  QWidget* bar_ = nullptr;
  QToolButton* zoomOut_ = nullptr;
  QToolButton* zoomIn_ = nullptr;
  QComboBox* zoomBox_ = nullptr;
  QScrollArea* area_ = nullptr;
  PageView* view_ = nullptr;
  QScrollBar* scroll_ = nullptr;
  int page_ = 0;
};
