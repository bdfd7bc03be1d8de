/*
 * Print preview window with a zoom bar on top, a scroll area holding the PageView, and a vertical
 * bar on the right that steps one page at a time. Recalc rebuilds the job from the project and the
 * shared PrintCommands options and range. It then measures the union box of the ops of every page
 * (content_), so the zoom fits whatever any page draws. ApplyZoom sizes the page view to that box
 * times the zoom factor. PaintPage rebuilds the current page's layout on every paint, and commands
 * arrive through Notify on the preview channel.
 */
#include "print/ui/MyEditChild3.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

#include "app/Notifications.h"
#include "app/platform/Texts.h"
#include "print/ui/PrintCommands.h"

using namespace fv::app;

namespace {

// Width kept free on the right for the page bar, which resizeEvent places by hand.
constexpr int kScrollWidth = 17;
constexpr int kMargin = 10;  // grey around the page
constexpr int kLayoutUnitsPerInch = 120;
const QColor kGrey(192, 192, 192);

// The zoom box's entries: fit page, fit width, then the steps.
int EntryOf(const fv::print::PreviewZoom& zoom) {
  if (zoom.Mode == fv::print::ZoomMode::FitPage) return 0;
  if (zoom.Mode == fv::print::ZoomMode::FitWidth) return 1;
  for (std::size_t i = 0; i < fv::print::kZoomSteps.size(); ++i)
    if (fv::print::kZoomSteps[i] == zoom.Percent) return static_cast<int>(i) + 2;
  // A percentage that is not one of the steps gives -1, which leaves no entry selected in the box.
  return -1;
}

fv::print::PreviewZoom ZoomOfEntry(int entry) {
  // Entry 2 maps to the first step (25 %); the Percent field is unused by the two fit modes.
  if (entry <= 0) return {fv::print::ZoomMode::FitPage, 100};
  if (entry == 1) return {fv::print::ZoomMode::FitWidth, 100};
  return {fv::print::ZoomMode::Percent, fv::print::kZoomSteps[static_cast<std::size_t>(entry - 2)]};
}

}  // namespace

// The page itself, as large as the zoom makes it; the scroll area around it pans.
class MyEditChild3::PageView : public QWidget {
 public:
  // The view is created without a parent; setWidget on the scroll area takes it over. Opaque
  // painting is sound because PaintPage first fills the whole view grey.
  explicit PageView(MyEditChild3& owner) : QWidget(nullptr), owner_(owner) {
    setObjectName(QStringLiteral("PreviewPage"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    owner_.PaintPage(painter);
  }

 private:
  MyEditChild3& owner_;
};

MyEditChild3::MyEditChild3(PrintCommands& commands, fv::ProjectData& project, fv::RunState& run, QWidget* parent)
    : QWidget(parent), commands_(commands), project_(project), run_(run), style_(fv::print::PreviewStyle(run.HighDpi)) {
  setObjectName(QStringLiteral("MyEditChild3"));
  setFocusPolicy(Qt::NoFocus);
  setAutoFillBackground(true);
  QPalette grey = palette();
  grey.setColor(QPalette::Window, kGrey);
  setPalette(grey);

  // The zoom bar: nothing in it takes the keys, which stay with the client (paging, + and -).
  bar_ = new QWidget(this);
  bar_->setObjectName(QStringLiteral("PreviewZoomBar"));
  auto* row = new QHBoxLayout(bar_);
  row->setContentsMargins(kMargin, 2, kMargin, 2);
  zoomOut_ = new QToolButton(bar_);
  zoomOut_->setText(QStringLiteral("\u2212"));
  zoomIn_ = new QToolButton(bar_);
  zoomIn_->setText(QStringLiteral("+"));
  zoomBox_ = new QComboBox(bar_);
  zoomBox_->setObjectName(QStringLiteral("PreviewZoom"));
  zoomBox_->addItem(platform::Text(7055));
  zoomBox_->addItem(platform::Text(7056));
  for (int step : fv::print::kZoomSteps)
    zoomBox_->addItem(QString::asprintf(platform::TextBytes(7057, 20).c_str(), step));
  for (QWidget* w : {static_cast<QWidget*>(zoomOut_), static_cast<QWidget*>(zoomBox_), static_cast<QWidget*>(zoomIn_)}) {
    w->setFocusPolicy(Qt::NoFocus);
    row->addWidget(w);
  }
  row->addStretch(1);
  // The buttons post the same codes as the keys, so both go through Notify and behave alike.
  connect(zoomOut_, &QToolButton::clicked, this, [this] { Notify(ChannelPreview, PreviewZoomOut); });
  connect(zoomIn_, &QToolButton::clicked, this, [this] { Notify(ChannelPreview, PreviewZoomIn); });
  connect(zoomBox_, &QComboBox::activated, this, [this](int entry) { SetZoom(ZoomOfEntry(entry)); });

  area_ = new QScrollArea(this);
  area_->setObjectName(QStringLiteral("PreviewArea"));
  area_->setFrameShape(QFrame::NoFrame);
  area_->setFocusPolicy(Qt::NoFocus);
  area_->setAlignment(Qt::AlignCenter);
  // The page view keeps the size ApplyZoom gives it, and the area scrolls when that size exceeds
  // the viewport.
  area_->setWidgetResizable(false);
  area_->viewport()->setAutoFillBackground(true);
  area_->viewport()->setPalette(grey);
  area_->horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
  area_->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
  view_ = new PageView(*this);
  area_->setWidget(view_);

  // The page bar: one step per page.
  scroll_ = new QScrollBar(Qt::Vertical, this);
  scroll_->setFocusPolicy(Qt::NoFocus);
  // The bar's value is the 0-based page index.
  scroll_->setPageStep(1);
  scroll_->setSingleStep(1);
  connect(scroll_, &QScrollBar::valueChanged, this, [this](int value) { GoTo(value); });
  // Called last, because it uses the bars, the area and the view.
  Recalc();
}

MyEditChild3::~MyEditChild3() {
  // Unregisters only if this window is still the registered preview window.
  if (platform::PreviewWindow(run_) == this) platform::SetPreviewWindow(run_, nullptr);
}

void MyEditChild3::Recalc() {
  // The limited range is written back to the shared range, so the Print dialog sees the same cut.
  if (project_.LadderPage) {
    const int last = fv::print::LastUsedLine(project_.Ladder, commands_.Options().CommentLines);
    commands_.Range() = fv::print::LimitRange(commands_.Range(), last);
  } else {
    commands_.Range() = {1, project_.ParameterRowCount};
  }
  job_ = fv::print::MakePrintJob(project_, commands_.Options(), commands_.Range(), commands_.Texts());
  // Every recount returns to the first page.
  page_ = 0;
  // Starts from the page outline so the box always holds the whole page, then grows by each op's
  // box in the style's pixels (units times unitPixels).
  content_ = QRectF(QPointF(style_.outlineLeft, style_.outlineTop), QPointF(style_.outlineRight, style_.outlineBottom));
  for (int p = 0; p < job_.pages.Pages; ++p) {
    const fv::print::Page page = fv::print::BuildPage(job_, style_, p);
    for (const fv::print::DrawOp& op : page.ops) {
      // A text has only its top-left corner; its height is its font's.
      const bool text = op.kind == fv::print::DrawOp::Kind::Text;
      const QPointF a(op.x1, op.y1);
      const QPointF b = text ? QPointF(op.x1, op.y1 + page.fonts[static_cast<std::size_t>(op.font)].height)
                             : QPointF(op.x2, op.y2);
      content_ |= QRectF(a * page.unitPixels, b * page.unitPixels).normalized();
    }
  }
  ApplyZoom();
  // Blocked so that setting the value does not re-enter GoTo; page_ is already 0.
  const QSignalBlocker block(scroll_);
  scroll_->setRange(0, std::max(0, job_.pages.Pages - 1));
  scroll_->setValue(0);
  view_->update();
}

bool MyEditChild3::GoTo(int page) {
  // A page out of range, or the current page, resets the bar to page_ and returns false, so a bar
  // moved past either end snaps back.
  if (page < 0 || page >= job_.pages.Pages || page == page_) {
    const QSignalBlocker block(scroll_);
    scroll_->setValue(page_);
    return false;
  }
  page_ = page;
  // Blocked because GoTo is itself called from the bar's valueChanged.
  const QSignalBlocker block(scroll_);
  scroll_->setValue(page_);
  // A new page starts at its top.
  area_->verticalScrollBar()->setValue(0);
  view_->update();
  return true;
}

void MyEditChild3::Notify(int channel, int code) {
  if (channel != ChannelPreview) return;
  switch (code) {
    case PreviewRecalc: Recalc(); break;
    case PreviewClose: commands_.ClosePreview(); break;
    case PreviewPageUp: GoTo(page_ - 1); break;
    case PreviewPageDown: GoTo(page_ + 1); break;
    case PreviewSymbolsChanged: view_->update(); break;
    // Stepping uses the current Room, so a fit mode steps from the size it is drawn at.
    case PreviewZoomIn: SetZoom(fv::print::ZoomIn(zoom_, Room())); break;
    case PreviewZoomOut: SetZoom(fv::print::ZoomOut(zoom_, Room())); break;
    default: break;
  }
}

fv::print::Page MyEditChild3::CurrentPageLayout() const { return fv::print::BuildPage(job_, style_, page_); }

fv::print::ZoomRoom MyEditChild3::Room() const {
  fv::print::ZoomRoom room;
  // The viewport size as if no scroll bars were shown, so the fit does not depend on whether they
  // currently appear.
  const QSize viewport = area_->maximumViewportSize();
  room.Width = viewport.width() - 2 * kMargin;
  room.Height = viewport.height() - 2 * kMargin;
  // Fit width leaves room for the bar that pans the page up and down.
  if (zoom_.Mode == fv::print::ZoomMode::FitWidth) room.Width -= style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  room.PageWidth = content_.width() + 1;
  room.PageHeight = content_.height() + 1;
  // The printed size: one layout unit is 1/120 inch of the screen.
  const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
  // Example: a 96 dpi screen and a style with S = 0.8 give 96 / 120 / 0.8 = 1, so a factor of 1
  // shows the printed size.
  room.PrintedSize = dpi / kLayoutUnitsPerInch / style_.set.S;
  return room;
}

double MyEditChild3::ZoomFactorNow() const { return fv::print::ZoomFactor(zoom_, Room()); }

void MyEditChild3::SetZoom(const fv::print::PreviewZoom& zoom) {
  zoom_ = zoom;
  ApplyZoom();
}

void MyEditChild3::ApplyZoom() {
  const fv::print::ZoomRoom room = Room();
  const double z = fv::print::ZoomFactor(zoom_, room);
  // The view includes the grey margin on every side; the scaled sizes are truncated to whole
  // pixels.
  view_->resize(static_cast<int>(room.PageWidth * z) + 2 * kMargin, static_cast<int>(room.PageHeight * z) + 2 * kMargin);
  {
    const QSignalBlocker block(zoomBox_);
    // Blocked so that selecting the entry in code is not taken as a choice made in the box.
    zoomBox_->setCurrentIndex(EntryOf(zoom_));
  }
  // The buttons are disabled only at the two ends in percentage mode; a fit mode can always step
  // either way.
  zoomIn_->setEnabled(!(zoom_.Mode == fv::print::ZoomMode::Percent && zoom_.Percent == fv::print::kZoomSteps.back()));
  zoomOut_->setEnabled(!(zoom_.Mode == fv::print::ZoomMode::Percent && zoom_.Percent == fv::print::kZoomSteps.front()));
  view_->update();
}

QRect MyEditChild3::PageOnScreen() const {
  const double z = ZoomFactorNow();
  // The outline's offset from the content box's top-left, scaled and moved in by the margin; the
  // content box can reach left of or above the outline when ops lie outside the page. The result
  // is in global screen coordinates.
  const QPointF corner = (QPointF(style_.outlineLeft, style_.outlineTop) - content_.topLeft()) * z;
  const QRect page(kMargin + static_cast<int>(corner.x()), kMargin + static_cast<int>(corner.y()),
                   static_cast<int>((style_.outlineRight - style_.outlineLeft) * z),
                   static_cast<int>((style_.outlineBottom - style_.outlineTop) * z));
  return page.translated(view_->mapToGlobal(QPoint(0, 0)));
}

void MyEditChild3::PaintPage(QPainter& painter) {
  painter.fillRect(view_->rect(), kGrey);
  if (job_.pages.Pages == 0) return;
  const fv::print::Page page = CurrentPageLayout();
  const double z = ZoomFactorNow();
  const double s = style_.set.S * z;
  // Fonts are cached and rebuilt only on the first paint or when the zoom factor changes.
  if (!fonts_ || fontsFactor_ != z) {
    fonts_ = fv::print::ui::MakePageFonts(page, s);
    fontsFactor_ = z;
  }
  // Antialiasing is turned on only when the page is drawn larger than 1.5 times.
  painter.setRenderHint(QPainter::Antialiasing, z > 1.5);
  // What the page draws starts at the margin.
  painter.translate(kMargin - content_.left() * z, kMargin - content_.top() * z);
  fv::print::ui::RenderPage(painter, page, s, s, &*fonts_);
}

void MyEditChild3::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int barHeight = bar_->sizeHint().height();
  bar_->setGeometry(0, 0, width() - kScrollWidth, barHeight);
  area_->setGeometry(0, barHeight, width() - kScrollWidth, height() - barHeight);
  scroll_->setGeometry(width() - kScrollWidth, 0, kScrollWidth, height());
  // Re-fitting on every resize is needed because both fit modes depend on the viewport.
  ApplyZoom();
}

void MyEditChild3::closeEvent(QCloseEvent* event) {
  // The window's own close box ends preview mode like command 106 would.
  if (run_.PreviewMode) {
    event->ignore();
    QMetaObject::invokeMethod(&commands_, [c = &commands_] { c->ClosePreview(); }, Qt::QueuedConnection);
    return;
  }
  QWidget::closeEvent(event);
}
