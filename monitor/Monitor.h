// Online monitoring as procedures of the core: starting and ending each mode, the poll step of
// the 400 ms tick (ladder, single station, all stations) and the client requests sent between
// two steps (drive command, frequency, parameter and function-block writes). Every failure is
// reported through LinkUi; what a window must do afterwards (close a monitor, blank a pane,
// repaint, show or hide tool windows) is told by the result.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "link/LinkProcedures.h"
#include "link/LinkSession.h"
#include "link/LinkUi.h"
#include "monitor/MonitorState.h"
#include "project/ProjectData.h"
#include "project/RunState.h"
#include "simulator/LiveState.h"

namespace fv::monitor {

// Dialogs and strings the monitor names.
namespace ids {
inline constexpr int LadderDisabledDialog = 1;     // "Build-in PLC Ladder is Disabled !!"
inline constexpr int MonitorErrorDialog = 11;      // "Communication Error!!", Continue / Abort
inline constexpr int ParameterWrittenDialog = 55;  // "Write Parameter Successfully !!"
inline constexpr int MonitorStationErrorDialog = 62;
inline constexpr int MessageCaption = 1016;        // "Message"
inline constexpr int LinkingText = 1045;           // "Linking"
inline constexpr int ReadProgramQuestion = 2011;   // "Do You Want To Read Program From Module ?"
inline constexpr int CommunicationErrorText = 3021;  // "Communication Error !!"
inline constexpr int FactoryResetText50 = 6021;    // 6021..6023 for 1110..1112
inline constexpr int WriteMessageCaption = 6024;   // "Write Message"
inline constexpr int OverRangeText = 5050;
inline constexpr int CodeText = 5051;
inline constexpr int RangeValueText = 5052;
}  // namespace ids

// What a step or a request left behind, for the face.
enum class StepResult {
  Done,            // every request answered
  Failed,          // a request failed and was reported; monitoring goes on (Continue, bad reply, exception)
  Unlinked,        // Abort: the line is closed and monitoring ended; the monitor window closes
  StationDropped,  // Abort in all-station mode: the station left the poll; its pane goes blank
  Skipped,         // nothing to do (not monitoring, busy, monitor error up)
};

// Called after each read of a station (the monitors redraw it) and, in all-station mode, before
// each read (the link field shows "Linking   007").
struct PollHooks {
  std::function<void(int station)> refresh;
  std::function<void(int station)> linking;
};

struct StepReport {
  StepResult result = StepResult::Done;
  int station = 0;  // the station that failed, dropped or was aborted
};

// ---- starting and ending

struct LadderStart {
  bool started = false;     // monitoring is on
  bool complete = false;    // the flags were read too: repaint and show the tool windows
  bool programRead = false; // the user had the program read first (the project changed)
  link::ReadReport read;
};
// The ladder monitor of the current station: 1-00 must be 3, the program may be read first, then
// version, run state and the drive's input and relay functions.
LadderStart StartLadderMonitor(link::LinkSession& session, ProjectData& project, RunState& run, LiveState& live,
                               MonitorState& state, link::LinkUi& ui);
// Monitor again on the ladder page: the version read, then monitoring ends; false (monitoring
// stays on) when the read failed.
bool StopLadderMonitor(link::LinkSession& session, RunState& run, LiveState& live, MonitorState& state, link::LinkUi& ui);
// The single-station monitor of `station`: version, horsepower code, run state; true when started.
bool StartSingleStationMonitor(link::LinkSession& session, RunState& run, MonitorState& state, link::LinkUi& ui,
                               int station);
// The all-station monitor of the listed stations: a link test of each, then the page of the
// first that answered (else of the first listed). Starts unless the port went away (then false,
// reported and unlinked); stations not listed, and those left untested when the progress window
// was cancelled, are not polled.
bool StartAllStationMonitor(link::LinkSession& session, RunState& run, MonitorState& state, link::LinkUi& ui,
                            const std::vector<int>& stations);

// Ends monitoring (Unlink, Abort): nothing unless monitoring is on. The face repaints and hides
// the ladder page's tool windows.
void EndMonitoring(RunState& run, LiveState& live, MonitorState& state);
// A monitor window closed (client request 11): only the mode and the live display end.
void MonitorWindowClosed(RunState& run, MonitorState& state);

// ---- the tick

// One poll step when monitoring is on and communication busy is clear, with communication busy
// set around it; the face then tells the document NotifyTimerTick in every case.
StepReport MonitorTick(link::LinkSession& session, RunState& run, LiveState& live, MonitorState& state,
                       link::LinkUi& ui, const PollHooks& hooks = {});
// The poll step of the running mode, for a face whose tick already set communication busy (the
// program's 400 ms timer); MonitorTick is this with the busy check and the busy scope.
StepReport MonitorPollStep(link::LinkSession& session, RunState& run, LiveState& live, MonitorState& state,
                           link::LinkUi& ui, const PollHooks& hooks = {});
StepReport LadderPollStep(link::LinkSession& session, RunState& run, LiveState& live, MonitorState& state,
                          link::LinkUi& ui);
StepReport SingleStationPollStep(link::LinkSession& session, RunState& run, LiveState& live, MonitorState& state,
                                 link::LinkUi& ui, const PollHooks& hooks = {});
StepReport AllStationPollStep(link::LinkSession& session, RunState& run, LiveState& live, MonitorState& state,
                              link::LinkUi& ui, const PollHooks& hooks = {});
// The same four reads for one present station of the all-station monitor, communication busy set
// around them: a face without the user's Abort (fvcli) polls station by station, so one silent
// station does not starve the others of its page.
StepReport AllStationPollOne(link::LinkSession& session, RunState& run, LiveState& live, MonitorState& state,
                             link::LinkUi& ui, int station, const PollHooks& hooks = {});

// ---- client requests, between two steps

// 12: register 257 read, changed by the station's pending requests (cleared), written back.
StepReport DriveCommand(link::LinkSession& session, RunState& run, LiveState& live, MonitorState& state,
                        link::LinkUi& ui, int station);
// 15: register 258 <- the station's frequency command.
StepReport FrequencyWrite(link::LinkSession& session, RunState& run, LiveState& live, MonitorState& state,
                          link::LinkUi& ui, int station);
// 13: the station's selected parameter <- its entered value (0-00 = 0 keeps 3-00).
StepReport MonitorParameterWrite(link::LinkSession& session, RunState& run, LiveState& live, MonitorState& state,
                                 link::LinkUi& ui, int station);

struct OnlineWrite {
  StepResult result = StepResult::Done;
  bool written = false;  // the drive took it; the project changed (its view texts need a rebuild)
};
// 14: a value entered on the parameter page with online editing on, to the current station.
OnlineWrite OnlineParameterWrite(link::LinkSession& session, ProjectData& project, RunState& run, LiveState& live,
                                 MonitorState& state, link::LinkUi& ui, int code, int32_t value);
// 4: the presets of the block the coil dialog changed (run.ChangedBlockKind / Number).
OnlineWrite OnlineBlockWrite(link::LinkSession& session, ProjectData& project, RunState& run, LiveState& live,
                             MonitorState& state, link::LinkUi& ui);

// WriteParameter with the 0-00 rule: writing 0 to 0-00 makes the drive change 3-00, so 3-00 is
// read first and written back afterwards. The result of the first request that failed.
link::LinkResult WriteParameterKeepingUpperLimit(link::LinkSession& session, int code, int32_t value);

// The register-257 value a drive command sends: `word` as read, changed by the requests; the
// terminal toggles invert what the drive last reported (`terminals`, register 290).
uint16_t CommandWordOf(uint16_t word, const PendingRequests& pending, uint16_t terminals);

}  // namespace fv::monitor
