// Window decorations as the window manager reports them.
#include "app/platform/Decorations.h"

#include <QWidget>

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

}  // namespace platform
