// Tool-window set-up shared by the four simulation tools.
#include "simulator/ui/ToolWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>

namespace simui {
namespace {

// The window the tool floats over: the keys belong to it.
QWidget* MainWindowOf(QDialog* tool) {
  QWidget* parent = tool->parentWidget();
  return parent ? parent->window() : nullptr;
}

bool TypesText(QObject* o) {
  auto* edit = qobject_cast<QLineEdit*>(o);
  return edit && !edit->isReadOnly() && edit->isEnabled();
}

// Hands keys that arrive at the tool to the main window's focus widget; Esc still closes the
// tool (its control id 2), and an editable field keeps what is typed into it.
class KeyRelay : public QObject {
 public:
  KeyRelay(QDialog* tool, QObject* owner) : QObject(owner), tool_(tool) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape || TypesText(watched)) return false;
    if (type == QEvent::ShortcutOverride) return false;  // let the key itself come
    QWidget* main = MainWindowOf(tool_);
    if (!main) return false;
    QWidget* target = main->focusWidget() ? main->focusWidget() : main;
    QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                   static_cast<ushort>(key->count()));
    QApplication::sendEvent(target, &copy);
    return true;
  }

 private:
  QDialog* tool_;
};

// After a click on a button or a choice in a list the main window takes the keys again.
void GiveBackKeys(QDialog* tool) {
  QWidget* main = MainWindowOf(tool);
  if (!main || !main->isVisible()) return;
  main->activateWindow();
}

}  // namespace

void MakeToolWindow(QDialog* window, QObject* owner, bool& openFlag) {
  window->setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  window->setAttribute(Qt::WA_ShowWithoutActivating);  // the keys stay with the client
  QObject::connect(window, &QDialog::finished, owner, [window, &openFlag] {
    openFlag = false;
    window->deleteLater();
  });
  auto* relay = new KeyRelay(window, owner);
  window->installEventFilter(relay);
  for (QWidget* child : window->findChildren<QWidget*>()) {
    child->installEventFilter(relay);
    if (auto* button = qobject_cast<QAbstractButton*>(child)) {
      button->setFocusPolicy(Qt::NoFocus);
      QObject::connect(button, &QAbstractButton::clicked, owner, [window] { GiveBackKeys(window); });
    } else if (auto* list = qobject_cast<QComboBox*>(child)) {
      QObject::connect(list, &QComboBox::activated, owner, [window] { GiveBackKeys(window); });
    }
  }
}

}  // namespace simui
