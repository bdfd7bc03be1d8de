// Keys go back where they were when a dialog or message closes: the widget that had the focus
// before a modal dialog came up gets it again (and its window the activation), whatever the
// window manager picks for the next active window. A modal dialog is raised when it comes up,
// above the tool windows that float over the frame.
#pragma once

class QObject;

namespace platform {

// Installs the watch on the application (once; later calls do nothing). `owner` bounds its life.
void KeepFocusAcrossDialogs(QObject* owner);

}  // namespace platform
