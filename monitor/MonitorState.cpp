// Start values of the monitor's tables.
#include "monitor/MonitorState.h"

namespace fv::monitor {

bool PendingRequests::Any() const
{
  if (run || stop || forward || reverse || faultReset) return true;
  for (bool t : toggle)
    if (t) return true;
  return false;
}

bool StationTable::TerminalOn(int t) const
{
  const int bit = t < 7 ? t : 10 + (t - 7);
  return (terminals >> bit) & 1;
}

void MonitorState::ResetTables()
{
  stations.fill(StationTable{});
}

void MonitorState::ClearPending()
{
  for (StationTable& t : stations) t.pending = PendingRequests{};
}

}  // namespace fv::monitor
