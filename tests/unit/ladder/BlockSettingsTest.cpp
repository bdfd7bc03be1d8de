// Function-block entries decoded into dialog fields and back, and the fixed-point value texts.
#include <gtest/gtest.h>

#include "ladder/BlockSettings.h"

namespace fv {
namespace {

TEST(BlockSettings, ResetEntriesDecodeToTheDialogDefaults) {
  LadderProgram program;
  const TimerSettings t = DecodeTimer(program.TimerTable[1]);
  EXPECT_EQ(t.mode, 1);
  EXPECT_EQ(t.base[0], 1);
  EXPECT_EQ(t.preset[0], 0);
  const CounterSettings c = DecodeCounter(program.CounterTable[1]);
  EXPECT_EQ(c.direction[0], 'I');
  EXPECT_EQ(DecodeAnalog(program.AnalogCompareTable[1]).quantity, 1);
}

// The same entry is reused for every kind, so each Encode must overwrite the bytes its own Decode
// reads.
TEST(BlockSettings, EveryKindRoundTrips) {
  FunctionBlockEntry e;
  TimerSettings t;
  t.mode = 7;
  t.preset = {9999, 123};
  t.base = {2, 3};
  Encode(t, e);
  // Byte 7 holds both bases, base[1] in the high nibble and base[0] in the low: {2, 3} gives 0x32.
  EXPECT_EQ(e.d[7], 0x32);
  const TimerSettings t2 = DecodeTimer(e);
  EXPECT_EQ(t2.preset, t.preset);
  EXPECT_EQ(t2.base, t.base);
  EXPECT_EQ(t2.reset[0], ' ');  // mode 7 has no reset input

  AnalogSettings a;
  a.mode = 3;
  a.quantity = 6;
  a.upper = 99990;
  a.lower = 12345;
  Encode(a, e);
  // Byte 5 holds the ten-thousands digits of both limits: 9 from 99990 in the high nibble, 1 from
  // 12345 in the low, giving 0x91.
  EXPECT_EQ(e.d[5], 0x91);
  const AnalogSettings a2 = DecodeAnalog(e);
  EXPECT_EQ(a2.upper, 99990);
  EXPECT_EQ(a2.lower, 12345);
  a.mode = 1;
  Encode(a, e);
  EXPECT_EQ(DecodeAnalog(e).upper, 0);  // the limit the mode does not use

  EncoderSettings h;
  h.mode = 2;
  h.a2 = 65535;
  h.c = 40000;
  Encode(h, e);
  // Encoder mode 2 is stored one lower, as 1 in the high nibble of byte 0.
  EXPECT_EQ(e.d[0], 0x10);
  EXPECT_EQ(DecodeEncoder(e).a2, 65535);
  EXPECT_EQ(DecodeEncoder(e).c, 40000);

  ControlSettings f;
  f.acceleration = 36000;
  f.deceleration = 1;
  f.setSource = 2;
  f.setFrequency = 500;
  f.segmentFrequency = 65000;
  Encode(f, e);
  const ControlSettings f2 = DecodeControl(e);
  EXPECT_EQ(f2.acceleration, 36000);
  // With setSource 2 the set frequency is dropped on encoding, so 500 decodes as 0.
  EXPECT_EQ(f2.setFrequency, 0);  // not stored while a quantity is the source
  EXPECT_EQ(f2.segmentFrequency, 65000);
  EXPECT_EQ(e.d[14], 0x06);
}

struct ParseCase {
  const char* text;
  int decimals;
  int value;
};
class ParseFixedTest : public ::testing::TestWithParam<ParseCase> {};
// Each case gives the digits after the point; "12" with one decimal is 120, spaces are skipped ("
// 1 .5" is 105), "650.1" is padded to 65010, extra digits are cut ("1.239" is 123) and "" is 0.
TEST_P(ParseFixedTest, Reads) { EXPECT_EQ(ParseFixed(GetParam().text, GetParam().decimals), GetParam().value); }
INSTANTIATE_TEST_SUITE_P(Texts, ParseFixedTest,
                         ::testing::Values(ParseCase{"12.5", 1, 125}, ParseCase{"12", 1, 120}, ParseCase{" 1 .5", 1, 105},
                                           ParseCase{"650.01", 2, 65001}, ParseCase{"650.1", 2, 65010},
                                           ParseCase{"3600.0", 1, 36000}, ParseCase{"", 2, 0},
                                           ParseCase{"1.239", 2, 123}, ParseCase{"0042", 0, 42}));

// Values are zero-padded to the width of their format: 125 with one decimal is "012.5";
// AnalogFormatOf picks the decimals from the quantity and unit, e.g. 1000 as "010.0" V but 10000
// as a plain "1000".
TEST(BlockSettings, TextsInTheirFormats) {
  EXPECT_EQ(FormatTimerValue(125, 1), "012.5");
  EXPECT_EQ(FormatTimerValue(42, 2), "0042");
  EXPECT_EQ(FormatFixed(36000, 4, 1), "3600.0");
  EXPECT_EQ(FormatAnalog(1000, AnalogFormatOf(3, 0)), "010.0");    // 10.0 V
  EXPECT_EQ(FormatAnalog(10000, AnalogFormatOf(4, 3)), "1000");    // scale
  EXPECT_EQ(FormatAnalog(65000, AnalogFormatOf(1, 0)), "650.00");  // V1 in hertz
  EXPECT_EQ(ParseAnalog("15.0", AnalogFormatOf(3, 0)), 1500);
  EXPECT_EQ(ParseAnalog("1000", AnalogFormatOf(5, 3)), 10000);
}

}  // namespace
}  // namespace fv
