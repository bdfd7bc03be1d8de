// The ladder transfer encoding: the worked examples and encode-then-decode on random programs.
#include <gtest/gtest.h>

#include <random>

#include "link/TransferEncoding.h"

namespace fv::link {
namespace {

// Writes contact column c (0 to 2) of a line as two bytes at kContactOffsets[c]; only text[0] and
// text[1] are read, so the text needs at least two characters.
void SetContact(LadderProgram& p, int line, int c, const char* text)
{
  p.Line(line)[kContactOffsets[c]] = static_cast<uint8_t>(text[0]);
  p.Line(line)[kContactOffsets[c] + 1] = static_cast<uint8_t>(text[1]);
}

// Writes a coil as three bytes: the output-type byte at kCoilTypeOffset, then the kind letter and
// the number character taken from the first two characters of text.
void SetCoil(LadderProgram& p, int line, uint8_t type, const char* text)
{
  p.Line(line)[kCoilTypeOffset] = type;
  p.Line(line)[kCoilKindOffset] = static_cast<uint8_t>(text[0]);
  p.Line(line)[kCoilNumberOffset] = static_cast<uint8_t>(text[1]);
}

// Encodes one line (I1, inverted t3, a wire, and a plain Q1 coil) into frame 0 and checks only the
// high bytes of words 0, 2, 4 and 6; the low bytes are left unchecked.
TEST(TransferEncoding, LineWithInputInvertedTimerWireAndQ1)
{
  LadderProgram p;
  SetContact(p, 0, 0, "I1");
  SetContact(p, 0, 1, "t3");
  SetContact(p, 0, 2, "--");
  SetCoil(p, 0, 0x03, "Q1");
  // Every test here rebuilds junctions after editing cells and before encoding, so the encoder
  // sees junctions that match the cells.
  p.RebuildJunctions();
  const auto w = EncodeLadderFrame(p, 0);
  EXPECT_EQ(w[0] >> 8, 0x10);
  EXPECT_EQ(w[2] >> 8, 0xA2);
  EXPECT_EQ(w[4] >> 8, 0x01);
  EXPECT_EQ(w[6] >> 8, 0x08);
}

TEST(TransferEncoding, LinkOfLineFourTravelsInFrameZeroAndLandsWithFrameOne)
{
  LadderProgram p;
  for (int line : {3, 4}) SetContact(p, line, 0, "I1");
  SetCoil(p, 3, 0x03, "Q1");
  SetCoil(p, 4, 0x03, "Q2");
  p.LineFlags(4)[kLinkOffsets[0]] = kVerticalLinkFlag;
  p.RebuildJunctions();
  const auto frame0 = EncodeLadderFrame(p, 0);
  const auto frame1 = EncodeLadderFrame(p, 1);
  // Frame 1 carries no bit for this link, so the link depends on frame 0 having been decoded
  // first.
  EXPECT_EQ(frame0[8], 0x8000);  // register 520, first digit, bit 3
  EXPECT_EQ(frame1[8], 0x0000);

  LadderProgram read;
  // One decoder object has to see both frames in order: after frame 0 alone the flag still reads
  // 0, and it appears only with the second Decode call.
  LadderFrameDecoder decoder;
  decoder.Decode(frame0, 0, read);
  EXPECT_EQ(read.LineFlags(4)[kLinkOffsets[0]], 0);
  decoder.Decode(frame1, 1, read);
  EXPECT_EQ(read.LineFlags(4)[kLinkOffsets[0]], kVerticalLinkFlag);
}

// Q and M coils keep their output type in the code, but a timer coil given the set type 0xEF
// encodes as 0x20, and 0x20 decodes back with type 0x03, so the set type is not kept.
TEST(TransferEncoding, CoilCodes)
{
  const uint8_t setM5[3] = {0xEF, 'M', '5'};
  const uint8_t pulseQ2[3] = {0x50, 'Q', '2'};
  const uint8_t setT1[3] = {0xEF, 'T', '1'};  // timers have no output types
  EXPECT_EQ(CoilCode(setM5), 0x54);
  EXPECT_EQ(CoilCode(pulseQ2), 0xC9);
  EXPECT_EQ(CoilCode(setT1), 0x20);
  uint8_t coil[3];
  DecodeCoil(0x20, coil);
  EXPECT_EQ(coil[0], 0x03);
  // 0xFF decodes to three spaces, the blank coil.
  DecodeCoil(0xFF, coil);
  EXPECT_EQ(std::string(coil, coil + 3), "   ");
}

// The code/text pairs are checked exactly as listed; 0x17, 0x6C and 0x00 all come back as a blank
// cell. The code is streamed as an int so a failure names it.
TEST(TransferEncoding, ContactDecodingOddCodes)
{
  const std::pair<uint8_t, const char*> cases[] = {
      {0x81, "--"}, {0x88, "D-"}, {0x89, "d-"}, {0x17, "  "}, {0x6C, "  "}, {0xC0, "m1"}, {0x4E, "MF"}, {0x00, "  "},
  };
  for (auto [code, text] : cases) {
    uint8_t cell[2];
    DecodeContact(code, cell);
    EXPECT_EQ(std::string(cell, cell + 2), text) << int(code);
  }
}

// Counter 1's input references in d[3..6] ('I','2' and 'M','A') are packed together into word 1 of
// the counter block; .at(1) throws if the block has fewer than two words.
TEST(TransferEncoding, CounterInputsWord)
{
  LadderProgram p;
  auto& d = p.CounterTable[1].d;
  d[3] = 'I';
  d[4] = '2';
  d[5] = 'M';
  d[6] = 'A';
  EXPECT_EQ(EncodeBlock(p, ElementKind::C, 1, kDefaultUpperLimit).at(1), 0x1149);
}

// Decodes encoder compare block 2 from words that are all zero except word 3. Word 3's 1234 lands
// in the pair d[1],d[2]. The zero pair d[3],d[4] reads as 1 rather than 0, and the low nibble of
// d[9] stays 0.
TEST(TransferEncoding, EncoderDivisorZeroReadsAsOne)
{
  LadderProgram p;
  const uint16_t w[5] = {0, 0, 0, 1234, 0};
  DecodeBlock(w, ElementKind::H, 2, kDefaultUpperLimit, p);
  const auto& d = p.EncoderCompareTable[2].d;
  EXPECT_EQ(BcdPairToInt(d[3], d[4]), 1);
  EXPECT_EQ(d[9] & 0xF, 0);
  EXPECT_EQ(BcdPairToInt(d[1], d[2]), 1234);
}

// Word 0 puts the unit byte d[6] in its high byte and the mode/quantity byte d[0] in its low byte,
// giving 0x0224. With upper limit 6000, a Freq. limit of 3000 is sent as 3000 × 1000 / 6000 = 500.
// Decoding with the same upper limit gives 500 × 6000 / 1000 = 3000 back.
TEST(TransferEncoding, AnalogFrequencyLimitConversion)
{
  LadderProgram p;
  auto& d = p.AnalogCompareTable[1].d;
  d[0] = 0x24;  // mode 2, quantity V4
  d[6] = 2;     // Freq.
  IntToBcdPair(3000, d[1], d[2]);
  const auto w = EncodeBlock(p, ElementKind::G, 1, 6000);
  EXPECT_EQ(w.at(0), 0x0224);
  EXPECT_EQ(w.at(1), 500);
  LadderProgram back;
  DecodeBlock(w, ElementKind::G, 1, 6000, back);
  EXPECT_EQ(BcdPairToInt(back.AnalogCompareTable[1].d[1], back.AnalogCompareTable[1].d[2]), 3000);
}

TEST(TransferEncoding, AnalogConversionTable)
{
  struct Case {
    int v, q, u, sent;
  };
  // Worked cases: quantity 4 with unit 1 halves 1234 to 617; quantity 5 with unit 3 and quantity 6
  // with unit 2 both divide by ten to 123; quantity 3 with unit 7 and quantity 1 with unit 3 send
  // 1234 unchanged; 99999 for quantity 7 is sent as 9999.
  const Case cases[] = {{1234, 3, 0, 1234}, {1234, 4, 1, 617}, {1234, 5, 3, 123}, {1234, 3, 7, 1234},
                        {1234, 6, 2, 123},  {1234, 1, 3, 1234}, {99999, 7, 0, 9999}};
  for (const Case& c : cases) EXPECT_EQ(AnalogLimitToRegister(c.v, c.q, c.u, 6000), c.sent) << c.q << "/" << c.u;
  EXPECT_EQ(AnalogLimitFromRegister(617, 4, 1, 6000), 1234);
  // Dividing by ten and multiplying back loses the last digit (1234 becomes 123, then 1230).
  // RandomProgram rounds its analog limits to a step so that this never happens in the round-trip
  // test.
  EXPECT_EQ(AnalogLimitFromRegister(123, 6, 0, 6000), 1230);
  // No upper limit known: the value goes out unconverted instead of dividing by zero.
  EXPECT_EQ(AnalogLimitToRegister(1234, 4, 2, 0), 1234);
}

// Random programs within the ranges the editor allows, over values every conversion keeps.
class RandomProgram {
public:
  // Seeds its own mt19937, so a given seed always produces the same program and a failing seed can
  // be rerun.
  explicit RandomProgram(unsigned seed) : rng_(seed) {}

  LadderProgram Make()
  {
    LadderProgram p;
    for (int line = 0; line < kProgramLines; ++line) {
      for (int c = 0; c < 3; ++c) Contact(p.Line(line) + kContactOffsets[c]);
      Coil(p.Line(line) + kCoilTypeOffset);
      for (int k = 0; k < 3; ++k) p.LineFlags(line)[kLinkOffsets[k]] = line > 0 && Pick(4) == 0 ? kVerticalLinkFlag : 0;
    }
    p.RebuildJunctions();
    for (int n = 1; n <= 8; ++n) {
      auto& t = p.TimerTable[n].d;
      // Timer d[0] has a high nibble from 1 to 7 and a low nibble of 0.
      t[0] = static_cast<uint8_t>((1 + Pick(7)) << 4);
      Bcd(Pick(10000), t[1], t[2]);
      Bcd(Pick(10000), t[3], t[4]);
      Ref(&t[5]);
      t[7] = static_cast<uint8_t>(((1 + Pick(3)) << 4) | (1 + Pick(3)));
      auto& f = p.ControlBlockTable[n].d;
      f[0] = static_cast<uint8_t>((Pick(3) << 4) | Pick(3));
      // Five returns the ten-thousands digit of each value. f[13] packs the digit of the pair
      // f[1],f[2] in its high nibble and the digit of f[3],f[4] in its low nibble. For example,
      // 36000 stores 6000 as BCD and contributes nibble 3.
      f[13] = static_cast<uint8_t>((Five(36000, 1, f[1], f[2]) << 4) | Five(36000, 1, f[3], f[4]));
      f[14] = static_cast<uint8_t>((Five(65000, 0, f[5], f[6]) << 4) | Five(65000, 0, f[7], f[8]));
      Ref(&f[9]);
      Ref(&f[11]);
    }
    for (int n = 1; n <= 4; ++n) {
      auto& c = p.CounterTable[n].d;
      c[0] = static_cast<uint8_t>((1 + Pick(4)) << 4);
      Bcd(Pick(10000), c[1], c[2]);
      Ref(&c[3]);
      Ref(&c[5]);
      auto& h = p.EncoderCompareTable[n].d;
      h[0] = static_cast<uint8_t>(Pick(2) << 4);
      // The encoder's second value starts at 1, never 0, because a zero pair decodes as 1 and
      // would not round-trip.
      h[9] = static_cast<uint8_t>((Five(65535, 0, h[1], h[2]) << 4) | Five(65535, 1, h[3], h[4]));
      Ref(&h[5]);
      Ref(&h[7]);
      auto& g = p.AnalogCompareTable[n].d;
      const int q = 1 + Pick(7);
      // Only quantities 3 to 5 get a nonzero unit (0 to 3); every other quantity keeps unit 0.
      const int u = (q >= 3 && q <= 5) ? Pick(4) : 0;
      // Amp. halves, Scale and V6/V7 divide by ten: keep values those steps return exactly.
      const int step = (q >= 6 || u == 3) ? 10 : u == 1 ? 2 : 1;
      g[0] = static_cast<uint8_t>(((1 + Pick(3)) << 4) | q);
      g[6] = static_cast<uint8_t>(u);
      g[5] = static_cast<uint8_t>((Five(65535, 0, g[1], g[2], step) << 4) | Five(65535, 0, g[3], g[4], step));
    }
    return p;
  }

private:
  // Returns a uniform value from 0 to n-1; n must be at least 1.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  static void Bcd(int v, uint8_t& hi, uint8_t& lo) { IntToBcdPair(v, hi, lo); }
  // Picks a value in [min, max], rounds it down to a multiple of step, stores its last four
  // decimal digits as a BCD pair, and returns the ten-thousands digit. With step 10, 12345 becomes
  // 12340, giving pair 2340 and a return of 1.
  int Five(int max, int min, uint8_t& hi, uint8_t& lo, int step = 1)
  {
    const int v = (min + Pick(max - min + 1)) / step * step;
    IntToBcdPair(v % 10000, hi, lo);
    return v / 10000;
  }
  // With edges allowed there are 12 choices: blank (choice 0), the wire "--" (10), "D-" or "d-"
  // (11), and nine choices that each pick an element kind. Without edges only the blank and the
  // element choices remain.
  void Element(uint8_t* cell, bool allowEdge)
  {
    const int choice = Pick(allowEdge ? 12 : 10);
    if (choice == 0) { cell[0] = cell[1] = ' '; return; }
    if (allowEdge && choice == 10) { cell[0] = '-'; cell[1] = '-'; return; }
    if (allowEdge && choice == 11) { cell[0] = Pick(2) ? 'D' : 'd'; cell[1] = '-'; return; }
    // Takes one of the first eight kElementKinds in either letter case, with a number from 1 to
    // its maxNumber.
    const auto& info = kElementKinds[Pick(8)];  // I..F, no D
    cell[0] = static_cast<uint8_t>(Pick(2) ? info.upper : info.lower);
    cell[1] = CharOfNumber(1 + Pick(info.maxNumber));
  }
  void Contact(uint8_t* cell) { Element(cell, true); }
  // Block input references never take the wire or the D/d cell, only blanks and elements.
  void Ref(uint8_t* ref) { Element(ref, false); }
  // A coil is blank one time in eight. Only Q and M coils draw an output type from
  // kOutputTypeBytes[1..4]; every other kind gets 0x03, since a typed timer coil would decode as
  // 0x03 and fail the comparison.
  void Coil(uint8_t* coil)
  {
    const int choice = Pick(8);
    if (choice == 0) { coil[0] = coil[1] = coil[2] = ' '; return; }
    const ElementKind kinds[] = {ElementKind::Q, ElementKind::M, ElementKind::T, ElementKind::C,
                                 ElementKind::G, ElementKind::H, ElementKind::F};
    const auto& info = InfoOf(kinds[choice - 1]);
    const bool typed = info.kind == ElementKind::Q || info.kind == ElementKind::M;
    coil[0] = typed ? kOutputTypeBytes[1 + Pick(4)] : 0x03;
    coil[1] = static_cast<uint8_t>(info.upper);
    coil[2] = CharOfNumber(1 + Pick(info.maxNumber));
  }

  std::mt19937 rng_;
};

// For 200 seeds, each block of the encoded program is copied into a 1024-register image at its
// first register, and the image is decoded. The whole program must come back unchanged.
TEST(TransferEncoding, EncodeThenDecodeIsIdentityOnRandomPrograms)
{
  for (unsigned seed = 1; seed <= 200; ++seed) {
    const LadderProgram original = RandomProgram(seed).Make();
    std::vector<uint16_t> regs(1024, 0);
    // The same upper limit, 1000, is used for encoding and decoding, so the analog conversions
    // undo each other exactly.
    for (const RegisterBlock& b : EncodeProgram(original, 1000))
      std::copy(b.values.begin(), b.values.end(), regs.begin() + b.first);
    const LadderProgram back = DecodeProgram(regs, 1000);
    // ASSERT stops at the first mismatch, and the message names the seed so it can be replayed.
    ASSERT_EQ(back.cells, original.cells) << "seed " << seed;
    ASSERT_EQ(back.flags, original.flags) << "seed " << seed;
    for (int n = 1; n <= 8; ++n) {
      ASSERT_EQ(back.TimerTable[n].d, original.TimerTable[n].d) << "timer " << n << " seed " << seed;
      ASSERT_EQ(back.ControlBlockTable[n].d, original.ControlBlockTable[n].d) << "control " << n << " seed " << seed;
    }
    for (int n = 1; n <= 4; ++n) {
      ASSERT_EQ(back.CounterTable[n].d, original.CounterTable[n].d) << "counter " << n << " seed " << seed;
      ASSERT_EQ(back.AnalogCompareTable[n].d, original.AnalogCompareTable[n].d) << "analog " << n << " seed " << seed;
      ASSERT_EQ(back.EncoderCompareTable[n].d, original.EncoderCompareTable[n].d) << "encoder " << n << " seed " << seed;
    }
  }
}

}  // namespace
}  // namespace fv::link
