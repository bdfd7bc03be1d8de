// What the controls of a monitor window do, shared by the single-station monitor and each pane of
// the all-station monitor: a button changes its station's pending requests and names the client
// request that sends them; the two edits are checked against their ranges; the texts a station's
// fields show; how a pane of the all-station monitor is set up. Every press is ignored while the
// monitor's communication error is being handled.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "monitor/MonitorState.h"
#include "monitor/ValueTexts.h"

namespace fv {
struct ProjectData;
struct RunState;
}  // namespace fv

namespace fv::monitor {

enum class DriveButton { Run, Stop, Forward, Reverse, FaultReset };

// The press of RUN, STOP, FWD, REV or "Abnormity Reset" for `station`, which becomes the acting
// station. Returns the client request to post (ClientRequestDriveCommand), 0 when ignored.
int PressDriveButton(MonitorState& state, const RunState& run, int station, DriveButton button);
// A terminal check box (0..8: S1..S6, AIN, R1, R2): a toggle of what the drive last reported.
int PressTerminal(MonitorState& state, const RunState& run, int station, int terminal);

struct EntryResult {
  int request = 0;                     // the client request to post; 0 when nothing is sent
  std::optional<std::string> refusal;  // the range message; the edit keeps its text
  std::string text;                    // what the edit shows once the value is taken
};
// The frequency "Set": hundredths of a hertz within the station's 3-01..3-00 become its frequency
// command (ClientRequestFrequencyWrite).
EntryResult EnterFrequency(MonitorState& state, const RunState& run, int station, std::string_view text,
                           const RangeTexts& texts);
// The data "Set": a value in the selected parameter's range becomes the station's entered value
// (ClientRequestParameterWrite).
EntryResult EnterParameterValue(MonitorState& state, const RunState& run, int station, std::string_view text,
                                const RangeTexts& texts);

// A "Fun.no." choice: the station's selected parameter, read by the next poll steps. Until then
// Fun.data shows 0, as for any parameter not read yet. False when ignored.
bool SelectParameter(MonitorState& state, const RunState& run, int station, int code);

// The "Fun.no." list: the 156 parameter codes in code order, and their texts "%d-%02d".
const std::vector<int>& ParameterListCodes();
const std::vector<std::string>& ParameterListTexts();
// The list position of a code (0 for a code not in the list).
int ParameterListIndex(int code);

// What a station's fields show, from its tables; all blank while it awaits its first answer
// after a "Link" (known false).
struct StationTexts {
  bool known = true;
  bool running = false;
  bool reverse = false;
  std::string setFrequency;     // w0
  std::string outputFrequency;  // w1
  std::string outputVoltage;    // w2
  std::string outputCurrent;    // w4
  std::string outputPower;      // w2 x w4
  std::string outputTorque;     // w6
  std::string busVoltage;       // w3
  std::string fault;
  std::string functionData;     // the selected parameter's value in its format
  std::array<bool, kTerminalCount> terminals{};
};
StationTexts TextsOf(const StationTable& table);

// "%s: %03d-%s": the word "Station", the number and the station's title in the project.
std::string StationCaption(std::string_view stationWord, int station, const ProjectData& project);

// ---- the all-station monitor

// A pane of the page shown.
struct PaneSetup {
  int station = 0;           // page x 5 + pane; 255 past the last station
  bool exists = false;       // 1..254
  bool linked = false;       // present: values shown, controls enabled
  bool linkEnabled = false;  // "Link": for a station that exists and is not polled
};
PaneSetup PaneOf(const MonitorState& state, int pane);

// The page a scroll position names, 0..50.
int PageOf(int position);
// "Link": the station takes part in the poll again, without a link test. False when ignored.
bool LinkStation(MonitorState& state, const RunState& run, int station);
// "Unlink" and Abort: the station leaves the poll.
void DropStation(MonitorState& state, int station);
// The pane (1..5) showing `station` on the page shown, 0 when it is on another page.
int PaneOfStation(const MonitorState& state, int station);

}  // namespace fv::monitor
