// What the window manager puts around a top-level window: its title bar and borders, in the
// program's own (device-independent) pixels. A window manager draws them in the screen's pixels,
// so at a scale factor of 2 they take half as many of the program's pixels: sizes that leave room
// for them must ask, not assume.
#pragma once

#include <QSize>
#include <QString>

class QFont;
class QWidget;

namespace platform {

// The decorations of `window` once the window manager has put them on; until then those of the
// window it belongs to (a window manager decorates windows of one kind alike: a resizable one
// may get a resize handle a fixed-size one lacks); an empty size when neither is decorated (no
// window manager, or not shown yet).
QSize DecorationsOf(const QWidget* window);

// The width a window needs for its whole title in the window manager's title bar: the title in a
// bold face of `font` (title bars use a bold face of about the program's size) and room for the
// window icon and three buttons, on both sides, as a title centred in the bar needs.
int TitleBarWidth(const QString& title, const QFont& font);
// Widens a top-level window to TitleBarWidth of its title (in the program's font), so the window
// manager does not cut the title ("Inver... tatus").
void FitTitle(QWidget* window);

}  // namespace platform
