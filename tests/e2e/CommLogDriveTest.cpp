// The communication log fed by a real line to fvdrive: the words of each kind of request and of
// each fault the drive can be told to make (no reply, bad LRC, late, exception), the attempt
// numbers of the retries, and the password hidden.
#include <gtest/gtest.h>

#include "DriveProcess.h"
#include "commlog/CommLog.h"
#include "commlog/FrameWords.h"
#include "link/LinkSession.h"
#include "link/RegisterMap.h"
#include "tests/unit/commlog/ParameterUnits.h"

namespace fv::e2e {
namespace {

using link::CommPg;
using link::LinkResult;

// One entry per request frame sent: its attempt number with the words of the request and of the
// reply paired with it. A frame the log marks as dropped becomes an entry of its own with attempt
// 0 and only received words.
struct Said {
  int attempt;
  std::string sent;      // the words of the request frame
  std::string received;  // the words of what came back
};

// One instance of the suite: `driveArgs` are appended to the base drive arguments, `requests` runs
// on a session already set to station 1, and `expected` is the whole `Said` sequence in log order.
struct LogCase {
  const char* name;
  std::vector<std::string> driveArgs;
  std::function<void(link::LinkSession&)> requests;
  std::vector<Said> expected;  // request after request, dropped frames as their own entry
};

class CommLogDrive : public ::testing::TestWithParam<LogCase> {};

// Runs the case's requests through a real session traced into a `CommLog`. It then folds the log's
// records into `Said` entries and compares them entry by entry with the expected words.
TEST_P(CommLogDrive, SaysWhatWentOverTheLine)
{
  const LogCase& c = GetParam();
  // Station 1 and model 1205 come first; the case's arguments follow, such as the `--fault` that
  // makes the drive misbehave.
  std::vector<std::string> args{"--stations", "1", "--model", "1205"};
  args.insert(args.end(), c.driveArgs.begin(), c.driveArgs.end());
  DriveProcess drive(args);
  ASSERT_TRUE(drive.Started());
  link::LinkSession session;
  session.settings.baud = 38400;
  session.SetPorts(link::PortTable({drive.Link()}));
  ASSERT_EQ(session.Open(), link::OpenResult::Ok);
  commlog::CommLog log;
  log.SetOpen(true);
  // The observer is named after the drive's link, and the loop below checks each record's port
  // against that same name.
  session.SetTrace(log.Observer(drive.Link()));
  session.SetStation(1);
  c.requests(session);
  session.Close();

  const commlog::WordsContext units = test::ParameterUnitsFromStrings();
  std::vector<Said> said;
  // A received record is attached to the entry of the latest sent record, even when a
  // dropped-frame entry was pushed after it. A reply logged before any request makes `at(0)` throw
  // on the empty list.
  size_t request = 0;  // the entry of the last request sent
  for (const auto& r : log.Records(0, log.Size())) {
    if (r.dropped) {
      // A dropped frame does not change `request`, so a reply that follows still attaches to the
      // request before it.
      said.push_back({0, "", commlog::FrameWords(r, units)});
    } else if (r.direction == commlog::Direction::Sent) {
      request = said.size();
      said.push_back({r.attempt, commlog::FrameWords(r, units), ""});
    } else {
      // A second reply to the same request would overwrite the first one's words.
      said.at(request).received = commlog::FrameWords(r, units);
    }
    EXPECT_EQ(r.port, drive.Link());
    EXPECT_EQ(r.station, 1);
  }
  // On a count mismatch the whole trace is printed, because the individual comparisons below are
  // skipped.
  ASSERT_EQ(said.size(), c.expected.size()) << log.TraceText();
  for (size_t i = 0; i < said.size(); ++i) {
    EXPECT_EQ(said[i].attempt, c.expected[i].attempt) << i << "\n" << log.TraceText();
    EXPECT_EQ(said[i].sent, c.expected[i].sent) << i;
    EXPECT_EQ(said[i].received, c.expected[i].received) << i;
  }
}

// Drops the request's result, so that each case states only the order of calls and lets the log
// show how each one went.
void Request(link::LinkSession& s, const link::LinkSession::Builder& b) { s.Request(b); }
// Parameter numbers are logged as group-index: 300 appears as "read 3-00", and `kWrite100` appears
// as "write 1-00 = 3".
const auto kRead300 = [](CommPg& c) { return c.ReadParameter(300); };
const auto kRead301 = [](CommPg& c) { return c.ReadParameter(301); };
const auto kWrite100 = [](CommPg& c) { return c.WriteParameter(100, 3); };

INSTANTIATE_TEST_SUITE_P(
    Faults, CommLogDrive,
    ::testing::Values(
        LogCase{"ParameterReadAndWrite",
                {},
                [](link::LinkSession& s) {
                  Request(s, kRead300);
                  Request(s, kWrite100);
                },
                {{1, "read 3-00", "read 3-00 \u2192 60.00 Hz"}, {1, "write 1-00 = 3", "write 1-00 = 3"}}},
        LogCase{"LadderLinesAndRun",
                {"--set", "9=3"},
                [](link::LinkSession& s) {
                  Request(s, [](CommPg& c) { return c.ReadRegisters(link::reg::LadderFrame(1), 10); });
                  Request(s, [](CommPg& c) { return c.RunLadder(); });
                },
                {{1, "read ladder lines 11\u201320", "read ladder lines 11\u201320"}, {1, "run", "run"}}},
        LogCase{"Exception",
                {"--fault", "exception=9:0x54"},
                [](link::LinkSession& s) { Request(s, kWrite100); },
                {{1, "write 1-00 = 3", "exception 54 Data Over Range !"}}},
        LogCase{"NoReplyThenRetry",
                {"--fault", "no-reply#1+1"},
                [](link::LinkSession& s) { Request(s, kRead300); },
                {{1, "read 3-00", "time-out"}, {2, "read 3-00", "read 3-00 \u2192 60.00 Hz"}}},
        LogCase{"BadLrcThenRetry",
                {"--fault", "bad-lrc#1+1"},
                [](link::LinkSession& s) { Request(s, kRead300); },
                {{1, "read 3-00", "check-sum error"}, {2, "read 3-00", "read 3-00 \u2192 60.00 Hz"}}},
        // The first answer comes 700 ms late, the answer to the retry right behind it: the
        // retry takes the first, the second is dropped.
        LogCase{"LateReplyDropped",
                {"--fault", "late=700#1+1"},
                [](link::LinkSession& s) {
                  // The read of 3-01 comes after the retried read of 3-00, so the late second
                  // answer to 3-00 turns up in between and is logged as dropped.
                  Request(s, kRead300);
                  Request(s, kRead301);
                },
                {{1, "read 3-00", "time-out"},
                 {2, "read 3-00", "read 3-00 \u2192 60.00 Hz"},
                 {0, "", "late reply dropped"},
                 {1, "read 3-01", "read 3-01 \u2192 0.00 Hz"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommLogDrivePassword, NeitherTheWriteNorTheReadShowsIt)
{
  DriveProcess drive({"--stations", "1", "--password", "4321"});  // 4321 is 10E1 on the wire
  ASSERT_TRUE(drive.Started());
  link::LinkSession session;
  session.SetPorts(link::PortTable({drive.Link()}));
  ASSERT_EQ(session.Open(), link::OpenResult::Ok);
  commlog::CommLog log;
  log.SetOpen(true);
  session.SetTrace(log.Observer("line"));
  session.SetStation(1);
  // The session gets the real value back (checked below), while the trace must show the data field
  // masked.
  ASSERT_EQ(session.Request([](CommPg& c) { return c.ReadRegisters(link::reg::Password, 1); }), LinkResult::Ok);
  EXPECT_EQ(session.Value(), 4321);  // the session itself still has it
  ASSERT_EQ(session.Request([](CommPg& c) { return c.WriteRegister(link::reg::Password, 4321); }), LinkResult::Ok);
  session.Close();
  const std::string text = log.TraceText();
  // The wire form of the password must appear nowhere in the trace text, in either direction.
  EXPECT_EQ(text.find("10E1"), std::string::npos) << text;
  // The reply frame keeps its station, function and byte-count digits, and only the data digits
  // become `****`; the same holds for the written frame below.
  EXPECT_NE(text.find("rx :010302****"), std::string::npos) << text;
  EXPECT_NE(text.find("tx :01060098****"), std::string::npos) << text;
  // Records 0 to 3 are the read request, read reply, write request and write reply, so index 1 is
  // the read's reply and index 2 the write's request.
  const auto records = log.Records(0, 4);
  EXPECT_EQ(commlog::FrameWords(records[1]), "read password \u2192 ****");
  EXPECT_EQ(commlog::FrameWords(records[2]), "write password = ****");
}

}  // namespace
}  // namespace fv::e2e
