// The CSV of a monitoring run, one row a station and poll: what fvcli monitor -o writes and the
// trend recorder exports and reads back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "monitor/MonitorState.h"

namespace fv::monitor {

inline constexpr std::string_view kMonitorCsvHeader =
    "time,station,run,dir,set_hz,out_hz,out_v,out_a,power_w,torque_pct,bus_v,fault";

// One row (no line end): the time as given, run or stop, fwd or rev, frequencies in Hz with two
// decimals, volts, amps and torque with one, power in watts with two, the bus voltage whole, the
// fault text (quoted when it holds a comma or a quote).
std::string MonitorCsvRow(std::string_view time, int station, const StationTable& table);

// A row read back: the station and the table's fields the row carries (status: the running and
// reverse bits; w0..w4 and w6; the fault code of the text). Nothing for a malformed row.
struct MonitorCsvEntry {
  std::string time;
  int station = 0;
  StationTable table;
};
std::optional<MonitorCsvEntry> ParseMonitorCsvRow(std::string_view row);

}  // namespace fv::monitor
