// Codes of the four notification channels between the client, the document window, the print
// preview and the progress dialog, with their names, and the ids of the client's timers.
#pragma once

#include <string_view>

namespace fv::app {

// Channel values: every notification carries one of these beside its code.
enum Channel : int {
  ChannelDocument = 3333,  // DocumentNotification, sent synchronously to the active document
  ChannelClient = 556,     // ClientRequest, queued to the client
  ChannelPreview = 7777,   // PreviewNotification, sent synchronously to the preview
  ChannelProgress = 6000,  // progress step, sent synchronously to the progress dialog
};

enum DocumentNotification : int {
  NotifyRepaint = 1,
  NotifyTimerTick = 2,
  NotifyAfterRead = 3,
  NotifyFileLoaded = 4,
  NotifySecondTick = 5,
  NotifyMinuteTick = 6,
  NotifyKeyDown = 8,
  NotifyKeyUp = 9,
  NotifyNewProject = 11,
  NotifyRedraw = 12,
  NotifyAskOnlineBlockWrite = 17,
  NotifySimulatorStart = 24,
  NotifyResetParameterScroll = 27,
  NotifyResetLadderScroll = 28,
  NotifySelectTool1 = 31,  // .. NotifySelectTool14 = 44: tool = code - 30
  NotifySelectTool2 = 32,
  NotifySelectTool3 = 33,
  NotifySelectTool4 = 34,
  NotifySelectTool5 = 35,
  NotifySelectTool6 = 36,
  NotifySelectTool7 = 37,
  NotifySelectTool8 = 38,
  NotifySelectTool9 = 39,
  NotifySelectTool10 = 40,
  NotifySelectTool11 = 41,
  NotifySelectTool12 = 42,
  NotifySelectTool13 = 43,
  NotifySelectTool14 = 44,
  NotifyOpenFind = 51,
  NotifyOpenReplace = 52,
  NotifyFindNext = 53,
  NotifyReplaceNext = 54,
  NotifyCloseFindReplace = 55,
  NotifyShowInputTool = 56,
  NotifyHideInputTool = 57,
  NotifyShowAnalogTool = 58,
  NotifyHideAnalogTool = 59,
  NotifyResetView = 60,
  NotifyShowStatusTool = 61,
  NotifyHideStatusTool = 62,
  NotifyShowEncoderTool = 63,
  NotifyHideEncoderTool = 64,
  NotifyParametersRead = 65,
  NotifyParametersLoaded = 66,
  NotifyProjectRestored = 70,  // undo or redo put an earlier content back
};

enum ClientRequest : int {
  ClientRequestOnlineBlockWrite = 4,
  ClientRequestMonitorEnd = 11,
  ClientRequestDriveCommand = 12,
  ClientRequestParameterWrite = 13,
  ClientRequestOnlineParameterWrite = 14,
  ClientRequestFrequencyWrite = 15,
};

enum PreviewNotification : int {
  PreviewRecalc = 1,
  PreviewClose = 2,
  PreviewPageUp = 3,
  PreviewPageDown = 4,
  PreviewSymbolsChanged = 5,
  PreviewZoomIn = 6,   // the + key: the next larger zoom step
  PreviewZoomOut = 7,  // the - key: the next smaller one
};

// The progress dialog's only code.
enum ProgressCode : int { ProgressStep = 1 };

constexpr int SelectToolNotification(int tool) { return NotifySelectTool1 + tool - 1; }  // 1..14

// Client timers.
enum TimerId : int {
  TimerTick = 9104,    // 400 ms, from the first document creation to the close
  TimerSecond = 9105,  // 1 s while the simulator runs
  TimerMinute = 9106,  // 60 s while the simulator runs
};
constexpr int kTimerTickMs = 400;
// The coil dialog's own 400 ms refresh of live block values (not a client timer).
inline constexpr int kCoilDialogTimerId = 9108;
constexpr int kTimerSecondMs = 1000;
constexpr int kTimerMinuteMs = 60000;

// Names of the codes ("NotifyTimerTick", ...); empty for a code the channel does not know.
std::string_view DocumentNotificationName(int code);
std::string_view ClientRequestName(int code);
std::string_view PreviewNotificationName(int code);
std::string_view ProgressCodeName(int code);
std::string_view ChannelName(int channel);
std::string_view TimerName(int id);

}  // namespace fv::app
