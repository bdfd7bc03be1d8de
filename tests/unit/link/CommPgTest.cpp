// CommPg against a scripted station on an in-process line: replies, time-outs, purging, the
// 300-byte cut, the retry rule and argument checks of the request builders.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

#include "link/CommPg.h"
#include "link/LinkSession.h"
#include "link/RegisterMap.h"
#include "tests/unit/link/FakeStation.h"

namespace fv::link {

// The three flags of the last exchange, as the wire left them.
struct CommPgProbe {
  static bool AwaitingReply(const CommPg& c) { return c.AwaitingReply(); }
  static bool ReplyBad(const CommPg& c) { return c.ReplyBad(); }
  static bool ExceptionReply(const CommPg& c) { return c.ExceptionReply(); }
};

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::string ReadReply(uint8_t station, std::initializer_list<uint16_t> values)
{
  std::string body = ":";
  AppendHex(body, station, 2);
  body += "03";
  AppendHex(body, static_cast<unsigned>(2 * values.size()), 2);
  for (uint16_t v : values) AppendHex(body, v, 4);
  body += "00\r\n";
  std::string lrc;
  AppendHex(lrc, ComputeLrc(body).value, 2);
  body.replace(body.size() - 4, 2, lrc);
  return body;
}

class CommPgTest : public ::testing::Test {
protected:
  void Start(FakeStation::Handler handler, int baud = 38400)
  {
    auto [mine, theirs] = MakeLinePair();
    hold_ = HoldControlOf(*mine);
    station_ = std::make_unique<FakeStation>(std::move(theirs), std::move(handler));
    session_.settings.baud = baud;
    ASSERT_EQ(session_.Open(std::move(mine)), OpenResult::Ok);
  }
  void TearDown() override
  {
    comm_.ClosePort();
    station_.reset();
  }

  // The retry rule is the session's; the single attempts are CommPg's own.
  LinkSession session_;
  CommPg& comm_ = session_.Comm();
  std::unique_ptr<FakeStation> station_;
  HeldReads* hold_ = nullptr;
};

// A reply as a station sends it: the frame bytes in hex with their LRC.
std::string Frame(std::string body)
{
  body = ":" + body + "00\r\n";
  std::string lrc;
  AppendHex(lrc, ComputeLrc(body).value, 2);
  body.replace(body.size() - 4, 2, lrc);
  return body;
}

TEST_F(CommPgTest, ReadVersionSendsFrameAndDecodesValue)
{
  Start([](const std::string&, int) { return ReadReply(1, {230}); });
  EXPECT_EQ(comm_.ReadVersion(), LinkResult::Ok);
  EXPECT_EQ(comm_.ReplyValue(0), 230);
  EXPECT_EQ(station_->Requests().at(0), ":01030087000174\r\n");
}

TEST_F(CommPgTest, ExceptionReplyIsNamedWithItsCode)
{
  Start([](const std::string&, int) { return std::string(":018352" "2A\r\n"); });
  EXPECT_EQ(comm_.ReadRegisters(9999, 1), LinkResult::Exception);
  EXPECT_FALSE(CommPgProbe::AwaitingReply(comm_));
  EXPECT_FALSE(CommPgProbe::ReplyBad(comm_));
  EXPECT_TRUE(CommPgProbe::ExceptionReply(comm_));
  EXPECT_EQ(comm_.ExceptionCodeOfReply(), 0x52);
}

TEST_F(CommPgTest, LowerCaseReplyIsBad)
{
  Start([](const std::string&, int) { return std::string(":01030200e6" "14\r\n"); });
  EXPECT_EQ(comm_.ReadVersion(), LinkResult::BadReply);
}

TEST_F(CommPgTest, LongReplyIsCutTo300Bytes)
{
  Start([](const std::string&, int) { return ":010390" + std::string(400, '0') + "00\r\n"; });
  EXPECT_EQ(comm_.ReadVersion(), LinkResult::BadReply);
  EXPECT_EQ(comm_.Reply().size(), kReceiveBufferSize);
}

TEST_F(CommPgTest, ReplyWhoseLengthBeliesItsByteCountIsBad)
{
  // Byte count 4 for the two registers asked for, but only one register follows.
  Start([](const std::string&, int) { return Frame("010304" "0001"); });
  EXPECT_EQ(comm_.ReadFrequencyLimits(), LinkResult::BadReply);
}

// A frame that does not answer the request (another station's, another request's, a late reply)
// is dropped while waiting; the reply that follows it within the 500 ms is taken.
struct StrayCase {
  const char* name;
  std::function<LinkResult(CommPg&)> request;
  std::string stray;
  std::string reply;
};

void PrintTo(const StrayCase& c, std::ostream* os) { *os << c.name; }

class StrayFrameTest : public CommPgTest, public ::testing::WithParamInterface<StrayCase> {};

TEST_P(StrayFrameTest, IsDroppedAndTheAnswerTaken)
{
  const StrayCase& c = GetParam();
  Start([&](const std::string&, int) { return c.stray + c.reply; });
  EXPECT_EQ(c.request(comm_), LinkResult::Ok);
  EXPECT_EQ(comm_.Reply(), c.reply);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, StrayFrameTest,
    ::testing::Values(
        StrayCase{"OtherStation", [](CommPg& c) { return c.ReadVersion(); }, ReadReply(2, {999}), ReadReply(1, {230})},
        StrayCase{"OtherFunction", [](CommPg& c) { return c.ReadVersion(); }, Frame("01060330" "0001"),
                  ReadReply(1, {230})},
        StrayCase{"ReadOfOtherCount", [](CommPg& c) { return c.ReadFrequencyLimits(); }, ReadReply(1, {230}),
                  ReadReply(1, {6000, 0})},
        StrayCase{"ExceptionToOtherFunction", [](CommPg& c) { return c.ReadVersion(); }, Frame("018652"),
                  ReadReply(1, {230})},
        StrayCase{"EchoOfOtherRegister", [](CommPg& c) { return c.RunLadder(); }, Frame("01060331" "0001"),
                  Frame("01060330" "0001")},
        StrayCase{"WriteHeadOfOtherRegisters", [](CommPg& c) { return c.WriteParameter(300, 6000); },
                  Frame("01100009" "0001"), Frame("01100018" "0001")},
        StrayCase{"LoopbackOfOtherSubFunction", [](CommPg& c) { return c.LoopbackTest(); },
                  Frame("01080001" "A537"), Frame("01080000" "A537")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommPgTest, ExceptionToTheRequestIsItsAnswer)
{
  Start([](const std::string&, int) { return Frame("019055"); });
  EXPECT_EQ(comm_.WriteParameter(1500, 1), LinkResult::Exception);
  EXPECT_EQ(comm_.ExceptionCodeOfReply(), 0x55);
}

// A station that answers every request 600 ms late, one request after another, as a drive that
// queues what it receives: a reply must never be taken for a later request's, even when both
// read one register. Each read either times out or gives the station's own value.
TEST_F(CommPgTest, AlwaysLateStationNeverShiftsItsValues)
{
  Start([](const std::string& request, int) -> std::optional<std::string> {
    std::this_thread::sleep_for(600ms);
    if (request == BuildReadFrame(1, reg::Version, 1)) return ReadReply(1, {230});
    if (request == BuildReadFrame(1, reg::HorsepowerCode, 1)) return ReadReply(1, {1205});
    return ReadReply(1, {0});
  });
  const std::pair<LinkSession::Builder, uint16_t> reads[] = {
      {[](CommPg& c) { return c.ReadVersion(); }, 230},
      {[](CommPg& c) { return c.ReadHorsepowerCode(); }, 1205},
      {[](CommPg& c) { return c.ReadRegisters(reg::Password, 1); }, 0},
  };
  for (const auto& [read, value] : reads) {
    const LinkResult r = session_.Request(read);
    if (r == LinkResult::Ok)
      EXPECT_EQ(comm_.ReplyValue(0), value);
    else
      EXPECT_EQ(r, LinkResult::TimeOut);
  }
}

// The order that once went wrong: the late reply of one read arrives while the next, different
// read of the same station waits.
TEST_F(CommPgTest, LateReplyOfOneReadIsNotTheNextReadsReply)
{
  Start([](const std::string& request, int index) -> std::optional<std::string> {
    if (index == 0) {
      std::this_thread::sleep_for(650ms);
      return ReadReply(1, {230});
    }
    return request == BuildReadFrame(1, reg::HorsepowerCode, 1) ? ReadReply(1, {1205}) : ReadReply(1, {0});
  });
  EXPECT_EQ(comm_.ReadVersion(), LinkResult::TimeOut);
  ASSERT_EQ(comm_.ReadHorsepowerCode(), LinkResult::Ok);
  EXPECT_EQ(comm_.ReplyValue(0), 1205);
}

// A station that takes its requests up one after another and is late for two of them: the
// retry of the version read takes the first attempt's answer while the retry's own answer is
// still to come. That answer reads one register as the horsepower read does, and must not be
// taken for it.
TEST_F(CommPgTest, RetryAnsweredByTheFirstAttemptLeavesItsOwnAnswerOwed)
{
  Start([](const std::string& request, int index) -> std::optional<std::string> {
    if (index < 2) std::this_thread::sleep_for(800ms);
    if (request == BuildReadFrame(1, reg::Version, 1)) return ReadReply(1, {230});
    if (request == BuildReadFrame(1, reg::HorsepowerCode, 1)) return ReadReply(1, {1205});
    return ReadReply(1, {0});
  });
  ASSERT_EQ(session_.Request([](CommPg& c) { return c.ReadVersion(); }), LinkResult::Ok);
  EXPECT_EQ(comm_.ReplyValue(0), 230);
  ASSERT_EQ(session_.Request([](CommPg& c) { return c.ReadHorsepowerCode(); }), LinkResult::Ok);
  EXPECT_EQ(comm_.ReplyValue(0), 1205);
  EXPECT_EQ(station_->Requests().size(), 3u);  // version twice, then the horsepower code once
}

// Bytes the line handed to the receive thread just before a purge are stale, however late the
// thread gets round to queueing them: the line holds them until the next request is out.
TEST_F(CommPgTest, LateReplyTakenFromTheLineBeforeThePurgeIsNotTheReply)
{
  std::promise<void> timedOut;
  auto late = timedOut.get_future().share();
  Start([late](const std::string&, int index) -> std::optional<std::string> {
    if (index == 0) {
      late.wait();
      return ReadReply(1, {0x1111});
    }
    return ReadReply(1, {0x2222});
  });
  ASSERT_NE(hold_, nullptr);
  hold_->HoldNextRead();
  EXPECT_EQ(comm_.ReadVersion(), LinkResult::TimeOut);
  timedOut.set_value();
  const std::string held = hold_->WaitUntilHeld();  // the first characters of the late reply
  EXPECT_EQ(ReadReply(1, {0x1111}).rfind(held, 0), 0u) << held;
  ASSERT_EQ(comm_.ReadVersion(), LinkResult::Ok);
  EXPECT_EQ(comm_.ReplyValue(0), 0x2222);
}

class TimeOutTest : public CommPgTest, public ::testing::WithParamInterface<int> {};

TEST_P(TimeOutTest, SilentStationTimesOutAfter500ms)
{
  Start([](const std::string&, int) { return std::nullopt; }, GetParam());
  const auto start = Clock::now();
  EXPECT_EQ(comm_.ReadVersion(), LinkResult::TimeOut);
  EXPECT_GE(Clock::now() - start, 500ms);
  EXPECT_TRUE(CommPgProbe::AwaitingReply(comm_));
}

INSTANTIATE_TEST_SUITE_P(Bauds, TimeOutTest, ::testing::Values(4800, 38400),
                         [](const auto& info) { return "Baud" + std::to_string(info.param); });

// The in-process line takes its time per character: at 4800 baud the reply trickles in over
// about 30 ms and is still taken whole at its line feed.
TEST_F(CommPgTest, SlowLineDeliversTheWholeReply)
{
  Start([](const std::string&, int) { return ReadReply(1, {230}); }, 4800);
  ASSERT_EQ(comm_.ReadVersion(), LinkResult::Ok);
  EXPECT_EQ(comm_.Reply(), ReadReply(1, {230}));
}

TEST_F(CommPgTest, LateReplyIsPurgedBeforeNextRequest)
{
  Start([](const std::string&, int index) -> std::optional<std::string> {
    if (index == 0) {
      std::this_thread::sleep_for(650ms);
      return ReadReply(1, {0x1111});
    }
    return ReadReply(1, {0x2222});
  });
  EXPECT_EQ(comm_.ReadVersion(), LinkResult::TimeOut);
  std::this_thread::sleep_for(400ms);  // the late reply is queued by now
  EXPECT_EQ(comm_.ReadVersion(), LinkResult::Ok);
  EXPECT_EQ(comm_.ReplyValue(0), 0x2222);
}

TEST_F(CommPgTest, ClosePortEndsIdleReceiveThreadAndAllowsReopen)
{
  Start([](const std::string&, int) { return ReadReply(1, {7}); });
  comm_.ClosePort();
  EXPECT_FALSE(comm_.IsOpen());
  EXPECT_EQ(comm_.ReadVersion(), LinkResult::NotLinked);
  auto [mine, theirs] = MakeLinePair();
  FakeStation second(std::move(theirs), [](const std::string&, int) { return ReadReply(1, {8}); });
  ASSERT_EQ(comm_.OpenLine(std::move(mine)), OpenResult::Ok);
  EXPECT_EQ(comm_.ReadVersion(), LinkResult::Ok);
  EXPECT_EQ(comm_.ReplyValue(0), 8);
  comm_.ClosePort();
}

struct RetryCase {
  const char* name;
  std::vector<std::optional<std::string>> replies;  // per attempt
  LinkResult result;
  size_t attempts;
};

class RetryTest : public CommPgTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(RetryTest, Rule)
{
  const auto replies = GetParam().replies;
  Start([replies](const std::string&, int index) { return replies.at(static_cast<size_t>(index)); });
  EXPECT_EQ(session_.Request([](CommPg& c) { return c.ReadVersion(); }), GetParam().result);
  EXPECT_EQ(station_->Requests().size(), GetParam().attempts);
}

const std::string kGood = ReadReply(1, {230});
const std::string kBad = ":01030200E6" "99\r\n";
const std::string kException = ":018352" "2A\r\n";

INSTANTIATE_TEST_SUITE_P(
    Attempts, RetryTest,
    ::testing::Values(RetryCase{"BadThenGood", {kBad, kGood}, LinkResult::Ok, 2},
                      RetryCase{"ExceptionNotRetried", {kException}, LinkResult::Exception, 1},
                      RetryCase{"ThreeBad", {kBad, kBad, kBad}, LinkResult::BadReply, 3},
                      RetryCase{"TimeOutTwiceThenGood", {std::nullopt, std::nullopt, kGood}, LinkResult::Ok, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommPgTest, BuildersRefuseBadArgumentsWithoutSending)
{
  Start([](const std::string&, int) { return ReadReply(1, {0}); });
  EXPECT_EQ(comm_.ReadRegisters(0, 0), LinkResult::InvalidRequest);
  EXPECT_EQ(comm_.ReadRegisters(0, kMaxReadCount + 1), LinkResult::InvalidRequest);
  EXPECT_EQ(comm_.ReadRegisters(65535, 2), LinkResult::InvalidRequest);
  EXPECT_EQ(comm_.ReadParameter(1507), LinkResult::InvalidRequest);
  EXPECT_EQ(comm_.WriteRegisters(0, {}), LinkResult::InvalidRequest);
  EXPECT_EQ(comm_.ReadFunctionValue(FunctionValueKind::Timer, 9), LinkResult::InvalidRequest);
  comm_.SetStation(kBroadcastStation);
  EXPECT_EQ(comm_.ReadParameter(1), LinkResult::InvalidRequest);
  comm_.SetStation(255);
  EXPECT_EQ(comm_.LoopbackTest(), LinkResult::InvalidRequest);
  EXPECT_TRUE(station_->Requests().empty());
}

TEST_F(CommPgTest, ParameterRequests)
{
  // Answers as a drive does: a read with as many registers as asked, a write with its head.
  Start([](const std::string& request, int) -> std::optional<std::string> {
    const auto bytes = DecodeFrameBytes(request);
    if (!bytes) return std::nullopt;
    if (request.substr(3, 2) == "10") return Frame(request.substr(1, 12));
    const int count = static_cast<uint8_t>((*bytes)[5]);
    return count == 3 ? ReadReply(3, {1, 2, 3}) : ReadReply(3, {4});
  });
  comm_.SetStation(3);
  EXPECT_EQ(comm_.ReadParameter(5), LinkResult::Ok);      // 0-05 asks for three registers
  EXPECT_EQ(comm_.ReplyValue(2), 3);
  EXPECT_EQ(comm_.ReadParameter(507), LinkResult::Ok);    // 5-07 is register 61
  EXPECT_EQ(comm_.ReadParameter(508), LinkResult::Ok);    // 5-08 is register 60
  EXPECT_EQ(comm_.ReplyValue(0), 4);
  EXPECT_EQ(comm_.WriteParameter(300, 6000), LinkResult::Ok);
  EXPECT_EQ(comm_.Reply(), Frame("03100018" "0001"));
  const auto r = station_->Requests();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].substr(1, 12), "030300050003");
  EXPECT_EQ(r[1].substr(1, 12), "0303003D0001");
  EXPECT_EQ(r[2].substr(1, 12), "0303003C0001");
  EXPECT_EQ(r[3].substr(1, 18), "031000180001021770");
}

TEST(CommPg, ForceRegisters)
{
  const std::pair<int, uint16_t> cases[] = {{0, 765}, {1, 771}, {2, 768}, {3, 769}, {4, 767},
                                            {5, 766}, {6, 770}, {7, 770}, {8, 765}};
  for (auto [kind, reg] : cases) EXPECT_EQ(CommPg::ForceRegister(kind), reg) << kind;
}

// The default line values are the codes the line takes: a first link with them opens.
TEST(CommPg, DefaultLineValuesOpenTheLine)
{
  CommPg comm;
  auto [mine, theirs] = MakeLinePair();
  EXPECT_EQ(comm.OpenLine(std::move(mine), LineSettings{}), OpenResult::Ok);
  EXPECT_EQ(comm.LastOpenFailure().result, OpenResult::Ok);
}

TEST(LineSettings, StopBitCodes)
{
  const std::pair<int, bool> cases[] = {{kOneStopBit, true}, {kTwoStopBits, true}, {1, false}, {3, false}};
  for (auto [code, valid] : cases) {
    LineSettings s;
    s.stopBits = code;
    EXPECT_EQ(IsValidLineSettings(s), valid) << code;
  }
}

TEST(CommPg, OpenFailuresCarryWhatTheirMessagesShow)
{
  CommPg comm;
  LineSettings port5;
  port5.port = 5;  // nothing stands behind port 5
  EXPECT_EQ(comm.OpenPort(port5, PortTable({"/dev/null"})), OpenResult::OpenFailed);
  EXPECT_EQ(comm.LastOpenFailure().stringId, 3012);
  EXPECT_EQ(comm.LastOpenFailure().port, 5);
  auto [mine, theirs] = MakeLinePair();
  LineSettings bad;
  bad.port = 3;
  bad.stopBits = 1;
  EXPECT_EQ(comm.OpenLine(std::move(mine), bad), OpenResult::SettingsRejected);
  EXPECT_EQ(comm.LastOpenFailure().stringId, 3016);
  EXPECT_EQ(comm.LastOpenFailure().port, 3);
  const OpenFailure thread = DescribeOpenFailure(OpenResult::ThreadFailed, 2);
  EXPECT_EQ(thread.stringId, 0);
  EXPECT_EQ(thread.text, "Thread is open fail");
}

TEST(CommPg, NotLinkedSendsNothing)
{
  CommPg comm;
  EXPECT_EQ(comm.ReadVersion(), LinkResult::NotLinked);
  EXPECT_EQ(comm.OpenPort({}, PortTable({"/nonexistent/tty"})), OpenResult::OpenFailed);
  LineSettings port5;
  port5.port = 5;  // nothing stands behind port 5
  EXPECT_EQ(comm.OpenPort(port5, PortTable({"/dev/null"})), OpenResult::OpenFailed);
  EXPECT_EQ(OpenFailureStringId(OpenResult::OpenFailed), 3012);
  LineSettings bad;
  bad.baud = 1200;
  auto [mine, theirs] = MakeLinePair();
  EXPECT_EQ(comm.OpenLine(std::move(mine), bad), OpenResult::SettingsRejected);
  EXPECT_EQ(OpenFailureStringId(OpenResult::SettingsRejected), 3016);
}

TEST(PortTable, SplitsListKeepingTcpAddresses)
{
  EXPECT_EQ(PortTable::SplitList("/dev/pts/3:tcp://gw:4001,/dev/ttyUSB0"),
            (std::vector<std::string>{"/dev/pts/3", "tcp://gw:4001", "/dev/ttyUSB0"}));
  const PortTable t({"/a", "/b"});
  EXPECT_EQ(t.DevicePath(2), "/b");
  EXPECT_EQ(t.DevicePath(3), "");
  EXPECT_EQ(t.DevicePath(9), "");
}

TEST(PortTable, EnvironmentOverridesDiscovery)
{
  setenv("FV_PORTS", "/tmp/fvdrive.pty:tcp://localhost:4001", 1);
  const PortTable t = PortTable::Discover();
  unsetenv("FV_PORTS");
  EXPECT_EQ(t.DevicePath(1), "/tmp/fvdrive.pty");
  EXPECT_EQ(t.DevicePath(2), "tcp://localhost:4001");
  EXPECT_EQ(t.DevicePath(3), "");
}

}  // namespace
}  // namespace fv::link
