// The station lines of the link's messages and summaries.
#include <gtest/gtest.h>

#include <cerrno>

#include "link/LinkSupport.h"
#include "tests/support/ScriptedLinkUi.h"

namespace fv::link {
namespace {

// One list of station numbers, in any order and with repeats, and the text StationRanges must make
// of it.
struct RangesCase {
  std::vector<int> stations;
  std::string text;
};

class StationRangesTest : public ::testing::TestWithParam<RangesCase> {};

// The cases show the rule: numbers are sorted and repeats dropped (the two 3s give one), a run of
// two or more consecutive numbers becomes "first-last" (9, 10 gives "9-10"), a lone number stands
// alone, parts are joined by ", ", and an empty list gives an empty string.
TEST_P(StationRangesTest, Text) { EXPECT_EQ(StationRanges(GetParam().stations), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Lists, StationRangesTest,
                         ::testing::Values(RangesCase{{}, ""}, RangesCase{{4}, "4"}, RangesCase{{1, 2, 3}, "1-3"},
                                           RangesCase{{7, 1, 3, 2, 9, 10, 3}, "1-3, 7, 9-10"},
                                           RangesCase{{1, 5, 6, 8, 9, 10, 11, 12}, "1, 5-6, 8-12"}));

// The second list pairs with the first by position and holds 0 for a station that gave no answer,
// so each of the two lines names only its own stations, as ranges.
TEST(LinkSummaryTest, NamesTheStationsThatDidNotAnswer)
{
  test::ScriptedLinkUi ui;
  // Link 1-4 with 4 absent: the session's list holds 0 in its place.
  EXPECT_EQ(LinkSummary(ui, {1, 2, 3, 4}, {1, 2, 3, 0}), "Answered: 1-3\nNo answer: 4");
  // When every station answered there is nothing to report and the summary is empty; when none
  // did, only the "No answer" line appears.
  EXPECT_EQ(LinkSummary(ui, {1, 2, 3}, {1, 2, 3}), "");
  EXPECT_EQ(LinkSummary(ui, {5, 7}, {0, 0}), "No answer: 5, 7");
  // The station number is padded with zeros to three digits, so 7 shows as "007".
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
  // Stopped after 19 of its 145 parameters, station 3 holds some new values.
  r.stations[2].done = 19;
  r.stations[2].total = 145;
  EXPECT_EQ(WriteSummary(ui, r), "Write stopped.\nWritten: 1\nSkipped: 2\nPartly written: 3\nNot written: 4");
  // Every station of several written, or one station that failed (its message named it):
  // nothing to add.
  r.result = ProcedureResult::Done;
  r.stations = {{1, StationWriteEnd::Written}, {2, StationWriteEnd::Written}};
  EXPECT_EQ(WriteSummary(ui, r), "");
  r.result = ProcedureResult::Failed;
  r.stations = {{3, StationWriteEnd::Failed}};
  EXPECT_EQ(WriteSummary(ui, r), "");
}


// Why a port did not open, as the user reads it: the facts of the device against this user.
struct ProblemCase {
  // The name generator at the end of the instantiation uses this field as the test's name, so it
  // must stay unique and hold only letters, digits and underscores, as gtest requires.
  const char* name;
  OpenError error;
  std::string text;
};

class OpenProblemTextTest : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(OpenProblemTextTest, SaysWhatToDo)
{
  test::ScriptedLinkUi ui;
  EXPECT_EQ(OpenProblemText(ui, GetParam().error), GetParam().text);
}

// Fixes the device, owner, group, user and errno of a refused open, so that only the three flags
// differ from case to case.
OpenError Denied(bool groupMayOpen, bool processInGroup, bool userInGroup)
{
  OpenError e;
  e.problem = OpenProblem::NoPermission;
  e.error = EACCES;
  e.device = "/dev/ttyUSB0";
  e.owner = "root";
  e.group = "dialout";
  e.user = "ann";
  e.groupMayOpen = groupMayOpen;
  e.processInGroup = processInGroup;
  e.userInGroup = userInGroup;
  return e;
}

OpenError Plain(OpenProblem p, const char* device, int error)
{
  OpenError e;
  e.problem = p;
  e.device = device;
  e.error = error;
  return e;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenProblemTextTest,
    ::testing::Values(
        ProblemCase{"NotInTheGroup", Denied(true, false, false),
                    "/dev/ttyUSB0 belongs to group dialout, which you are not in. Add yourself to that group and "
                    "log in again (sudo usermod -aG dialout ann)."},
        ProblemCase{"AddedSinceLogin", Denied(true, false, true),
                    "/dev/ttyUSB0 belongs to group dialout. You were added to that group after you logged in: "
                    "log in again."},
        ProblemCase{"GroupMayNotOpenEither", Denied(false, false, false),
                    "/dev/ttyUSB0 (owner root, group dialout) lets nobody else read and write it. Ask whoever "
                    "looks after this computer for access."},
        ProblemCase{"InTheGroupAndStillRefused", Denied(true, true, true),
                    "/dev/ttyUSB0 (owner root, group dialout) lets nobody else read and write it. Ask whoever "
                    "looks after this computer for access."},
        ProblemCase{"Busy", Plain(OpenProblem::Busy, "/dev/ttyUSB0", EBUSY),
                    "/dev/ttyUSB0 is in use by another program (a terminal program, a modem manager, another "
                    "fvstudio). Close that program and link again."},
        ProblemCase{"Unplugged", Plain(OpenProblem::NoDevice, "/dev/ttyUSB0", ENOENT),
                    "/dev/ttyUSB0 is not there. Plug the adapter in, or choose another port."},
        ProblemCase{"GatewayOff", Plain(OpenProblem::NoDevice, "tcp://10.0.0.9:4001", ECONNREFUSED),
                    "Nothing answers at tcp://10.0.0.9:4001 (Connection refused). Check the gateway's address and "
                    "that it is on."},
        ProblemCase{"NotATerminal", Plain(OpenProblem::NotSerial, "/dev/null", ENOTTY),
                    "/dev/null is not a serial device."},
        ProblemCase{"Other", Plain(OpenProblem::Other, "/dev/ttyS0", EIO), "/dev/ttyS0: Input/output error"}),
    [](const ::testing::TestParamInfo<ProblemCase>& info) { return std::string(info.param.name); });

TEST(FillTextTest, BlanksTakeTheArgumentsInOrder)
{
  // The %d blank takes the number argument while the %s blanks take the strings in order, so the
  // second %s still gets "b".
  EXPECT_EQ(FillText("%s is %d ms, see %s", {"a", "b"}, 16), "a is 16 ms, see b");
  // A blank without an argument stays; a percent sign alone is kept.
  EXPECT_EQ(FillText("%s and %s 100%", {"x"}), "x and %s 100%");
}

}  // namespace
}  // namespace fv::link
