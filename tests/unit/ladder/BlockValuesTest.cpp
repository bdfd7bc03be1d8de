// Function-block entries decoded as stored, and their named texts.
#include <gtest/gtest.h>

#include <string>

#include "ladder/BlockSettings.h"
#include "ladder/BlockValues.h"

namespace fv {
namespace {

std::string Fields(const BlockValues& v) {
  std::string out;
  for (const BlockField& f : BlockFieldsOf(v)) out += std::string(f.name) + "=" + f.text + " ";
  return out;
}

TEST(BlockValues, ResetEntriesOfEveryKind) {
  const LadderProgram p;
  EXPECT_EQ(Fields(DecodeBlockValues(ElementKind::T, p.TimerTable[1])),
            "mode=1 base1=1 base2=1 preset1=0 preset2=0 reset= ");
  EXPECT_EQ(Fields(DecodeBlockValues(ElementKind::C, p.CounterTable[2])), "mode=1 dir=I1 reset=I1 preset=0 ");
  EXPECT_EQ(Fields(DecodeBlockValues(ElementKind::G, p.AnalogCompareTable[3])),
            "mode=1 quantity=1 unit=0 upper=0 lower=0 ");
  EXPECT_EQ(Fields(DecodeBlockValues(ElementKind::H, p.EncoderCompareTable[4])), "mode=1 dir=I1 reset=I1 a2=0 c=1 ");
  EXPECT_EQ(Fields(DecodeBlockValues(ElementKind::F, p.ControlBlockTable[8])),
            "setsrc=0 segsrc=0 acc=1 dec=1 setfreq=0 segfreq=0 fwdrev=I1 term=I1 ");
}

TEST(BlockValues, FiveDigitFieldsTakeTheirTenThousandsNibble) {
  FunctionBlockEntry g;
  g.d[0] = 0x34;  // mode 3, V4
  g.d[1] = 0x23; g.d[2] = 0x45; g.d[3] = 0x00; g.d[4] = 0x99; g.d[5] = 0x10; g.d[6] = 0x02;
  const BlockValues a = DecodeBlockValues(ElementKind::G, g);
  EXPECT_EQ(a.value[0], 12345);
  EXPECT_EQ(a.value[1], 99);
  EXPECT_EQ(a.unit, 2);

  FunctionBlockEntry h;
  h.d[0] = 0x10;  // mode 2 is stored as 1
  h.d[1] = 0x55; h.d[2] = 0x35; h.d[3] = 0x00; h.d[4] = 0x01; h.d[9] = 0x60;
  const BlockValues e = DecodeBlockValues(ElementKind::H, h);
  EXPECT_EQ(e.mode, 2);
  EXPECT_EQ(e.value[0], 65535);
  EXPECT_EQ(e.value[1], 1);

  FunctionBlockEntry f;
  f.d[0] = 0x12;
  f.d[1] = 0x60; f.d[2] = 0x00; f.d[5] = 0x50; f.d[6] = 0x00; f.d[13] = 0x30; f.d[14] = 0x60;
  const BlockValues c = DecodeBlockValues(ElementKind::F, f);
  EXPECT_EQ(c.source[0], 1);
  EXPECT_EQ(c.source[1], 2);
  EXPECT_EQ(c.value[0], 36000);
  EXPECT_EQ(c.value[2], 65000);
}

// The coil dialog folds what it cannot show into its ranges; the stored values stay as they are.
TEST(BlockValues, StoredValuesAreNotFolded) {
  FunctionBlockEntry t;
  t.d[0] = 0x00;  // mode 0
  t.d[7] = 0x30;  // base 0 for preset 1, minutes for preset 2
  const BlockValues v = DecodeBlockValues(ElementKind::T, t);
  EXPECT_EQ(v.mode, 0);
  EXPECT_EQ(v.base[0], 0);
  EXPECT_EQ(v.base[1], 3);
  const TimerSettings s = DecodeTimer(t);
  EXPECT_EQ(s.mode, 1);
  EXPECT_EQ(s.base[0], 1);
  EXPECT_EQ(s.base[1], 3);
}

// The shown mode: the stored one held to the kind's list (T 1..7, C 1..4, G 1..3, H 1..2 with
// the stored nibble one lower), none for F.
TEST(BlockValues, ShownModeStaysInTheKindsList) {
  struct Case {
    ElementKind kind;
    uint8_t d0;
    int mode;
  };
  const Case cases[] = {{ElementKind::T, 0x00, 1}, {ElementKind::T, 0x70, 7}, {ElementKind::T, 0x90, 7},
                        {ElementKind::C, 0x40, 4}, {ElementKind::C, 0x50, 4}, {ElementKind::G, 0x25, 2},
                        {ElementKind::G, 0xF0, 3}, {ElementKind::H, 0x00, 1}, {ElementKind::H, 0x10, 2},
                        {ElementKind::H, 0x30, 2}, {ElementKind::F, 0x12, 0}};
  for (const Case& c : cases) {
    FunctionBlockEntry e;
    e.d[0] = c.d0;
    EXPECT_EQ(BlockMode(c.kind, e), c.mode) << InfoOf(c.kind).upper << " d0=" << int(c.d0);
  }
}

}  // namespace
}  // namespace fv
