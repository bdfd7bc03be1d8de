// Delivery of the synchronous notification channels.
#include "app/platform/Channels.h"

#include "app/Notifications.h"

namespace platform {

// The target is stored as given, so passing null unregisters it and later Sends to the document
// target return false.
void SetActiveDocumentWindow(fv::RunState& run, NotificationTarget* target) {
  run.ActiveDocumentWindow = target;
}
NotificationTarget* ActiveDocumentWindow(const fv::RunState& run) {
  return static_cast<NotificationTarget*>(run.ActiveDocumentWindow);
}
void SetPreviewWindow(fv::RunState& run, NotificationTarget* target) { run.PreviewWindow = target; }
NotificationTarget* PreviewWindow(const fv::RunState& run) {
  return static_cast<NotificationTarget*>(run.PreviewWindow);
}

// Notify is called directly, so the receiver has handled the notification before Send returns. A
// null target is the only way to get false.
bool Send(NotificationTarget* target, int channel, int code) {
  if (!target) return false;
  target->Notify(channel, code);
  return true;
}

// Sends ProgressStep on ChannelProgress; false when progressDialog is null.
bool SendProgressStep(NotificationTarget* progressDialog) {
  return Send(progressDialog, fv::app::ChannelProgress, fv::app::ProgressStep);
}

}  // namespace platform
