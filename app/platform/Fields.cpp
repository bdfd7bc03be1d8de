// The read-only look of line edits.
#include "app/platform/Fields.h"

#include <QEvent>
#include <QLineEdit>
#include <QPalette>

namespace platform {
namespace {

// An editable edit gets a default palette back, which undoes colours set by an earlier read-only
// pass. A read-only one takes the Window colour as its Base in the Active and Inactive groups and
// leaves the Disabled group as it was.
void Apply(QLineEdit* edit) {
  if (!edit->isReadOnly()) {
    edit->setPalette(QPalette());
    return;
  }
  QPalette palette = edit->palette();
  for (auto group : {QPalette::Active, QPalette::Inactive})
    palette.setColor(group, QPalette::Base, palette.color(group, QPalette::Window));
  edit->setPalette(palette);
}

// Follows setReadOnly on the edits it watches.
class ReadOnlyWatch : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ReadOnlyChange)
      if (auto* edit = qobject_cast<QLineEdit*>(watched)) Apply(edit);
    return false;
  }
};

}  // namespace

void ShowReadOnlyFields(QWidget* window) {
  if (!window) return;
  // One watch, owned by the window, serves all of its edits. Edits created after this call are not
  // watched.
  auto* watch = new ReadOnlyWatch(window);
  for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
    Apply(edit);
    edit->installEventFilter(watch);
  }
}

}  // namespace platform
