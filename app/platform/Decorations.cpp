// Window decorations as the window manager reports them.
#include "app/platform/Decorations.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

namespace platform {
namespace {

QSize Own(const QWidget* w) { return w ? w->frameGeometry().size() - w->size() : QSize(0, 0); }

bool Decorated(QSize s) { return s.width() > 0 || s.height() > 0; }

}  // namespace

QSize DecorationsOf(const QWidget* window) {
  if (!window) return {0, 0};
  const QWidget* top = window->window();
  if (const QSize own = Own(top); Decorated(own)) return own;
  const QWidget* parent = top->parentWidget();
  if (const QSize theirs = Own(parent ? parent->window() : nullptr); Decorated(theirs)) return theirs;
  return {0, 0};
}

int TitleBarWidth(const QString& title, const QFont& font) {
  // Icon and three buttons of about 16 pixels with their gaps, on either side of the title.
  constexpr int kButtonsBothSides = 120;
  QFont bold = font;
  bold.setBold(true);
  return QFontMetrics(bold).horizontalAdvance(title) + kButtonsBothSides;
}

void FitTitle(QWidget* window) {
  if (!window || !window->isWindow() || window->windowTitle().isEmpty()) return;
  const int needed = TitleBarWidth(window->windowTitle(), QApplication::font());
  if (window->minimumWidth() < needed) window->setMinimumWidth(std::min(needed, window->maximumWidth()));
  if (window->width() < window->minimumWidth()) window->resize(window->minimumWidth(), window->height());
}

}  // namespace platform
