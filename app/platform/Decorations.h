// What the window manager puts around a top-level window: its title bar and borders, in the
// program's own (device-independent) pixels. A window manager draws them in the screen's pixels,
// so at a scale factor of 2 they take half as many of the program's pixels: sizes that leave room
// for them must ask, not assume.
#pragma once

#include <QSize>

class QWidget;

namespace platform {

// The decorations of `window` once the window manager has put them on; until then those of the
// window it belongs to (one window manager decorates all of the program's windows alike); an
// empty size when neither is decorated (no window manager, or not shown yet).
QSize DecorationsOf(const QWidget* window);

}  // namespace platform
