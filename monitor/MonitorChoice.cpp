#include "monitor/MonitorChoice.h"

#include <algorithm>

#include "link/StationList.h"

namespace fv::monitor {

std::optional<std::vector<int>> AllStationEntry(std::string_view entry)
{
  const bool blank = std::all_of(entry.begin(), entry.end(), [](char c) { return c == ' ' || c == '\t'; });
  if (blank) return link::ParseStationList({}, true).stations;
  const link::StationList list = link::ParseStationList(entry);
  // The parser reads an entry without digits as station 1; here it is a typing mistake.
  const bool digits = std::any_of(list.filteredText.begin(), list.filteredText.end(),
                                  [](char c) { return c >= '0' && c <= '9'; });
  if (!digits || list.stations.empty()) return std::nullopt;
  return list.stations;
}

}  // namespace fv::monitor
