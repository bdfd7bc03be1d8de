// Arbitrary text as a station entry ("1,3,5-12"): whatever is typed, the list names only stations
// a line can address, each once, in order, and the entry shown back stays within its field.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "link/StationList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view entry(reinterpret_cast<const char*>(data), size);
    const fv::link::StationList list = fv::link::ParseStationList(entry);
    if (list.filteredText.size() > fv::link::kStationEntryMax) std::abort();
    for (char c : list.filteredText)
        if (!((c >= '0' && c <= '9') || c == ',' || c == '-')) std::abort();
    for (std::size_t i = 0; i < list.stations.size(); ++i) {
        if (list.stations[i] < 1 || list.stations[i] > 254) std::abort();
        if (i > 0 && list.stations[i] <= list.stations[i - 1]) std::abort();
    }
    // What was kept reads back as the same list.
    if (fv::link::ParseStationList(list.filteredText).stations != list.stations) std::abort();
    return 0;
}
