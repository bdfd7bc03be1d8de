// Names of the notification codes, for logs, tests and the command-line tools.
#include "app/Notifications.h"

#include <array>
#include <utility>

namespace fv::app {
namespace {

using Entry = std::pair<int, std::string_view>;

// Maps each document notification code to its name. Codes are unique within a table, so a lookup
// finds at most one entry. The same value can appear in other tables, such as NotifyRepaint and
// PreviewRecalc, which are both 1, so the caller has to pick the table that matches the channel.
constexpr std::array kDocument = {
    Entry{NotifyRepaint, "NotifyRepaint"},
    Entry{NotifyTimerTick, "NotifyTimerTick"},
    Entry{NotifyAfterRead, "NotifyAfterRead"},
    Entry{NotifyFileLoaded, "NotifyFileLoaded"},
    Entry{NotifySecondTick, "NotifySecondTick"},
    Entry{NotifyMinuteTick, "NotifyMinuteTick"},
    Entry{NotifyKeyDown, "NotifyKeyDown"},
    Entry{NotifyKeyUp, "NotifyKeyUp"},
    Entry{NotifyNewProject, "NotifyNewProject"},
    Entry{NotifyRedraw, "NotifyRedraw"},
    Entry{NotifyAskOnlineBlockWrite, "NotifyAskOnlineBlockWrite"},
    Entry{NotifySimulatorStart, "NotifySimulatorStart"},
    Entry{NotifyResetParameterScroll, "NotifyResetParameterScroll"},
    Entry{NotifyResetLadderScroll, "NotifyResetLadderScroll"},
    Entry{NotifySelectTool1, "NotifySelectTool1"},
    Entry{NotifySelectTool2, "NotifySelectTool2"},
    Entry{NotifySelectTool3, "NotifySelectTool3"},
    Entry{NotifySelectTool4, "NotifySelectTool4"},
    Entry{NotifySelectTool5, "NotifySelectTool5"},
    Entry{NotifySelectTool6, "NotifySelectTool6"},
    Entry{NotifySelectTool7, "NotifySelectTool7"},
    Entry{NotifySelectTool8, "NotifySelectTool8"},
    Entry{NotifySelectTool9, "NotifySelectTool9"},
    Entry{NotifySelectTool10, "NotifySelectTool10"},
    Entry{NotifySelectTool11, "NotifySelectTool11"},
    Entry{NotifySelectTool12, "NotifySelectTool12"},
    Entry{NotifySelectTool13, "NotifySelectTool13"},
    Entry{NotifySelectTool14, "NotifySelectTool14"},
    Entry{NotifyOpenFind, "NotifyOpenFind"},
    Entry{NotifyOpenReplace, "NotifyOpenReplace"},
    Entry{NotifyFindNext, "NotifyFindNext"},
    Entry{NotifyReplaceNext, "NotifyReplaceNext"},
    Entry{NotifyCloseFindReplace, "NotifyCloseFindReplace"},
    Entry{NotifyShowInputTool, "NotifyShowInputTool"},
    Entry{NotifyHideInputTool, "NotifyHideInputTool"},
    Entry{NotifyShowAnalogTool, "NotifyShowAnalogTool"},
    Entry{NotifyHideAnalogTool, "NotifyHideAnalogTool"},
    Entry{NotifyResetView, "NotifyResetView"},
    Entry{NotifyShowStatusTool, "NotifyShowStatusTool"},
    Entry{NotifyHideStatusTool, "NotifyHideStatusTool"},
    Entry{NotifyShowEncoderTool, "NotifyShowEncoderTool"},
    Entry{NotifyHideEncoderTool, "NotifyHideEncoderTool"},
    Entry{NotifyParametersRead, "NotifyParametersRead"},
    Entry{NotifyParametersLoaded, "NotifyParametersLoaded"},
    Entry{NotifyProjectRestored, "NotifyProjectRestored"},
};

// Client request values overlap the document codes: ClientRequestOnlineBlockWrite and
// NotifyFileLoaded are both 4.
constexpr std::array kClient = {
    Entry{ClientRequestOnlineBlockWrite, "ClientRequestOnlineBlockWrite"},
    Entry{ClientRequestMonitorEnd, "ClientRequestMonitorEnd"},
    Entry{ClientRequestDriveCommand, "ClientRequestDriveCommand"},
    Entry{ClientRequestParameterWrite, "ClientRequestParameterWrite"},
    Entry{ClientRequestOnlineParameterWrite, "ClientRequestOnlineParameterWrite"},
    Entry{ClientRequestFrequencyWrite, "ClientRequestFrequencyWrite"},
};

// Preview codes run from 1 to 7 without gaps, in enum order.
constexpr std::array kPreview = {
    Entry{PreviewRecalc, "PreviewRecalc"},
    Entry{PreviewClose, "PreviewClose"},
    Entry{PreviewPageUp, "PreviewPageUp"},
    Entry{PreviewPageDown, "PreviewPageDown"},
    Entry{PreviewSymbolsChanged, "PreviewSymbolsChanged"},
    Entry{PreviewZoomIn, "PreviewZoomIn"},
    Entry{PreviewZoomOut, "PreviewZoomOut"},
};

// The progress channel has a single code.
constexpr std::array kProgress = {Entry{ProgressStep, "ProgressStep"}};

// Keyed by channel value. Each name is that channel's enum type, except the progress channel,
// which reads "ProgressStep", the same text ProgressCodeName gives for ProgressStep.
constexpr std::array kChannels = {
    Entry{ChannelDocument, "DocumentNotification"},
    Entry{ChannelClient, "ClientRequest"},
    Entry{ChannelPreview, "PreviewNotification"},
    Entry{ChannelProgress, "ProgressStep"},
};

// kCoilDialogTimerId is not in this table, so TimerName returns an empty view for it.
constexpr std::array kTimers = {
    Entry{TimerTick, "TimerTick"},
    Entry{TimerSecond, "TimerSecond"},
    Entry{TimerMinute, "TimerMinute"},
};

// A linear scan that returns the first entry whose value equals the code; the tables are small and
// built at compile time.
template <class Table>
std::string_view Find(const Table& table, int code) {
  for (const auto& [value, name] : table)
    if (value == code) return name;
  // An empty view means the table has no such code; callers test empty() rather than comparing
  // text.
  return {};
}

}  // namespace

// Each name function searches exactly one table. The returned views point to string literals with
// static storage, so they never dangle.
std::string_view DocumentNotificationName(int code) { return Find(kDocument, code); }
std::string_view ClientRequestName(int code) { return Find(kClient, code); }
std::string_view PreviewNotificationName(int code) { return Find(kPreview, code); }
std::string_view ProgressCodeName(int code) { return Find(kProgress, code); }
std::string_view ChannelName(int channel) { return Find(kChannels, channel); }
std::string_view TimerName(int id) { return Find(kTimers, id); }

}  // namespace fv::app
