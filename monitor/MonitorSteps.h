// What the monitor's start, poll and request steps share: the communication-busy scope, the
// failure rows and the reaction to a failed request.
#pragma once

#include <cstdint>

#include "monitor/Monitor.h"

namespace fv::monitor::detail {

// Sets communication busy for a scope and puts back what was there.
class Busy {
public:
  explicit Busy(RunState& run) : run_(run), was_(run.UiBusy) { run_.UiBusy = true; }
  ~Busy() { run_.UiBusy = was_; }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

private:
  RunState& run_;
  bool was_;
};

// Which failure row of the monitor a request belongs to.
enum class Row {
  Ladder,      // ladder poll, online block and parameter writes: dialog 11, Abort unlinks
  Station,     // single/all poll, drive command read, frequency and parameter writes: dialog 62
  CommandWrite,  // the drive command's write-back: dialog 11, Abort as for dialog 62
};

struct Monitoring {
  link::LinkSession& session;
  RunState& run;
  LiveState& live;
  MonitorState& state;
  link::LinkUi& ui;
};

// Monitoring ends at once: the mode, the live display and the image.
void EndNow(RunState& run, LiveState& live, MonitorState& state);
// The reaction to a failed request of the monitor, after its last attempt.
StepReport Fail(Monitoring& m, link::LinkResult r, Row row, int station);
// The table row of the station that answered (characters 1..2 of the reply).
StationTable& ReplyRow(Monitoring& m, int asked);
// The input and relay functions of the drive: which terminals and relays the ladder owns.
bool ReadPlcFlags(Monitoring& m, link::LinkResult& r);

inline bool Bit(uint16_t word, int bit) { return (word >> bit) & 1; }

}  // namespace fv::monitor::detail
