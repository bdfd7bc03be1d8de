// The communication log's ring: its bound, the password hidden before a frame is kept, the
// filters, the saved text in the frame trace's format, and nothing kept while it is closed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "commlog/CommLog.h"
#include "commlog/FrameWords.h"
#include "link/Frame.h"

namespace fv::commlog {
namespace {

using link::FrameTrace;
using link::LinkResult;
using namespace std::chrono;

// One read of one register. The request is built here, and a reply carrying value is built unless
// the result is a time-out, which leaves the reply empty. The remaining fields are a 21.3 ms round
// trip, 1 and no dropped frames.
FrameTrace ReadOf(int station, uint16_t reg, uint16_t value, LinkResult result = LinkResult::Ok)
{
  const auto st = static_cast<uint8_t>(station);
  std::string reply = result == LinkResult::TimeOut ? "" : link::BuildReadReply(st, std::vector<uint16_t>{value});
  return {link::BuildReadFrame(st, reg, 1), reply, result, microseconds(21300), 1, {}};
}

const system_clock::time_point kNoon = system_clock::from_time_t(1797336000) + milliseconds(250);

// Each trace adds a sent and a received record. 60 000 traces give 120 000 added, of which the
// ring keeps the last 100 000, so the first 10 000 exchanges are gone.
TEST(CommLog, KeepsTheLastHundredThousandFrames)
{
  CommLog log;
  EXPECT_EQ(log.Capacity(), 100000u);
  log.SetOpen(true);
  const auto trace = log.Observer("ttyS0");
  for (int i = 0; i < 60000; ++i) trace(ReadOf(1, static_cast<uint16_t>(i % 156), static_cast<uint16_t>(i)));
  EXPECT_EQ(log.Size(), 100000u);
  EXPECT_EQ(log.Added(), 120000u);
  // The oldest kept is the request of exchange 10 000; the newest the reply of the last.
  const auto first = log.Records(0, 1).at(0);
  EXPECT_EQ(first.direction, Direction::Sent);
  // Compares the first 15 characters, the length of a read request as the trace text shows it.
  EXPECT_EQ(first.frame, link::BuildReadFrame(1, 10000 % 156, 1).substr(0, 15));
  // Asks for 5 records from the last index; the count is cut to the one that exists.
  const auto last = log.Records(99999, 5);
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0].frame, link::BuildReadReply(1, std::vector<uint16_t>{59999}).substr(0, 13));
}

// With capacity 6, five exchanges make 10 records and the 4 oldest drop. That leaves stations 3, 4
// and 5, each with its request and then its reply.
TEST(CommLog, SmallRingDropsTheOldestInOrder)
{
  CommLog log(6);
  for (int i = 0; i < 5; ++i) log.Add(ReadOf(i + 1, 24, 6000), "p", kNoon);
  ASSERT_EQ(log.Size(), 6u);
  const auto records = log.Records(0, 6);
  const int stations[] = {3, 3, 4, 4, 5, 5};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(records[i].station, stations[i]) << i;
    EXPECT_EQ(records[i].direction, i % 2 ? Direction::Received : Direction::Sent) << i;
  }
}

// While the log is closed, the observer still hands each trace to the next callback but keeps
// nothing. Add elsewhere keeps frames without SetOpen, so only this observer path consults the
// open state.
TEST(CommLog, NothingIsKeptWhileClosed)
{
  CommLog log;
  int passedOn = 0;
  const auto trace = log.Observer("ttyS0", [&](const FrameTrace&) { ++passedOn; });
  trace(ReadOf(1, 24, 6000));
  EXPECT_EQ(log.Size(), 0u);
  log.SetOpen(true);
  trace(ReadOf(1, 24, 6000));
  EXPECT_EQ(log.Size(), 2u);
  EXPECT_EQ(passedOn, 2);  // fvcli's printer behind the log still sees every trace
}

TEST(CommLog, ThePasswordNeverEntersTheLog)
{
  // 4321 is 10E1; the password register is 152 (0098).
  CommLog log;
  // The write request is echoed as its reply. Both kept frames keep the register but show six
  // asterisks in place of the value.
  const std::string set = link::BuildWriteOneFrame(1, 152, 4321);
  log.Add({set, set, LinkResult::Ok, microseconds(15000), 1, {}}, "ttyS0", kNoon);
  log.Add({link::BuildReadFrame(1, 152, 1), link::BuildReadReply(1, std::vector<uint16_t>{4321}), LinkResult::Ok,
           microseconds(15000), 1, {}},
          "ttyS0", kNoon);
  const auto records = log.Records(0, 4);
  // The reply to a read of register 152 is masked too, so the value is hidden whether it is
  // written or read.
  EXPECT_EQ(records[0].frame, ":01060098******");
  EXPECT_EQ(records[1].frame, ":01060098******");
  EXPECT_EQ(records[3].frame, ":010302******");
  // The saved text must not contain the hex form of the value either.
  EXPECT_EQ(log.TraceText().find("10E1"), std::string::npos);
}

TEST(CommLog, SavesTheFrameTraceText)
{
  CommLog log;
  log.Add(ReadOf(1, 24, 6000), "ttyS0", kNoon);
  log.Add(ReadOf(1, 24, 0, LinkResult::TimeOut), "ttyS0", kNoon + seconds(1));
  // Local time is not fixed, so the pattern leaves the clock open. Only the milliseconds of each
  // reply are pinned, at .250 from kNoon plus whole seconds.
  const std::string text = log.TraceText();
  // The lines of fvcli --trace: local time with milliseconds, tx and the request, rx and the
  // reply ("-" for none), the outcome and the round trip.
  const std::regex lines(
      "\\d\\d:\\d\\d:\\d\\d\\.\\d{3} tx :010300180001E3\n"
      "\\d\\d:\\d\\d:\\d\\d\\.250 rx :0103021770[0-9A-F]{2} ok 21\\.3 ms\n"
      "\\d\\d:\\d\\d:\\d\\d\\.\\d{3} tx :010300180001E3\n"
      "\\d\\d:\\d\\d:\\d\\d\\.250 rx - time-out 21\\.3 ms\n");
  // The request time is the reply time minus the round trip: 250 - 21.3 = 228.7 ms, which prints
  // as 228, so milliseconds are cut, not rounded.
  EXPECT_TRUE(std::regex_match(text, lines)) << text;
  // The request went a round trip before the reply came: 12:00:01.250 - 21.3 ms.
  EXPECT_EQ(text.substr(9, 3), "228");

  // The process id in the name keeps concurrent runs apart. The file must hold exactly what
  // TraceText returns.
  const auto path = std::filesystem::temp_directory_path() / ("commlog-" + std::to_string(getpid()) + ".txt");
  ASSERT_TRUE(log.Save(path.string()).Ok);
  std::ifstream in(path);
  std::stringstream saved;
  saved << in.rdbuf();
  EXPECT_EQ(saved.str(), text);
  std::filesystem::remove(path);
}

// When more than one port feeds the log, every line starts with the port name and ": ". rfind at 0
// tests the start of the text.
TEST(CommLog, NamesThePortWhenSeveralLinesFeedIt)
{
  CommLog log;
  log.Add(ReadOf(1, 24, 6000), "ttyS0", kNoon);
  log.Add(ReadOf(2, 24, 6000), "ttyUSB0", kNoon);
  const std::string text = log.TraceText();
  EXPECT_EQ(text.rfind("ttyS0: ", 0), 0u) << text;
  EXPECT_NE(text.find("\nttyUSB0: "), std::string::npos) << text;
}

// Record indices run two per trace, so traces 0 to 3 hold 0-1, 2-3, 4-5 and 6-7. A filter is
// {station, failures only}, and station 0 matches any station. Both records of a failed exchange
// match, not only its reply.
TEST(CommLog, FiltersByStationAndFailure)
{
  CommLog log;
  log.Add(ReadOf(1, 24, 6000), "p", kNoon);
  log.Add(ReadOf(2, 24, 0, LinkResult::TimeOut), "p", kNoon);
  log.Add(ReadOf(2, 24, 6000), "p", kNoon);
  log.Add(ReadOf(1, 24, 0, LinkResult::BadReply), "p", kNoon);
  EXPECT_EQ(log.Matching({}), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(log.Matching({2, false}), (std::vector<uint32_t>{2, 3, 4, 5}));
  EXPECT_EQ(log.Matching({0, true}), (std::vector<uint32_t>{2, 3, 6, 7}));
  EXPECT_EQ(log.Matching({1, true}), (std::vector<uint32_t>{6, 7}));
  // A saved view holds what it shows.
  const std::string failures = log.TraceText({0, true});
  EXPECT_NE(failures.find("rx - time-out"), std::string::npos);
  EXPECT_NE(failures.find(" bad-reply "), std::string::npos);
  EXPECT_EQ(failures.find(" ok "), std::string::npos);
}

TEST(CommLog, KeepsAttemptAndRoundTrip)
{
  CommLog log;
  FrameTrace t = ReadOf(1, 24, 0, LinkResult::TimeOut);
  t.attempt = 3;
  t.roundTrip = microseconds(500400);
  log.Add(t, "ttyS0", kNoon);
  const auto r = log.Records(0, 2);
  EXPECT_EQ(r[0].attempt, 3);
  EXPECT_EQ(r[1].attempt, 3);
  EXPECT_EQ(r[1].roundTripUs, 500400);
  // The reply keeps the round trip in microseconds, and the request is placed that far earlier, so
  // their times differ by the 500 ms of 500.4.
  EXPECT_NEAR(r[1].timeMs - r[0].timeMs, 500, 1);  // whole milliseconds of 500.4
  EXPECT_EQ(r[0].port, "ttyS0");
  EXPECT_TRUE(r[0].Failed());
}

TEST(CommLog, DroppedFramesTakeTheirPlaceAndHideThePassword)
{
  CommLog log;
  FrameTrace t = ReadOf(1, 301 % 256, 0);
  const std::string passwordRead = link::BuildReadFrame(1, 152, 1);
  const std::string lateAnswer = link::BuildReadReply(1, std::vector<uint16_t>{4321});
  // Dropped frames are stored around the exchange as late dropped reply, request, stray dropped
  // frame, reply. Both dropped replies are masked, and only they count as failures here.
  t.dropped.push_back({lateAnswer, passwordRead, kNoon - seconds(1), true});  // before the request
  t.dropped.push_back({lateAnswer, "", kNoon - microseconds(100), false});    // while it waited, nobody's
  log.Add(t, "p", kNoon);
  const auto r = log.Records(0, 4);
  ASSERT_EQ(r.size(), 4u);
  EXPECT_TRUE(r[0].dropped && r[0].late);
  EXPECT_EQ(r[1].direction, Direction::Sent);
  EXPECT_TRUE(r[2].dropped && !r[2].late);
  EXPECT_EQ(r[3].direction, Direction::Received);
  EXPECT_EQ(r[0].frame, ":010302******");
  EXPECT_EQ(r[2].frame, ":010302******");
  EXPECT_EQ(FrameWords(r[0]), "late reply dropped");
  EXPECT_EQ(FrameWords(r[2]), "stray frame dropped");
  EXPECT_EQ(log.Matching({0, true}), (std::vector<uint32_t>{0, 2}));
  const std::string text = log.TraceText();
  EXPECT_TRUE(std::regex_search(text, std::regex("^\\d\\d:\\d\\d:\\d\\d\\.250 rx :010302\\*{6} dropped\n"))) << text;
  EXPECT_EQ(text.find("10E1"), std::string::npos);
}

// Clear resets Size and the Added count, and afterwards the text is empty.
TEST(CommLog, ClearEmptiesIt)
{
  CommLog log;
  log.Add(ReadOf(1, 24, 6000), "p", kNoon);
  log.Clear();
  EXPECT_EQ(log.Size(), 0u);
  EXPECT_EQ(log.Added(), 0u);
  EXPECT_EQ(log.TraceText(), "");
}

}  // namespace
}  // namespace fv::commlog
