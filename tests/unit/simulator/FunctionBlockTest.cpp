// Function blocks scan by scan: every timer mode, counters up/down/overtaking/reset/reload, the
// retained count of modes 3 and 4, analog bands per unit, encoder accumulation, drive control.
#include <gtest/gtest.h>

#include <string>

#include "project/RunState.h"
#include "simulator/LadderSimulator.h"
#include "tests/unit/ladder/ProgramBuilder.h"
#include "tests/unit/simulator/SimFixture.h"

namespace fv {
namespace {

using test::Rung;
using test::SetBcd;
using test::SetRef;

using Blocks = test::SimFixture;

// ---- Timers ------------------------------------------------------------------------------------

struct TimerCase {
  // Shown in the generated test name, so each name in the table must be unique and a valid
  // identifier.
  const char* name;
  int mode;
  int preset1;
  int preset2;
  // One character per scan; the string's length sets how many scans the case runs.
  const char* coil;      // I1 per scan
  const char* reset;     // I2 per scan ("" = always off)
  const char* expected;  // T1 after each scan
};

class Timers : public Blocks, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(Timers, OutputScanByScan) {
  const TimerCase& c = GetParam();
  Rung(p, 0, "I1", "--", "--", "T1");
  auto& d = p.TimerTable[1].d;
  // The timer mode sits in the high nibble of the first table byte.
  d[0] = static_cast<uint8_t>(c.mode << 4);
  SetBcd(&d[1], c.preset1);
  SetBcd(&d[3], c.preset2);
  // Only modes 2, 3, 4 and 6 get I2 as their reset reference; every other mode gets a blank
  // reference, so their reset strings are all empty.
  SetRef(&d[5], (c.mode == 2 || c.mode == 3 || c.mode == 4 || c.mode == 6) ? "I2" : "  ");
  d[7] = 0x11;  // 0.1 s for both presets: 4 per scan
  Start();
  std::string got;
  const std::string coil = c.coil, reset = c.reset;
  // Positions past the end of the reset string read as off, so an empty reset string keeps I2 off
  // for every scan.
  for (size_t i = 0; i < coil.size(); ++i) {
    Bit(ElementKind::I, 1) = coil[i] == '1';
    Bit(ElementKind::I, 2) = i < reset.size() && reset[i] == '1';
    Scan();
    // T1 is read after the scan and appended as '0' or '1', so the result lines up character for
    // character with the coil string.
    got += static_cast<char>('0' + Bit(ElementKind::T, 1));
  }
  EXPECT_EQ(got, c.expected);
}

// Take OnDelay: I1 is on for four scans and off in the fifth. T1 is expected on in the third and
// fourth scans, then off as soon as I1 drops.
const TimerCase kTimerCases[] = {
    {"OnDelay", 1, 5, 0, "11110", "", "00110"},
    {"OnDelayPresetZero", 1, 0, 0, "110", "", "110"},
    {"OnDelayRestartsAfterGap", 1, 8, 0, "1101111", "", "0000011"},
    {"OnDelayKeepsTimeAcrossGap", 2, 8, 0, "110011", "", "000001"},
    {"OnDelayKeepingResetClears", 2, 8, 0, "11001111", "00000010", "00000100"},
    {"OffDelay", 3, 8, 0, "1100000", "", "1111000"},
    {"OffDelayPresetZero", 3, 0, 0, "100", "", "100"},
    {"OffDelayCoilBackRestarts", 3, 8, 0, "1001000000", "", "1111110000"},
    {"OffDelayReset", 3, 8, 0, "1100", "0010", "1100"},
    {"OffDelayTwo", 4, 8, 0, "1100000", "", "0011000"},
    {"OffDelayTwoPresetZero", 4, 0, 0, "100", "", "000"},
    {"Flash", 5, 8, 0, "11111110", "", "11001100"},
    {"FlashPresetZero", 5, 0, 0, "1111", "", "0101"},
    {"FlashWithResetKeepsGoing", 6, 8, 0, "11000000", "00000010", "11001100"},
    {"FlashOnOffTimes", 7, 8, 4, "111111110", "", "110011100"},
    {"FlashOnOffPresetZero", 7, 0, 0, "1111", "", "0101"},
};

INSTANTIATE_TEST_SUITE_P(Table, Timers, ::testing::ValuesIn(kTimerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Here the ticks that count are second ticks, not scans.
TEST_F(Blocks, TimerInSecondsCountsSecondTicks) {
  Rung(p, 0, "I1", "--", "--", "T2");
  auto& d = p.TimerTable[2].d;
  SetBcd(&d[1], 2);
  d[7] = 0x12;
  Start();
  Bit(ElementKind::I, 1) = 1;
  sim.OnSecondTick(rs);  // the clock must be non-zero to take a first reading
  // Five scans with no further second tick leave the two-second preset unreached.
  Scan(5);
  EXPECT_EQ(Bit(ElementKind::T, 2), 0);
  sim.OnSecondTick(rs);
  Scan();
  // Each second tick followed by a scan adds one to elapsed1.
  EXPECT_EQ(sim.timers[2].elapsed1, 1);
  sim.OnSecondTick(rs);
  Scan();
  EXPECT_EQ(Bit(ElementKind::T, 2), 1);
}

// ---- Counters ----------------------------------------------------------------------------------

struct CounterFixture : Blocks {
  // C1 counts pulses of I1; direction I3 (or i3 for down), reset I2.
  void Setup(int mode, int preset, const char* direction = "I3") {
    // The mode sits in the high nibble of d[0], the BCD preset at d[1], the direction reference at
    // d[3] and the reset reference at d[5].
    Rung(p, 0, "I1", "--", "--", "C1");
    auto& d = p.CounterTable[1].d;
    d[0] = static_cast<uint8_t>(mode << 4);
    SetBcd(&d[1], preset);
    SetRef(&d[3], direction);
    SetRef(&d[5], "I2");
  }
  // Each pulse takes two scans, coil on and then off, so each pulse gives exactly one rising edge.
  void Pulses(int n) {
    for (int i = 0; i < n; ++i) {
      Bit(ElementKind::I, 1) = 1;
      Scan();
      Bit(ElementKind::I, 1) = 0;
      Scan();
    }
  }
  // Reads the runtime count directly, not the C bit.
  int Count() const { return sim.counters[1].count; }
};

TEST_F(CounterFixture, UpWithoutOvertakingStopsAtPreset) {
  Setup(1, 3);
  Start();
  // The first scan sees the coil off. HeldCoilCountsOnceAndNotAtStart shows that a coil already on
  // from the start is not counted.
  Scan();
  Pulses(2);
  EXPECT_EQ(Bit(ElementKind::C, 1), 0);
  Pulses(1);
  EXPECT_EQ(Bit(ElementKind::C, 1), 1);
  // A fourth pulse in mode 1 leaves the count at the preset of 3.
  Pulses(1);
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(Bit(ElementKind::C, 1), 1);
}

TEST_F(CounterFixture, HeldCoilCountsOnceAndNotAtStart) {
  Setup(1, 5);
  Bit(ElementKind::I, 1) = 1;
  Start();
  // Set again after Start so the very first scan already sees the coil on.
  Bit(ElementKind::I, 1) = 1;
  Scan(3);
  EXPECT_EQ(Count(), 0);  // on from the start: not armed
  Bit(ElementKind::I, 1) = 0;
  Scan();
  Bit(ElementKind::I, 1) = 1;
  // Four scans with the coil on after one off scan make one rising edge: count 1.
  Scan(4);
  EXPECT_EQ(Count(), 1);
}

TEST_F(CounterFixture, OvertakingCountsOnToCap) {
  Setup(2, 3);
  Start();
  Scan();
  Pulses(4);
  EXPECT_EQ(Count(), 4);
  EXPECT_EQ(Bit(ElementKind::C, 1), 1);
  // Forced to just below the cap. Three more pulses stop at 9999, not 10001.
  sim.counters[1].count = 9998;
  Pulses(3);
  EXPECT_EQ(Count(), 9999);
}

TEST_F(CounterFixture, ResetClearsUpCounterAndDisarms) {
  Setup(1, 2);
  Start();
  Scan();
  Pulses(2);
  EXPECT_EQ(Bit(ElementKind::C, 1), 1);
  Bit(ElementKind::I, 2) = 1;
  Bit(ElementKind::I, 1) = 1;
  // Reset and coil are both on in the same scan. The reset wins, and the coil is held on past it.
  Scan();
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(Bit(ElementKind::C, 1), 0);
  Bit(ElementKind::I, 2) = 0;
  Scan(2);  // coil still on when the reset ends: no count
  EXPECT_EQ(Count(), 0);
}

TEST_F(CounterFixture, DownCounterStartsLoadedAndResetReloads) {
  Setup(1, 3, "i3");  // counts down while I3 is off
  Start();
  // A down counter holds its preset as soon as it is started, before any scan.
  EXPECT_EQ(Count(), 3);
  Scan();
  Pulses(2);
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(Bit(ElementKind::C, 1), 0);
  // Two more pulses from 1 stop at 0 instead of going below it.
  Pulses(2);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(Bit(ElementKind::C, 1), 1);
  Bit(ElementKind::I, 2) = 1;
  Scan();
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(Bit(ElementKind::C, 1), 0);
}

TEST_F(CounterFixture, DownCounterReloadsAChangedPreset) {
  Setup(1, 3, "i3");
  Start();
  Scan();
  // The preset is changed in the table while running. The next scan reloads 7 without any pulse.
  SetBcd(&p.CounterTable[1].d[1], 7);
  Scan();
  EXPECT_EQ(Count(), 7);
}

TEST_F(CounterFixture, RetainModesKeepTheCountAcrossStopAndStart) {
  struct Case { int mode; int expectedAfterRestart; };
  // Modes 1 and 2 restart from 0. Modes 3 and 4 get back the 2 counted before Stop.
  for (const Case c : {Case{1, 0}, Case{2, 0}, Case{3, 2}, Case{4, 2}}) {
    p = LadderProgram{};
    // A fresh program and simulator for each case, so no retained count carries over from the
    // previous mode.
    sim = LadderSimulator{};
    Setup(c.mode, 9);
    Start();
    Scan();
    Pulses(2);
    ASSERT_EQ(Count(), 2);
    sim.Stop(rs, p);
    // Stop zeroes the runtime count in every mode. For modes 3 and 4 the count comes back at the
    // next Start.
    EXPECT_EQ(Count(), 0) << c.mode;
    Start();
    EXPECT_EQ(Count(), c.expectedAfterRestart) << "mode " << c.mode;
    Scan();
    Pulses(1);
    // Counting resumes from the restored value: 2 + 1 = 3 for modes 3 and 4.
    EXPECT_EQ(Count(), c.expectedAfterRestart + 1) << "mode " << c.mode;
  }
}

TEST_F(CounterFixture, RetainedCountOverridesDownPresetAndGoesWithTheProject) {
  Setup(3, 5, "i3");
  Start();
  Scan();
  Pulses(1);
  // Down from preset 5 by one pulse.
  ASSERT_EQ(Count(), 4);
  sim.Stop(rs, p);
  Start();
  EXPECT_EQ(Count(), 4);
  sim.Stop(rs, p);
  // Replacing the project drops the retained count.
  sim.ProjectReplaced();
  Start();
  EXPECT_EQ(Count(), 5);  // no retained count: loaded with the preset like any down counter
}

// ---- Analog comparators ----------------------------------------------------------------------

struct AnalogCase {
  const char* name;
  int quantity;
  int unit;
  int mode;
  int lower;
  int upper;
  int value;
  int expected;
};

class Analog : public Blocks, public ::testing::WithParamInterface<AnalogCase> {};

TEST_P(Analog, Band) {
  const AnalogCase& c = GetParam();
  Rung(p, 0, "--", "--", "--", "G1");
  auto& d = p.AnalogCompareTable[1].d;
  // Mode in the high nibble, quantity number in the low nibble.
  d[0] = static_cast<uint8_t>((c.mode << 4) | c.quantity);
  SetBcd(&d[1], c.upper);
  SetBcd(&d[3], c.lower);
  // The BCD fields hold the low four digits; d[5] holds each bound's fifth digit, upper in the
  // high nibble and lower in the low. For example, upper 60000 and lower 0 give d[5] = 0x60.
  d[5] = static_cast<uint8_t>(((c.upper / 10000) << 4) | (c.lower / 10000));
  d[6] = static_cast<uint8_t>(c.unit);
  Start();
  Scan();  // the comparator sees the coil of the previous scan
  EXPECT_EQ(Bit(ElementKind::G, 1), 0);
  // Quantities that have units are written through the chosen unit; the rest are written to
  // QuantityValue directly.
  if (Quantities::HasUnits(c.quantity)) sim.quantities.Unit(c.quantity, static_cast<AnalogUnit>(c.unit)) = c.value;
  else sim.quantities.QuantityValue[static_cast<size_t>(c.quantity)] = c.value;
  Scan();
  EXPECT_EQ(Bit(ElementKind::G, 1), c.expected);
}

// From the cases: mode 3 is on inside the band with both ends included, mode 1 is on at or below
// the lower bound, and mode 2 is on at or above the upper bound.
const AnalogCase kAnalogCases[] = {
    {"VoltBelowBand", 3, 0, 3, 200, 500, 199, 0},
    {"VoltAtLower", 3, 0, 3, 200, 500, 200, 1},
    {"VoltAtUpper", 3, 0, 3, 200, 500, 500, 1},
    {"VoltAboveBand", 3, 0, 3, 200, 500, 501, 0},
    {"AmpAtOrBelowLower", 4, 1, 1, 400, 0, 400, 1},
    {"AmpAboveLower", 4, 1, 1, 400, 0, 401, 0},
    {"FreqFiveDigitUpper", 5, 2, 2, 0, 60000, 60000, 1},
    {"FreqBelowFiveDigitUpper", 5, 2, 2, 0, 60000, 59999, 0},
    {"ScaleInBand", 3, 3, 3, 1000, 2000, 1500, 1},
    {"V1AtUpper", 1, 0, 2, 0, 5000, 5000, 1},
    {"V6FiveDigits", 6, 0, 2, 0, 99999, 99999, 1},
    {"V7Below", 7, 0, 1, 100, 0, 99, 1},
};

INSTANTIATE_TEST_SUITE_P(Table, Analog, ::testing::ValuesIn(kAnalogCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Blocks, AnalogWithoutEnableIsOffAndOtherModesHold) {
  auto& d = p.AnalogCompareTable[2].d;
  d[0] = 0x51;  // mode 5: not a mode
  Rung(p, 0, "--", "--", "--", "G2");
  Start();
  Scan();
  // G2 is forced on while its coil is powered. Mode 5 leaves it as it is.
  Bit(ElementKind::G, 2) = 1;
  Scan();
  EXPECT_EQ(Bit(ElementKind::G, 2), 1);
  // Blanking the first contact breaks the rung. Two scans pass, so the block sees the coil off one
  // scan later.
  p.Line(0)[kContactOffsets[0]] = ' ';
  Scan(2);
  EXPECT_EQ(Bit(ElementKind::G, 2), 0);
}

// ---- Encoder comparators ---------------------------------------------------------------------

struct EncoderFixture : Blocks {
  // H1 enabled by I5 (on unless told), direction I3, reset I4.
  void Setup(int mode, int A2, int C) {
    // i5 conducts while I5 is off, so H1 is enabled until the test sets I5.
    Rung(p, 0, "i5", "--", "--", "H1");
    auto& d = p.EncoderCompareTable[1].d;
    // The mode is stored minus one in the high nibble.
    d[0] = static_cast<uint8_t>((mode - 1) << 4);
    SetBcd(&d[1], A2);
    SetBcd(&d[3], C);
    // Fifth digits of the A2 and C bounds, laid out as in the analog table.
    d[9] = static_cast<uint8_t>(((A2 / 10000) << 4) | (C / 10000));
    SetRef(&d[5], "I3");
    SetRef(&d[7], "I4");
    Start();
    Scan();
  }
  // Injects EncoderToolValue pulses and scans once to take them in.
  void Set(int value) {
    sim.EncoderToolValue = value;
    sim.InjectEncoderPulses();
    Scan();
  }
  const EncoderCompareRuntime& H1() const { return sim.encoders[1]; }
};

// A1 accumulates raw pulses and currentValue is A1 / C: 49 / 10 = 4, which is below 5, so H1 is
// off. At 50 it becomes 5 and H1 turns on.
TEST_F(EncoderFixture, AccumulatesAndComparesTheQuotient) {
  Setup(1, 5, 10);
  Set(49);
  EXPECT_EQ(H1().A1, 49u);
  EXPECT_EQ(H1().currentValue, 4);
  EXPECT_EQ(Bit(ElementKind::H, 1), 0);
  Set(1);
  EXPECT_EQ(H1().A1, 50u);
  EXPECT_EQ(H1().currentValue, 5);
  EXPECT_EQ(Bit(ElementKind::H, 1), 1);
}

// Mode 2 is on at or below A2: 59 / 10 = 5 is on, and 60 / 10 = 6 is off.
TEST_F(EncoderFixture, ModeTwoComparesAtMost) {
  Setup(2, 5, 10);
  Set(59);
  EXPECT_EQ(Bit(ElementKind::H, 1), 1);  // 5 <= 5
  Set(1);
  EXPECT_EQ(Bit(ElementKind::H, 1), 0);
}

TEST_F(EncoderFixture, SaturatesUpAndDown) {
  Setup(1, 0, 1);
  // With divisor 1, two injections of 65535 stop A1 at 65535 instead of going to 131070.
  Set(65535);
  Set(65535);
  EXPECT_EQ(H1().A1, 65535u);
  EXPECT_EQ(H1().currentValue, 65535);
  // With I3 on the direction is down, and A1 stops at 0 instead of going negative.
  Bit(ElementKind::I, 3) = 1;  // count down
  Set(65535);
  Set(10);
  EXPECT_EQ(H1().A1, 0u);
}

TEST_F(EncoderFixture, LargeDivisorBoundStaysInsideThirtyTwoBits) {
  Setup(1, 0, 99999);
  // Sets the pending pulses directly, past what one injection of EncoderToolValue could give.
  sim.encoders[1].pendingPulses = int64_t{8000000000};
  Scan();
  EXPECT_EQ(H1().A1, UINT32_MAX);
  // A1 stops at UINT32_MAX, so the quotient is 4294967295 / 99999 = 42950.
  EXPECT_EQ(H1().currentValue, static_cast<int>(UINT32_MAX / 99999u));
}

TEST_F(EncoderFixture, ZeroDivisorCountsAsOne) {
  // With divisor 0, the 3 pulses give currentValue 3, which meets A2 = 3.
  Setup(1, 3, 0);
  Set(3);
  EXPECT_EQ(H1().currentValue, 3);
  EXPECT_EQ(Bit(ElementKind::H, 1), 1);
}

TEST_F(EncoderFixture, CoilOffDiscardsPulsesAndResetClears) {
  Setup(1, 5, 1);
  Set(7);
  Bit(ElementKind::I, 5) = 1;  // coil off from this scan
  Scan();
  // Pulses injected while the coil is off are dropped: A1 stays 7.
  Set(100);
  EXPECT_EQ(H1().A1, 7u);
  EXPECT_EQ(Bit(ElementKind::H, 1), 0);
  Bit(ElementKind::I, 5) = 0;
  Scan();
  // Two scans after the coil comes back bring no dropped pulses back in.
  Scan();
  EXPECT_EQ(H1().A1, 7u);
  // Resetting through I4 zeroes both the accumulator and the quotient.
  Bit(ElementKind::I, 4) = 1;
  Scan();
  EXPECT_EQ(H1().A1, 0u);
  EXPECT_EQ(H1().currentValue, 0);
}

TEST_F(EncoderFixture, SetTwiceInjectsTwice) {
  Setup(1, 100, 1);
  // Each injection adds the tool value again; two injections before one scan give 20.
  sim.EncoderToolValue = 10;
  sim.InjectEncoderPulses();
  sim.InjectEncoderPulses();
  Scan();
  EXPECT_EQ(H1().A1, 20u);
}

// ---- Drive control -------------------------------------------------------------------------

TEST_F(Blocks, ControlBlockDrivesV1AndReverse) {
  Rung(p, 1, "--", "--", "--", "F3");
  auto& d = p.ControlBlockTable[3].d;
  d[0] = 0x01;  // set frequency from the block, segment frequency from V3
  SetBcd(&d[5], 60000);
  // The high nibble carries the fifth digit of the frequency at d[5], giving 60000.
  d[14] = 0x60;
  SetRef(&d[9], "I3");
  SetRef(&d[11], "I2");
  Start();
  Scan();
  EXPECT_EQ(sim.quantities.QuantityValue[1], 60000);
  EXPECT_EQ(sim.status.reverse, 0);
  Bit(ElementKind::I, 2) = 1;  // terminal control: the segment source
  // I3, the reference at d[9], sets the reverse flag.
  Bit(ElementKind::I, 3) = 1;
  // With terminal control on, V1 takes the V3 frequency, 1234, instead of the block's own 60000.
  sim.quantities.Unit(3, AnalogUnit::Freq) = 1234;
  Scan();
  EXPECT_EQ(sim.quantities.QuantityValue[1], 1234);
  EXPECT_EQ(sim.status.reverse, 1);
}

TEST_F(Blocks, LaterControlCoilDrivesV1) {
  Rung(p, 1, "--", "--", "--", "F2");
  Rung(p, 4, "--", "--", "--", "F1");
  SetBcd(&p.ControlBlockTable[1].d[5], 1000);
  SetBcd(&p.ControlBlockTable[2].d[5], 2000);
  Start();
  Scan();
  EXPECT_EQ(sim.quantities.QuantityValue[1], 1000);
}

TEST_F(Blocks, NoActiveControlBlockLeavesV1) {
  Start();
  // With no control coil powered, V1 keeps whatever was written to it.
  sim.quantities.QuantityValue[1] = 777;
  Scan();
  EXPECT_EQ(sim.quantities.QuantityValue[1], 777);
}

}  // namespace
}  // namespace fv
