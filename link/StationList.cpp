// The station entry scanner: numbers, ranges in either order, stray separators ignored.
#include "link/StationList.h"

#include <algorithm>
#include <array>

namespace fv::link {

namespace {
// Parses a station entry in two steps: it keeps only digits, ',' and '-' from its first 19
// characters, then scans that text with a first number, an optional second one after a dash, and a
// table of marks. Because stations are marked in a table indexed 1..254, duplicates collapse and
// the list comes out ascending; kLast is the highest station.
constexpr int kLast = 254;

int Clamp(int v) { return std::clamp(v, 1, kLast); }

class Marks {
public:
  // n must already be clamped to 1..254; every caller clamps first.
  void Mark(int n) { marked_[static_cast<size_t>(n)] = true; }
  void MarkRange(int a, int b)
  {
    // A range in either order marks the same stations, so "12-5" marks 5 to 12.
    if (a > b) std::swap(a, b);
    for (int n = a; n <= b; ++n) Mark(n);
  }
  std::vector<int> List() const
  {
    std::vector<int> out;
    for (int n = 1; n <= kLast; ++n)
      if (marked_[static_cast<size_t>(n)]) out.push_back(n);
    return out;
  }

private:
  std::array<bool, kLast + 1> marked_{};
};
}  // namespace

StationList ParseStationList(std::string_view entry, bool all)
{
  StationList result;
  if (all) {
    for (int n = 1; n <= kLast; ++n) result.stations.push_back(n);
    return result;
  }
  for (char c : entry.substr(0, kStationEntryMax))
    if ((c >= '0' && c <= '9') || c == ',' || c == '-') result.filteredText.push_back(c);
  // An entry with no digits or separators at all means station 1.
  if (result.filteredText.empty()) {
    result.stations = {1};
    return result;
  }

  Marks marks;
  int first = 0;
  int second = 0;
  bool digitSeen = false;
  bool dashPending = false;
  auto markPending = [&] {
    // Clamping turns 0 into 1, so "0" marks station 1.
    first = Clamp(first);
    if (dashPending)
      marks.MarkRange(first, Clamp(second));
    else
      marks.Mark(first);
    first = second = 0;
    digitSeen = dashPending = false;
  };
  for (char c : result.filteredText) {
    if (c >= '0' && c <= '9') {
      int& number = dashPending ? second : first;
      // Anything past 254 clamps to 254; stop growing so long entries cannot overflow.
      number = std::min(number * 10 + (c - '0'), 100000);
      digitSeen = true;
      continue;
    }
    // A separator before any digit is dropped, so ",,3" and "-5" only mark 3 and 5.
    if (!digitSeen) continue;
    if (c == ',') {
      markPending();
    } else if (dashPending) {
      markPending();  // "2-4-": the range ends here and nothing is started
    } else {
      dashPending = true;
      digitSeen = false;
    }
  }
  // The text's end closes what is pending: "5-8" marks 5 and then the range 5..8, while "3-" marks
  // only 3.
  const char lastChar = result.filteredText.back();
  if (lastChar >= '0' && lastChar <= '9') {
    first = Clamp(first);
    marks.Mark(first);
  }
  if (dashPending && (first != 0 || second != 0)) {
    first = std::min(first, kLast);
    second = std::min(second, kLast);
    if (first != 0 && second != 0)
      marks.MarkRange(Clamp(first), Clamp(second));
    else
      marks.Mark(first != 0 ? first : second);
  }
  result.stations = marks.List();
  return result;
}

}  // namespace fv::link
