// What the Monitor dialog (42) offers and accepts: the mode preselected by the page shown, and
// the station entry of "All Stations".
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace fv::monitor {

enum class MonitorChoice { Ladder, Single, All };

// The ladder page preselects "Monitor Ladder Program", the parameter page "Monitor Inverter
// Status"; "Single Station" is the one preselected of the pair above it.
constexpr MonitorChoice PreselectedChoice(bool ladderPage)
{
  return ladderPage ? MonitorChoice::Ladder : MonitorChoice::Single;
}

// The stations of an "All Stations" entry: a blank entry is every station 1..254, anything else
// is parsed as the Link dialog's entry ("1,3,5-12", numbers clamped to 1..254). Nothing when the
// entry names no station at all (only separators or letters), so the dialog can refuse it.
std::optional<std::vector<int>> AllStationEntry(std::string_view entry);

}  // namespace fv::monitor
