// The notification channels between windows: a receiver implements NotificationTarget and is
// told the channel (3333 document, 7777 preview, 6000 progress) beside the code; it ignores
// channels that are not its own. Document and preview targets are found through the run-time
// record, so whoever activates a window registers it there.
#pragma once

#include "project/RunState.h"

namespace platform {

class NotificationTarget {
 public:
  virtual ~NotificationTarget() = default;
  virtual void Notify(int channel, int code) = 0;
};

// The run-time record keeps the targets as opaque pointers; these keep the conversion in one place.
void SetActiveDocumentWindow(fv::RunState& run, NotificationTarget* target);
NotificationTarget* ActiveDocumentWindow(const fv::RunState& run);
void SetPreviewWindow(fv::RunState& run, NotificationTarget* target);
NotificationTarget* PreviewWindow(const fv::RunState& run);

// Synchronous delivery; false when there is no target (the notification is lost, as intended
// before the first document exists).
bool Send(NotificationTarget* target, int channel, int code);

// The progress dialog's step.
bool SendProgressStep(NotificationTarget* progressDialog);

}  // namespace platform
