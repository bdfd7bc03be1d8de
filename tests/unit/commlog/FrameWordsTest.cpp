// The words of the communication log for each kind of request and each outcome, from frames as
// the builders put them on the wire and as a drive answers.
#include <gtest/gtest.h>

#include <vector>

#include "commlog/CommLog.h"
#include "commlog/FrameWords.h"
#include "link/Frame.h"
#include "tests/unit/commlog/ParameterUnits.h"

namespace fv::commlog {
namespace {

using link::LinkResult;

// One row of the table: the frame as sent, the drive's reply (empty when none came), the link
// result of the exchange, and the words expected for each side; name also becomes the test's name.
struct WordsCase {
  const char* name;
  std::string sent;
  std::string reply;
  LinkResult result;
  std::string sentWords;
  std::string replyWords;
};

// Parameterised over the WordsCase rows below, one test instance per row.
class FrameWordsTest : public ::testing::TestWithParam<WordsCase> {};

// Logs one exchange and checks the words for the sent frame and for the reply separately, so each
// row tests both directions of one request.
TEST_P(FrameWordsTest, SaysWhatTheFramesMean)
{
  const WordsCase& c = GetParam();
  CommLog log;
  // The duration, the fourth and fifth fields and the port name are fixed for every row; only the
  // frames and the result change the words.
  log.Add({c.sent, c.reply, c.result, std::chrono::microseconds(20000), 1, {}}, "ttyS0", std::chrono::system_clock::now());
  // One exchange yields two records, the sent frame first and the reply second; the ASSERT stops
  // the test before indexing if Add made fewer.
  const auto records = log.Records(0, 2);
  ASSERT_EQ(records.size(), 2u);
  // Units come from the real string table, so a read of 3-00 can end in "Hz" and the scaled value
  // is shown with the parameter's decimals, e.g. 6000 as 60.00 Hz.
  const WordsContext units = test::ParameterUnitsFromStrings();
  EXPECT_EQ(FrameWords(records[0], units), c.sentWords);
  EXPECT_EQ(FrameWords(records[1], units), c.replyWords);
}

std::vector<uint16_t> Ten(uint16_t v) { return std::vector<uint16_t>(10, v); }

// 3-00 is register 24, 3-01 register 25, 1-00 register 9, 0-05 register 5; the ladder's lines
// start at register 512; 816 is the ladder's run state.
INSTANTIATE_TEST_SUITE_P(
    Requests, FrameWordsTest,
    ::testing::Values(
        WordsCase{"ReadParameter", link::BuildReadFrame(1, 24, 1), link::BuildReadReply(1, std::vector<uint16_t>{6000}),
                  LinkResult::Ok, "read 3-00", "read 3-00 \u2192 60.00 Hz"},
        WordsCase{"ReadFrequencyLimits", link::BuildReadFrame(1, 24, 2),
                  link::BuildReadReply(1, std::vector<uint16_t>{6000, 150}), LinkResult::Ok, "read 3-00, 3-01",
                  "read 3-00 \u2192 60.00 Hz, 3-01 \u2192 1.50 Hz"},
        WordsCase{"ReadMotorFrequencyThreeRegisters", link::BuildReadFrame(1, 5, 3),
                  link::BuildReadReply(1, std::vector<uint16_t>{600, 0, 0}), LinkResult::Ok, "read 0-05",
                  "read 0-05 \u2192 60.0 Hz"},
        WordsCase{"WriteParameter", link::BuildWriteFrame(1, 9, std::vector<uint16_t>{3}), link::BuildWriteFrame(1, 9, std::vector<uint16_t>{3}).substr(0, 13) + "\r\n",
                  LinkResult::Ok, "write 1-00 = 3", "write 1-00 = 3"},
        WordsCase{"ReadLadderLines", link::BuildReadFrame(1, 522, 10), link::BuildReadReply(1, Ten(0)), LinkResult::Ok,
                  "read ladder lines 11\u201320", "read ladder lines 11\u201320"},
        WordsCase{"WriteLadderLines", link::BuildWriteFrame(1, 522, Ten(7)), "", LinkResult::TimeOut,
                  "write ladder lines 11\u201320", "time-out"},
        WordsCase{"Run", link::BuildWriteOneFrame(1, 816, 1), link::BuildWriteOneFrame(1, 816, 1), LinkResult::Ok, "run",
                  "run"},
        WordsCase{"Stop", link::BuildWriteOneFrame(1, 816, 0), link::BuildWriteOneFrame(1, 816, 0), LinkResult::Ok, "stop",
                  "stop"},
        WordsCase{"Exception", link::BuildWriteFrame(1, 24, std::vector<uint16_t>{65001}),
                  link::BuildExceptionReply(1, 0x10, 0x54), LinkResult::Exception, "write 3-00 = 650.01 Hz",
                  "exception 54 Data Over Range !"},
        WordsCase{"CheckSum", link::BuildReadFrame(1, 24, 1), ":010302177073\r\n", LinkResult::BadReply, "read 3-00",
                  "check-sum error"},
        WordsCase{"RunStateRead", link::BuildReadFrame(1, 816, 1), link::BuildReadReply(1, std::vector<uint16_t>{1}),
                  LinkResult::Ok, "read run state", "read run state \u2192 run"},
        WordsCase{"Loopback", link::BuildLoopbackFrame(1), link::BuildLoopbackFrame(1), LinkResult::Ok, "loop-back test",
                  "loop-back test"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UnitInDescription, TakesTheLastParentheses)
{
  EXPECT_EQ(UnitInDescription("Frequency Upper Limit (Hz)"), "Hz");
  EXPECT_EQ(UnitInDescription("Run Command Source Selection"), "");
}

}  // namespace
}  // namespace fv::commlog
