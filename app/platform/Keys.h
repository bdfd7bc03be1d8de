// Maps the toolkit's keys onto the virtual-key numbers of app/KeyCodes.h, once, so the key
// handlers compare against the familiar values.
#pragma once

#include <Qt>

class QKeyEvent;

namespace platform {

// The virtual-key code of a key (0 when the key has none).
int VirtualKey(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
int VirtualKey(const QKeyEvent& event);

}  // namespace platform
