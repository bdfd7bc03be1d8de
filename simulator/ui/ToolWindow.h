// The behaviour every simulation tool window shares: it floats beside the document, leaves the
// keys with the main window (they reach a tool only while the user types into one of its
// editable fields), clears its open flag and goes away when it is closed; and the wiring of its
// step buttons.
#pragma once

#include <QAbstractButton>

#include "app/platform/Texts.h"

class QDialog;

namespace simui {

// `owner` lives as long as the window (a child of it); `openFlag` is the run state's flag.
void MakeToolWindow(QDialog* window, QObject* owner, bool& openFlag);

// Runs `step` of `tool` when button `id` of `window` is clicked (nothing when it is missing).
template <class Tool>
void ConnectButton(QWidget* window, int id, Tool* tool, void (Tool::*step)()) {
  if (auto* button = platform::Control<QAbstractButton>(window, id))
    QObject::connect(button, &QAbstractButton::clicked, tool, step);
}

}  // namespace simui
