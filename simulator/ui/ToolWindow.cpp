// Tool-window set-up shared by the four simulation tools.
#include "simulator/ui/ToolWindow.h"

#include <QDialog>

namespace simui {

void MakeToolWindow(QDialog* window, QObject* owner, bool& openFlag) {
  window->setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  window->setAttribute(Qt::WA_ShowWithoutActivating);  // the keys stay with the client
  QObject::connect(window, &QDialog::finished, owner, [window, &openFlag] {
    openFlag = false;
    window->deleteLater();
  });
}

}  // namespace simui
