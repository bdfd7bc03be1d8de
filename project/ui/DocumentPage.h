// One page of the document window (the ladder page or the parameter page). MyEditChild keeps
// both in a stack, shows one and hands it the notifications and keys it does not handle itself.
#pragma once

#include <functional>

class QWidget;
namespace fv {
struct ProjectData;
struct RunState;
struct LiveState;
}  // namespace fv
class MyEditClient;

class DocumentPage {
 public:
  virtual ~DocumentPage() = default;

  // A document notification (app/Notifications.h) that is not document-wide.
  virtual void Notify(int code) = 0;
  // Virtual-key codes (app/KeyCodes.h) while the page is shown.
  virtual void KeyDown(int vk) { (void)vk; }
  virtual void KeyUp(int vk) { (void)vk; }
  // The page became the shown one (after a page switch, New or Open): re-read the project.
  virtual void Activated() {}
  // The page's widget, placed in the document window's stack.
  virtual QWidget* Widget() = 0;
};

// Everything a page gets at construction. The client is the command table and the channels.
struct DocumentPageContext {
  fv::ProjectData& project;
  fv::RunState& run;
  MyEditClient* client;
  QWidget* parent;
  fv::LiveState* live = nullptr;  // the program's live state; a page on its own keeps its own
};

// Builds the ladder page; installed once at start-up (FileCommands::SetLadderPageFactory, which
// hands it to MyEditChild when the document window is created). The
// page's widget is created with context.parent as its parent and owns the page object (usually
// the page is the widget itself), so the document window never deletes a page by hand.
using DocumentPageFactory = std::function<DocumentPage*(const DocumentPageContext&)>;
