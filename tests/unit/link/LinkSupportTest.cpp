// The station lines of the link's messages and summaries.
#include <gtest/gtest.h>

#include "link/LinkSupport.h"
#include "tests/support/ScriptedLinkUi.h"

namespace fv::link {
namespace {

struct RangesCase {
  std::vector<int> stations;
  std::string text;
};

class StationRangesTest : public ::testing::TestWithParam<RangesCase> {};

TEST_P(StationRangesTest, Text) { EXPECT_EQ(StationRanges(GetParam().stations), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Lists, StationRangesTest,
                         ::testing::Values(RangesCase{{}, ""}, RangesCase{{4}, "4"}, RangesCase{{1, 2, 3}, "1-3"},
                                           RangesCase{{7, 1, 3, 2, 9, 10, 3}, "1-3, 7, 9-10"},
                                           RangesCase{{1, 5, 6, 8, 9, 10, 11, 12}, "1, 5-6, 8-12"}));

TEST(LinkSummaryTest, NamesTheStationsThatDidNotAnswer)
{
  test::ScriptedLinkUi ui;
  // Link 1-4 with 4 absent: the session's list holds 0 in its place.
  EXPECT_EQ(LinkSummary(ui, {1, 2, 3, 4}, {1, 2, 3, 0}), "Answered: 1-3\nNo answer: 4");
  EXPECT_EQ(LinkSummary(ui, {1, 2, 3}, {1, 2, 3}), "");
  EXPECT_EQ(LinkSummary(ui, {5, 7}, {0, 0}), "No answer: 5, 7");
  EXPECT_EQ(StationNameLine(ui, 7), "Station: 007");
}

TEST(WriteSummaryTest, OneLinePerOutcome)
{
  test::ScriptedLinkUi ui;
  WriteReport r;
  r.result = ProcedureResult::Cancelled;
  r.stations = {{1, StationWriteEnd::Written}, {2, StationWriteEnd::Skipped}, {3, StationWriteEnd::Stopped},
                {4, StationWriteEnd::NotReached}};
  EXPECT_EQ(WriteSummary(ui, r), "Write stopped.\nWritten: 1\nSkipped: 2\nNot written: 3-4");
  // Every station of several written, or one station that failed (its message named it):
  // nothing to add.
  r.result = ProcedureResult::Done;
  r.stations = {{1, StationWriteEnd::Written}, {2, StationWriteEnd::Written}};
  EXPECT_EQ(WriteSummary(ui, r), "");
  r.result = ProcedureResult::Failed;
  r.stations = {{3, StationWriteEnd::Failed}};
  EXPECT_EQ(WriteSummary(ui, r), "");
}

}  // namespace
}  // namespace fv::link
