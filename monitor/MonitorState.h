// What online monitoring knows between two poll steps: which mode runs, the per-station tables
// the single- and all-station monitors show, the stations taking part, and the ladder monitor's
// PLC input and relay flags. Owned once at the composition root beside LiveState; the ladder
// monitor's I/O image and drive values live in LiveState, where the ladder page draws them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>

#include "project/RunState.h"

namespace fv::monitor {

enum class MonitorKind { None, Ladder, Single, All };

inline constexpr int kDefaultUpperLimit = 65000;
inline constexpr int kTerminalCount = 9;  // S1..S6, AIN, R1, R2
inline constexpr int kStationsPerPage = 5;
inline constexpr int kLastPage = 50;

// What the buttons of a monitor asked for since the last drive command of the station.
struct PendingRequests {
  bool run = false;
  bool stop = false;
  bool forward = false;
  bool reverse = false;
  bool faultReset = false;
  std::array<bool, kTerminalCount> toggle{};  // S1..S6, AIN, R1, R2
  bool Any() const;
};

// Status word bits and the terminal word's layout.
inline constexpr uint16_t kRunningBit = 0x1;
inline constexpr uint16_t kReverseBit = 0x2;

struct StationTable {
  int upperLimit = kDefaultUpperLimit;  // 3-00, 0.01 Hz
  int lowerLimit = 0;                   // 3-01
  int frequencyCommand = 0;             // what FrequencyWrite sends
  uint16_t status = 0;                  // register 288
  int faultCode = 0;                    // low byte of 289
  uint16_t terminals = 0;               // register 290: S1..S6, AIN bits 0..6, R1, R2 bits 10, 11
  std::array<int, 12> w{};              // measured values 291..302
  int selectedCode = 0;                 // parameter g*100+nn shown as Fun.data
  int selectedValue = 0;                // its value in the drive
  int enteredValue = 0;                 // "Set data", what MonitorParameterWrite sends
  int enteredCode = 0;                  // the parameter it was entered for (0: the selected one)
  int horsepower = 0;
  PendingRequests pending;
  // The pane's "Link" took the station back into the poll and the drive has not answered a poll
  // since: its fields show nothing rather than what it said before it was dropped.
  bool awaitingAnswer = false;

  bool Running() const { return status & kRunningBit; }
  bool Reverse() const { return status & kReverseBit; }
  // Terminal t (0..8: S1..S6, AIN, R1, R2) as the drive reported it.
  bool TerminalOn(int t) const;
};

struct MonitorState {
  MonitorKind kind = MonitorKind::None;
  int station = 1;  // single-station mode
  int page = 0;     // all-station mode: stations page*5+1 .. page*5+5
  // The station the last button of a monitor window acted on; the all-station monitor's drive
  // command, frequency and parameter writes go to it.
  int actingStation = 0;
  // Each press that posts a request queues its station here, in posting order; the request
  // takes the first of its code when it runs, so presses on two panes before either request ran
  // still reach their own drives.
  struct PostedRequest {
    int code;
    int station;
  };
  std::deque<PostedRequest> posted;
  std::array<StationTable, kMaxStations + 1> stations{};  // index = station address
  std::array<bool, kMaxStations + 1> present{};          // all-station mode
  // Ladder mode: which inputs (S1..S6, AIN = I1..I7) and relays (R1, R2) the ladder handles;
  // index = number.
  std::array<bool, 8> plcInput{};
  std::array<bool, 3> plcRelay{};

  StationTable& Table(int st) { return stations[static_cast<size_t>(st)]; }
  const StationTable& Table(int st) const { return stations[static_cast<size_t>(st)]; }
  bool Present(int st) const { return st >= 1 && st <= kMaxStations && present[static_cast<size_t>(st)]; }
  // The station a pane (1..5) of the shown page stands for; 255 past the last station.
  int PaneStation(int pane) const { return page * kStationsPerPage + pane; }
  // Every table back to its start values: upper limit 65000, all else 0.
  void ResetTables();
  // Pending requests of every station cleared (a monitor dialog was set up).
  void ClearPending();
  // The station of the oldest posted request of `code`, taken off the queue; 0 when none.
  int TakePosted(int code);
};

}  // namespace fv::monitor
