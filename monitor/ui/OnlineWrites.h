// The two online writes the client runs between poll steps: a parameter confirmed on the
// parameter page with online editing on (client request 14) and the presets of a function block
// the coil dialog changed while monitoring (client request 4). Installed into the client's
// request table; the work is the monitor's core, the faces are the link's dialogs.
#pragma once

#include <QObject>

#include <functional>

class MyFrame;

namespace fv::link {
class LinkSession;
}
namespace fv::link::ui {
class GuiLinkUi;
}
namespace fv::monitor {
struct MonitorState;
}

namespace fv::monitor::ui {

class OnlineWrites : public QObject {
  Q_OBJECT
 public:
  // Owned by the frame; the session, the monitor's tables and the dialogs' face belong to others.
  OnlineWrites(MyFrame* frame, link::LinkSession& session, MonitorState& state, link::ui::GuiLinkUi& ui);

  // Abort on the communication error dialog closed the line and ended monitoring: the window
  // side of the unlink (status fields, monitor windows). Without it the document is repainted and
  // the ladder page's tool windows hidden.
  std::function<void()> onUnlinked;

  void ParameterWrite();
  void BlockWrite();

 private:
  void Unlinked();

  MyFrame* frame_;
  link::LinkSession& session_;
  MonitorState& state_;
  link::ui::GuiLinkUi& ui_;
};

}  // namespace fv::monitor::ui
