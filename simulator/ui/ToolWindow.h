// The behaviour every simulation tool window shares: it floats beside the document, leaves the
// keys with the client, and clears its open flag and goes away when it is closed.
#pragma once

class QDialog;
class QObject;

namespace simui {

// `owner` lives as long as the window (a child of it); `openFlag` is the run state's flag.
void MakeToolWindow(QDialog* window, QObject* owner, bool& openFlag);

}  // namespace simui
