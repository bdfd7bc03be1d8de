// Dialog 4 "Wait Message" ("Please Wait a Moment !") while a long step runs: the one way the
// file, print and link commands put it up.
#pragma once

#include <memory>

class QWidget;

namespace platform {

enum WaitFlag {
  WaitShow = 0,        // shown; drawn with the next round of events
  WaitPaint = 1,       // handed one round of events (no user input) so it is drawn before the step
  WaitBlockInput = 2,  // application-modal instead of the template's modeless
};

// The shown dialog, owned by the caller; nullptr when the template is missing.
QWidget* ShowWaitMessage(QWidget* parent, int flags);

// Up from construction to destruction.
class WaitMessage {
 public:
  explicit WaitMessage(QWidget* parent, int flags = WaitPaint);
  ~WaitMessage();
  WaitMessage(const WaitMessage&) = delete;
  WaitMessage& operator=(const WaitMessage&) = delete;

 private:
  std::unique_ptr<QWidget> dialog_;
};

}  // namespace platform
