// The online commands of the Operation menu over the link procedures: Link/Unlink (308) for now.
// Installed into the client's command table; the session belongs to the application.
#pragma once

#include <QObject>

#include <memory>

#include "link/LinkSession.h"

class MyFrame;

namespace fv::link::ui {

class GuiLinkUi;

class LinkCommands : public QObject {
 public:
  LinkCommands(MyFrame* frame, LinkSession& session);
  ~LinkCommands() override;

  static LinkCommands* Of(const MyFrame* frame);
  LinkSession& Session() { return session_; }
  GuiLinkUi& Ui() { return *ui_; }

  void LinkCommand();

 private:
  void ShowLinked();
  void ShowUnlinked();
  MyFrame* frame_;
  LinkSession& session_;
  std::unique_ptr<GuiLinkUi> ui_;
};

}  // namespace fv::link::ui
