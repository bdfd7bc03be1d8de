// Station lists typed as "1,3,5-12": one parser for the Link and Write dialogs and fvcli.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fv::link {

inline constexpr int kStationEntryMax = 19;  // characters of the station entry

struct StationList {
  std::vector<int> stations;  // ascending; may be empty when the entry held separators only
  std::string filteredText;   // the entry cut to 19 characters and kept to digits, ',' and '-'
};

// With `all` the list is 1..254; otherwise the entry is parsed, numbers clamped to 1..254.
StationList ParseStationList(std::string_view entry, bool all = false);

}  // namespace fv::link
