// Start values of the monitor's tables.
#include "monitor/MonitorState.h"

#include "simulator/LiveState.h"

namespace fv::monitor {

// Small helpers for the monitor tables: tests for pending requests and terminal bits, a table
// reset, and the posted-request queue.
bool PendingRequests::Any() const
{
  if (run || stop || forward || reverse || faultReset) return true;
  for (bool t : toggle)
    if (t) return true;
  return false;
}

bool StationTable::TerminalOn(int t) const
{
  return TerminalBitOn(terminals, t);
}

void MonitorState::ResetTables()
{
  stations.fill(StationTable{});
}

void MonitorState::ClearPending()
{
  for (StationTable& t : stations) t.pending = PendingRequests{};
  posted.clear();
}

int MonitorState::TakePosted(int code)
{
  // The scan starts at the front, so the oldest entry of the code is taken. The function returns
  // right after erase.
  for (auto it = posted.begin(); it != posted.end(); ++it) {
    if (it->code != code) continue;
    const int st = it->station;
    posted.erase(it);
    return st;
  }
  return 0;
}

}  // namespace fv::monitor
