#include "print/ui/MyEditChild3.h"

#include <QCloseEvent>
#include <QPainter>
#include <QScrollBar>

#include "app/Notifications.h"
#include "print/ui/PrintCommands.h"

using namespace fv::app;

namespace {
constexpr int kScrollWidth = 17;
}

MyEditChild3::MyEditChild3(PrintCommands& commands, fv::ProjectData& project, fv::RunState& run, QWidget* parent)
    : QWidget(parent), commands_(commands), project_(project), run_(run), style_(fv::print::PreviewStyle(run.HighDpi)) {
  setObjectName(QStringLiteral("MyEditChild3"));
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  scroll_ = new QScrollBar(Qt::Vertical, this);
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setPageStep(1);
  scroll_->setSingleStep(1);
  connect(scroll_, &QScrollBar::valueChanged, this, [this](int value) { GoTo(value); });
  Recalc();
}

MyEditChild3::~MyEditChild3() {
  if (platform::PreviewWindow(run_) == this) platform::SetPreviewWindow(run_, nullptr);
}

void MyEditChild3::Recalc() {
  if (project_.LadderPage) {
    const int last = fv::print::LastUsedLine(project_.Ladder, commands_.Options().CommentLines);
    commands_.Range() = fv::print::LimitRange(commands_.Range(), last);
  } else {
    commands_.Range() = {1, project_.ParameterRowCount};
  }
  job_ = fv::print::MakePrintJob(project_, commands_.Options(), commands_.Range(), commands_.Texts());
  page_ = 0;
  const QSignalBlocker block(scroll_);
  scroll_->setRange(0, std::max(0, job_.pages.Pages - 1));
  scroll_->setValue(0);
  update();
}

bool MyEditChild3::GoTo(int page) {
  if (page < 0 || page >= job_.pages.Pages || page == page_) {
    const QSignalBlocker block(scroll_);
    scroll_->setValue(page_);
    return false;
  }
  page_ = page;
  const QSignalBlocker block(scroll_);
  scroll_->setValue(page_);
  update();
  return true;
}

void MyEditChild3::Notify(int channel, int code) {
  if (channel != ChannelPreview) return;
  switch (code) {
    case PreviewRecalc: Recalc(); break;
    case PreviewClose: commands_.ClosePreview(); break;
    case PreviewPageUp: GoTo(page_ - 1); break;
    case PreviewPageDown: GoTo(page_ + 1); break;
    case PreviewSymbolsChanged: update(); break;
    default: break;
  }
}

fv::print::Page MyEditChild3::CurrentPageLayout() const { return fv::print::BuildPage(job_, style_, page_); }

void MyEditChild3::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(192, 192, 192));
  if (job_.pages.Pages == 0) return;
  const fv::print::Page page = CurrentPageLayout();
  const double s = style_.set.S;
  if (!fonts_) fonts_ = fv::print::ui::MakePageFonts(page, s);
  fv::print::ui::RenderPage(painter, page, s, s, &*fonts_);
}

void MyEditChild3::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  scroll_->setGeometry(width() - kScrollWidth, 0, kScrollWidth, height());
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
