// The Monitor dialog's choices: the mode the page preselects and the "All Stations" entry.
#include <gtest/gtest.h>

#include "monitor/MonitorChoice.h"

namespace fv::monitor {
namespace {

std::vector<int> Range(int first, int last)
{
  std::vector<int> out;
  for (int n = first; n <= last; ++n) out.push_back(n);
  return out;
}

TEST(MonitorChoice, PageKindPreselectsTheMode)
{
  EXPECT_EQ(PreselectedChoice(true), MonitorChoice::Ladder);
  EXPECT_EQ(PreselectedChoice(false), MonitorChoice::Single);
}

TEST(MonitorChoice, AllStationEntries)
{
  struct Case {
    const char* entry;
    std::optional<std::vector<int>> stations;
  };
  const Case cases[] = {
      {"", Range(1, 254)},        // empty: every station
      {"   ", Range(1, 254)},
      {"1-254", Range(1, 254)},   // the dialog's default text
      {"1-12", Range(1, 12)},
      {"1,3,5-12", std::vector<int>{1, 3, 5, 6, 7, 8, 9, 10, 11, 12}},
      {"12-5", Range(5, 12)},
      {"300", std::vector<int>{254}},
      {"0", std::vector<int>{1}},
      {",-,", std::nullopt},      // separators only name no station
      {"abc", std::nullopt},      // nor do letters (the Link dialog would take station 1)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(AllStationEntry(c.entry), c.stations);
  }
}

}  // namespace
}  // namespace fv::monitor
