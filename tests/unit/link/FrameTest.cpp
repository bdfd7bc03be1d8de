// Frames, LRC, reply check, register decoding and the parameter-code map.
#include <gtest/gtest.h>

#include <set>

#include "link/Frame.h"
#include "link/RegisterMap.h"
#include "link/StationList.h"
#include "link/VersionText.h"

namespace fv::link {
namespace {

// The frame is ":" then station 01, function 03, register 0087 (135) and count 0001, then the LRC
// and CR LF, 17 characters in all. The bytes 01 03 00 87 00 01 sum to 0x8C, and 0x74 is its two's
// complement.
TEST(Frame, ReadVersionRequestCarriesLrc74)
{
  const std::string f = BuildReadFrame(1, 135, 1);
  EXPECT_EQ(f, ":01030087000174\r\n");
  EXPECT_EQ(f.size(), 17u);
  EXPECT_FALSE(CheckReply(f).bad);
}

// The head is ":", station 02, function 10, register 0200 (512), count 0003 and byte count 06 (two
// bytes per register), 15 characters. Each register adds 4 and the LRC plus CR LF add 4, so 15 + 4
// + 12 = 19 + 4 × 3; the 19-character prefix ends with the first register.
TEST(Frame, WriteFrameLengthAndByteCount)
{
  const uint16_t values[] = {0x1234, 0xABCD, 7};
  const std::string f = BuildWriteFrame(2, 512, values);
  EXPECT_EQ(f.size(), 19u + 4 * 3);
  EXPECT_EQ(f.substr(0, 19), ":021002000003061234");
  EXPECT_FALSE(CheckReply(f).bad);
}

// The flags CheckReply is expected to give for each reply text.
struct ReplyCase {
  const char* name;
  std::string reply;
  bool bad;
  bool exception;
};

class ReplyCheckTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyCheckTest, Flags)
{
  const ReplyCheck c = CheckReply(GetParam().reply);
  EXPECT_EQ(c.bad, GetParam().bad);
  EXPECT_EQ(c.exception, GetParam().exception);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyCheckTest,
    ::testing::Values(
        ReplyCase{"GoodRead", ":01030200E6" "14\r\n", false, false},
        ReplyCase{"ExceptionWithRightLrc", ":018352" "2A\r\n", false, true},
        ReplyCase{"LowerCaseHex", ":01030200e6" "14\r\n", true, false},
        ReplyCase{"WrongLrc", ":01030200E6" "15\r\n", true, false},
        ReplyCase{"NonHexInData", ":0103020XE6" "14\r\n", true, false},
        ReplyCase{"TooShort", ":01\r\n", true, false},
        ReplyCase{"Empty", "", true, false},
        // A bad exception reply is bad only: the exception flag needs a good LRC.
        ReplyCase{"ExceptionWithWrongLrc", ":018352" "2B\r\n", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The 400 zeros go in after ":0103", so cutting at 300 characters loses the LRC and the line
// ending, and the check must call the reply bad.
TEST(Frame, OverlongReplyCutTo300FailsCheck)
{
  std::string reply = BuildReadFrame(1, 0, 72);  // any well-formed frame
  reply.insert(5, std::string(400, '0'));
  EXPECT_TRUE(CheckReply(reply.substr(0, 300)).bad);
}

TEST(Frame, DecodesRegistersAtTheirCharacters)
{
  // The registers follow the 7-character head ":010304", four hex digits each. The byte count of 4
  // makes two registers, so asking for index 2 gives nullopt.
  const std::string reply = ":010304" "00E6" "FFFF" "00\r\n";
  EXPECT_EQ(ReplyRegister(reply, 0), 0x00E6);
  EXPECT_EQ(ReplyRegister(reply, 1), 0xFFFF);
  EXPECT_EQ(ReplyRegister(reply, 2), std::nullopt);
  EXPECT_EQ(ReplyRegisterCount(reply), 2);
  EXPECT_EQ(ReplyStation(reply), 1);
  // The exception code is the byte that follows function 0x83.
  EXPECT_EQ(ReplyExceptionCode(":018354" "28\r\n"), 0x54);
}

// Text, string id and dialog id are separate lookups with different coverage: 0x56 has no string
// id, 0x50 has no dialog id and 0x01 has no text.
TEST(Frame, ExceptionMessages)
{
  EXPECT_EQ(ExceptionText(0x51), "Function Code Error !");
  EXPECT_EQ(ExceptionText(0x54), "Data Over Range !");
  EXPECT_EQ(ExceptionText(0x55), "Write Mode Error !");
  EXPECT_EQ(ExceptionStringId(0x53), 3004);
  EXPECT_EQ(ExceptionStringId(0x56), std::nullopt);
  EXPECT_EQ(ExceptionDialogId(0x51), 57);
  EXPECT_EQ(ExceptionDialogId(0x55), 61);
  EXPECT_EQ(ExceptionDialogId(0x50), std::nullopt);
  EXPECT_TRUE(ExceptionText(0x01).empty());
}

// Codes outside the map, such as 1507 and 999, give register 0, as code 0 itself does.
TEST(RegisterMap, ParameterCodes)
{
  const std::pair<int, int> cases[] = {
      {0, 0},      {5, 5},      {100, 9},    {204, 153}, {205, 21},  {208, 154}, {300, 24},
      {301, 25},   {323, 144},  {406, 157},  {507, 61},  {508, 60},  {509, 151}, {511, 159},
      {1207, 155}, {1500, 134}, {1501, 135}, {1503, 139}, {1506, 142}, {1507, 0}, {999, 0},
  };
  for (auto [code, reg] : cases) EXPECT_EQ(ParameterRegister(code), reg) << "code " << code;
  EXPECT_EQ(MappedParameterCodes().size(), 156u);
  // Code 5 reads three registers at once, while other codes read one.
  EXPECT_EQ(ParameterReadCount(5), 3);
  EXPECT_EQ(ParameterReadCount(6), 1);
  // These registers lie among mapped ones but belong to no parameter code.
  for (uint16_t r : {137, 138, 143, 152}) EXPECT_FALSE(ParameterCodeOfRegister(r)) << r;
  // Every parameter owns its own register.
  std::set<uint16_t> seen;
  // A false return from insert means a second code mapped to a register already seen.
  for (int code : MappedParameterCodes()) EXPECT_TRUE(seen.insert(ParameterRegister(code)).second) << code;
}

struct StationCase {
  const char* name;
  const char* entry;
  std::vector<int> expected;
};

// Counts from a to b inclusive, and is empty when a > b.
std::vector<int> Range(int a, int b)
{
  std::vector<int> v;
  for (int n = a; n <= b; ++n) v.push_back(n);
  return v;
}

class StationListTest : public ::testing::TestWithParam<StationCase> {};

TEST_P(StationListTest, Parses) { EXPECT_EQ(ParseStationList(GetParam().entry).stations, GetParam().expected); }

// The parser clamps stations to 1..254 and swaps reversed ranges. In CutAt19 the 19th character is
// the first digit of 10, and station 10 is not listed.
INSTANTIATE_TEST_SUITE_P(
    Entries, StationListTest,
    ::testing::Values(
        StationCase{"Mixed", "1,3,5-12", [] { auto v = Range(5, 12); v.insert(v.begin(), {1, 3}); return v; }()},
        StationCase{"ReversedRange", "12-5", Range(5, 12)},
        StationCase{"Above254", "300", {254}},
        StationCase{"Zero", "0", {1}},
        StationCase{"OpenRange", "7-", {7}},
        StationCase{"Empty", "", {1}},
        StationCase{"SeparatorsOnly", ",-,", {}},
        StationCase{"DoubleDash", "2-4-6", {2, 3, 4, 6}},
        StationCase{"OtherCharactersDropped", "a1 b,x2", {1, 2}},
        StationCase{"LongNumberClamped", "99999999999999999", {254}},
        StationCase{"CutAt19", "1,2,3,4,5,6,7,8,9,10", Range(1, 9)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StationList, AllAndFilteredText)
{
  // With the second argument true, all 254 stations are listed, whatever the entry.
  EXPECT_EQ(ParseStationList("", true).stations.size(), 254u);
  // Only digits, commas and dashes are kept, so the dropped space and ";" leave 3 and 5 side by
  // side.
  EXPECT_EQ(ParseStationList("1, 3 ; 5-12").filteredText, "1,35-12");
}

TEST(VersionText, Forms)
{
  // The value is read as hundredths: 230 gives 2.30, and 5 gives 0.05 with the leading zero.
  EXPECT_EQ(VersionText(230), "Ver: 2.30");
  EXPECT_EQ(VersionText(5), "Ver: 0.05");
  EXPECT_EQ(VersionText(1234), "Ver: 12.34");
  EXPECT_EQ(VersionText(65535), "Ver: 655.35");
  EXPECT_STREQ(kNoLinkVersionText, "Ver: x.xx");
}

}  // namespace
}  // namespace fv::link
