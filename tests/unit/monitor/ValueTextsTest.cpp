// The monitors' value texts, fault texts, entry conversion and range messages.
#include <gtest/gtest.h>

#include "monitor/Monitor.h"
#include "monitor/ValueTexts.h"

namespace fv::monitor {
namespace {

// Hundredths pad to five digits with the point before the last two; tenths put it before the last
// one. So 45 gives 000.45 and 004.5.
TEST(ValueTexts, DigitsArePickedFromFiveDigitText)
{
  struct Case {
    long long value;
    const char* hundredths;
    const char* tenths;
  };
  const Case cases[] = {
      {6000, "060.00", "600.0"},
      {0, "000.00", "000.0"},
      {2200, "022.00", "220.0"},
      {45, "000.45", "004.5"},
      {99999, "999.99", "9999.9"},
      // Past the five digits nothing is dropped: 220.0 V x 12.0 A is 2640 W.
      {264000, "2640.00", "26400.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(HundredthsText(c.value), c.hundredths);
    EXPECT_EQ(TenthsText(c.value), c.tenths);
  }
}

TEST(ValueTexts, FaultTexts)
{
  EXPECT_EQ(FaultText(34), "b.b.");
  EXPECT_EQ(FaultText(1), "CPF");
  EXPECT_EQ(FaultText(45), "Err7");
  EXPECT_EQ(FaultText(33), "E.S.");
  // Codes 0, 18 and 46 have no text and give an empty string.
  EXPECT_EQ(FaultText(0), "");
  EXPECT_EQ(FaultText(18), "");
  EXPECT_EQ(FaultText(46), "");
}

TEST(ValueTexts, ParseScaledValueExamples)
{
  struct Case {
    const char* text;
    int decimals;
    int32_t value;
  };
  // "12.5" with 1 decimal gives 125. A leading space, and a missing integer or fraction part, are
  // accepted. Empty text gives 0.
  const Case cases[] = {
      {"12", 2, 1200},  {"12.5", 2, 1250}, {"12.34", 2, 1234}, {".5", 2, 50},   {"12", 1, 120},
      {"12.5", 1, 125}, {"1", 3, 1000},    {"1.2", 3, 1200},   {"1.23", 3, 1230}, {"1.234", 3, 1234},
      {"70", 2, 7000},  {" 5", 2, 500},    {"12.", 2, 1200},   {"12.5", 0, 12},   {"1.234", 2, 123400},
      {"", 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " d=" + std::to_string(c.decimals));
    EXPECT_EQ(ParseScaledValue(c.text, c.decimals), c.value);
  }
}

TEST(ValueTexts, ParameterDisplayFormats)
{
  // Parameters are numbered group * 100 + index, and each one has its own number of decimals.
  EXPECT_EQ(ParameterValueText(302, 50), "5.0");        // 3-02, one decimal
  EXPECT_EQ(ParameterValueText(300, 6000), "60.00");    // 3-00, two decimals
  EXPECT_EQ(ParameterValueText(510, 1234), "1.234");    // 5-10, three decimals
  EXPECT_EQ(ParameterValueText(100, 3), "3");           // 1-00, none
  EXPECT_EQ(ParameterValueText(1500, 1205), "1205");    // 15-00, a code
  EXPECT_EQ(EntryDecimals(300), 2);
  EXPECT_EQ(EntryDecimals(510), 3);
}

TEST(ValueTexts, FrequencyOutsideLimitsNamesBothLimits)
{
  const RangeTexts texts{"Over Range !!\n\n", "Code:", "Range Value:"};
  // 70 Hz parses to 7000 hundredths, which is above the upper limit of 6000. The message shows
  // both limits in the five-digit hundredths form.
  const auto m = FrequencyRangeMessage(ParseScaledValue("70", kFrequencyDecimals), 0, 6000, texts);
  ASSERT_TRUE(m);
  EXPECT_EQ(*m, "Over Range !!\n\nRange Value:\n3-01: 000.00 Hz ~ \n3-00: 060.00 Hz");
  // The limits themselves are in range and give no message.
  EXPECT_FALSE(FrequencyRangeMessage(6000, 0, 6000, texts));
  EXPECT_FALSE(FrequencyRangeMessage(0, 0, 6000, texts));
}

TEST(ValueTexts, FactoryResetCodeTakesOnlyItsFourValues)
{
  const RangeTexts texts{"Over Range !!\n\n", "Code:", "Range Value:"};
  const auto m = ParameterRangeMessage(1506, 1113, texts);
  ASSERT_TRUE(m);
  EXPECT_NE(m->find("Code:15-06"), std::string::npos);
  EXPECT_NE(m->find("0,1110/1111/1112"), std::string::npos);
  // 15-06 accepts only these four values; for 3-00, 65001 is out of range.
  for (int ok : {0, 1110, 1111, 1112}) EXPECT_FALSE(ParameterRangeMessage(1506, ok, texts));
  EXPECT_TRUE(ParameterRangeMessage(300, 65001, texts));
}

TEST(CommandWord, RequestsChangeTheirBitsOnly)
{
  struct Case {
    const char* name;
    PendingRequests p;
    uint16_t read;
    uint16_t terminals;
    uint16_t sent;
  };
  // Toggle index 2 is S3 and index 8 is R2, as the case names show.
  PendingRequests run, stop, rev, fwd, reset, s3, r2;
  run.run = true;
  stop.stop = true;
  rev.reverse = true;
  fwd.forward = true;
  reset.faultReset = true;
  s3.toggle[2] = true;
  r2.toggle[8] = true;
  // Only the request's bits change in the read word. Run sets bit 0 (0x0000 becomes 0x0001) and
  // stop clears it (0x0003 becomes 0x0002). Reverse sets bit 1, forward clears it, and fault reset
  // sets bit 3.
  const Case cases[] = {
      {"run", run, 0x0000, 0, 0x0001},
      {"stop", stop, 0x0003, 0, 0x0002},
      {"reverse", rev, 0x0001, 0, 0x0003},
      {"forward", fwd, 0x0003, 0, 0x0001},
      {"fault reset", reset, 0x0001, 0, 0x0009},
      // S3 shown on (bit 2 of 290): the command clears bit 7.
      {"S3 shown on", s3, 0x0080, 0x0004, 0x0000},
      {"S3 shown off", s3, 0x0000, 0x0000, 0x0080},
      // R2 shown off (bit 11 of 290): bit 13 is set.
      {"R2 shown off", r2, 0x0001, 0x0000, 0x2001},
      {"R2 shown on", r2, 0x2000, 0x0800, 0x0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // terminals is the shown state from 290, and it decides whether a toggle sets or clears its
    // command bit.
    EXPECT_EQ(CommandWordOf(c.read, c.p, c.terminals), c.sent);
  }
}

}  // namespace
}  // namespace fv::monitor
