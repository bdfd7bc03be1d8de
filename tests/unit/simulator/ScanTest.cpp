// Scan engine: power flow, vertical-link runs, edge contacts, coil stage, start/stop and the
// group-wise link closure against the plain rule.
#include <gtest/gtest.h>

#include <random>

#include "project/RunState.h"
#include "simulator/LadderSimulator.h"
#include "simulator/VerticalLinks.h"
#include "tests/unit/ladder/ProgramBuilder.h"
#include "tests/unit/simulator/SimFixture.h"

namespace fv {
namespace {

using test::Coil;
using test::Contact;
using test::Join;
using test::Rung;

struct Sim : test::SimFixture {
  // powerOut holds one 64-bit mask per contact position, with one bit per line.
  bool PowerOut(int position, int line) const { return (sim.powerOut[static_cast<size_t>(position)] >> line) & 1; }
};

TEST_F(Sim, CoilFollowsInputFromTheNextScan) {
  Rung(p, 0, "I1", "--", "--", "Q1");
  Start();
  Scan();
  EXPECT_EQ(Bit(ElementKind::Q, 1), 0);
  Bit(ElementKind::I, 1) = 1;
  Scan();
  EXPECT_EQ(Bit(ElementKind::Q, 1), 1);
  Bit(ElementKind::I, 1) = 0;
  Scan();
  EXPECT_EQ(Bit(ElementKind::Q, 1), 0);
}

// I1 is off by default, so the inverted contact conducts from the first scan.
TEST_F(Sim, NormallyClosedContactPassesRightAfterStart) {
  Rung(p, 0, "i1", "--", "--", "M1");
  Start();
  Scan();
  EXPECT_EQ(Bit(ElementKind::M, 1), 1);
}

TEST_F(Sim, EmptyCellBreaksTheLine) {
  // Positions 1 and 2 stay empty, so no power reaches the coil.
  Contact(p, 0, 0, "i1");
  Coil(p, 0, "M1");
  Start();
  Scan();
  EXPECT_EQ(Bit(ElementKind::M, 1), 0);
}

TEST_F(Sim, PulseCoilTogglesOncePerRisingEdge) {
  Rung(p, 0, "I1", "--", "--", "Q1", OutputType::Pulse);
  Start();
  Bit(ElementKind::I, 1) = 1;
  // Three scans held on toggle Q1 once. Dropping I1 holds it, and the next rise toggles it back to
  // 0.
  Scan(3);
  EXPECT_EQ(Bit(ElementKind::Q, 1), 1);
  Bit(ElementKind::I, 1) = 0;
  Scan();
  EXPECT_EQ(Bit(ElementKind::Q, 1), 1);
  Bit(ElementKind::I, 1) = 1;
  Scan();
  EXPECT_EQ(Bit(ElementKind::Q, 1), 0);
}

TEST_F(Sim, LaterLineWinsForSetAndReset) {
  Rung(p, 3, "--", "--", "--", "M2", OutputType::Set);
  Rung(p, 5, "--", "--", "--", "M2", OutputType::Reset);
  Rung(p, 6, "I1", "--", "--", "Q2");
  Rung(p, 8, "i1", "--", "--", "Q2");
  Start();
  Scan();
  EXPECT_EQ(Bit(ElementKind::M, 2), 0);
  EXPECT_EQ(Bit(ElementKind::Q, 2), 1);  // line 8 decides
}

TEST_F(Sim, LaterPoweredControlCoilKeepsItsWord) {
  Rung(p, 2, "--", "--", "--", "F2");
  Rung(p, 7, "--", "--", "--", "F5");
  Start();
  Scan();
  EXPECT_EQ(sim.image.F[2], 0);
  // Both control coils are powered, but only F5, on the later line, keeps its word.
  EXPECT_EQ(sim.image.F[5], 1);
}

TEST_F(Sim, RisingEdgePulsesForOneScan) {
  Rung(p, 0, "I1", "D-", "--", "M1");
  Start();
  // A first scan with I1 off lets the later rise count as an edge.
  Scan();
  Bit(ElementKind::I, 1) = 1;
  Scan();
  EXPECT_EQ(Bit(ElementKind::M, 1), 1);
  Scan();
  EXPECT_EQ(Bit(ElementKind::M, 1), 0);
}

TEST_F(Sim, RisingEdgeGivesNoPulseWhenOnFromTheStart) {
  Rung(p, 0, "I1", "D-", "--", "M1");
  Start();
  Bit(ElementKind::I, 1) = 1;
  Scan();
  EXPECT_EQ(Bit(ElementKind::M, 1), 0);
  Scan();
  EXPECT_EQ(Bit(ElementKind::M, 1), 0);
}

TEST_F(Sim, FallingEdgePassesOneScanAfterTheInputDrops) {
  Rung(p, 0, "I1", "d-", "--", "M1");
  Start();
  Scan();
  EXPECT_EQ(Bit(ElementKind::M, 1), 0);
  Bit(ElementKind::I, 1) = 1;
  Scan();
  EXPECT_EQ(Bit(ElementKind::M, 1), 0);
  Bit(ElementKind::I, 1) = 0;
  Scan();
  EXPECT_EQ(Bit(ElementKind::M, 1), 1);
  Scan();
  EXPECT_EQ(Bit(ElementKind::M, 1), 0);
}

TEST_F(Sim, EdgeContactAtPositionOneNeverPasses) {
  // With no contact before it, an edge contact in the first position never conducts.
  Rung(p, 0, "D-", "--", "--", "M1");
  Rung(p, 1, "d-", "--", "--", "M2");
  Start();
  for (int i = 0; i < 3; ++i) {
    Scan();
    EXPECT_EQ(Bit(ElementKind::M, 1), 0);
    EXPECT_EQ(Bit(ElementKind::M, 2), 0);
  }
}

TEST_F(Sim, RunOfNineLinesSharesPower) {
  for (int line = 2; line <= 9; ++line) Join(p, line, 0);
  for (int line = 0; line <= 10; ++line) Contact(p, line, 1, "--");
  Contact(p, 9, 0, "I1");
  Start();
  Bit(ElementKind::I, 1) = 1;
  Scan();
  EXPECT_FALSE(PowerOut(0, 0));
  for (int line = 1; line <= 9; ++line) {
    EXPECT_TRUE(PowerOut(0, line)) << line;
    EXPECT_TRUE(PowerOut(1, line)) << line;
  }
  EXPECT_FALSE(PowerOut(0, 10));
  EXPECT_FALSE(PowerOut(1, 0));
}

TEST_F(Sim, JoinAtPositionTwoDoesNotCarryPowerAtPositionOne) {
  Contact(p, 0, 0, "I1");
  Contact(p, 0, 1, "--");
  Contact(p, 1, 1, "--");
  Join(p, 1, 1);
  Start();
  Bit(ElementKind::I, 1) = 1;
  Scan();
  EXPECT_TRUE(PowerOut(0, 0));
  EXPECT_FALSE(PowerOut(0, 1));
  EXPECT_TRUE(PowerOut(1, 1));  // shared at position 2
}

TEST_F(Sim, CounterWithoutCoilReadsOff) {
  Start();
  // Forced on with no C2 coil in the program, the scan clears it.
  Bit(ElementKind::C, 2) = 1;
  Scan();
  EXPECT_EQ(Bit(ElementKind::C, 2), 0);
}

TEST_F(Sim, ReadElementRefTable) {
  Start();
  Bit(ElementKind::I, 3) = 1;
  Bit(ElementKind::M, 12) = 1;
  sim.image.F[4] = 1;
  sim.image.F[5] = 129;
  struct Case { const char* ref; int expected; };
  // Lowercase letters invert. 'C' stands as the number of M12. F4 holds 1, but F5 holds 129 and
  // reads 0 both plain and inverted. Blank, wire, edge and unknown letters read 0.
  const Case cases[] = {{"I3", 1}, {"i3", 0}, {"I4", 0}, {"i4", 1}, {"MC", 1}, {"mC", 0}, {"F4", 1},
                        {"f4", 0}, {"F5", 0}, {"f5", 0}, {"  ", 0}, {"D-", 0}, {"--", 0}, {"X1", 0}};
  for (const auto& c : cases)
    EXPECT_EQ(sim.ReadElementRef(reinterpret_cast<const uint8_t*>(c.ref)), c.expected) << c.ref;
}

TEST_F(Sim, StartRefusesDoubleUseAndChangesNothing) {
  Coil(p, 0, "T3");
  Coil(p, 1, "T3");
  p.RebuildJunctions();
  // The doubly used coil comes back padded with a space, and no run flag is set.
  EXPECT_EQ(sim.Start(rs, p), "T3 ");
  EXPECT_FALSE(rs.SimulationActive);
  EXPECT_FALSE(rs.LadderLive);
}

TEST_F(Sim, StopClearsStateAndFlags) {
  Rung(p, 0, "i1", "--", "--", "M1");
  Rung(p, 1, "--", "--", "--", "T1");
  rs.MonitorMode = true;
  Start();
  // Starting also clears MonitorMode.
  EXPECT_TRUE(rs.SimulationActive && rs.LadderLive && rs.LadderRunning);
  EXPECT_FALSE(rs.MonitorMode);
  sim.quantities.QuantityValue[2] = 500;
  Scan(3);
  EXPECT_EQ(Bit(ElementKind::M, 1), 1);
  EXPECT_TRUE(sim.Stop(rs, p));
  EXPECT_FALSE(rs.SimulationActive || rs.LadderLive || rs.LadderRunning);
  EXPECT_EQ(Bit(ElementKind::M, 1), 0);
  EXPECT_EQ(sim.timers[1].elapsed1, 0);
  EXPECT_EQ(sim.quantities.QuantityValue[2], 0);
  // After Stop this entry holds 1.
  EXPECT_EQ(sim.fallingOutputInverted[3], 1);
  // A second Stop reports false.
  EXPECT_FALSE(sim.Stop(rs, p));
  const uint32_t ticks = sim.clock.ticks;
  Scan();  // no scan while off
  EXPECT_EQ(sim.clock.ticks, ticks);
}

TEST_F(Sim, ClockCountsTicksSecondsAndMinutes) {
  Start();
  Scan(3);
  sim.OnSecondTick(rs);
  sim.OnMinuteTick(rs);
  EXPECT_EQ(sim.clock.ticks, 3u);
  // The tenths and hundredths come from scans, not from the second tick: three scans give 12 and
  // 120, that is 4 and 40 per scan.
  EXPECT_EQ(sim.clock.tenths, 12u);
  EXPECT_EQ(sim.clock.hundredths, 120u);
  EXPECT_EQ(sim.clock.seconds, 1u);
  EXPECT_EQ(sim.clock.minutes, 1u);
  sim.Stop(rs, p);
  sim.OnSecondTick(rs);
  EXPECT_EQ(sim.clock.seconds, 1u);  // kept but not counted while off
}

// ---- Group-wise vertical links against the plain rule --------------------------------------

TEST(VerticalLinks, GroupWiseEqualsPlainRuleOnRandomPrograms) {
  // A fixed seed makes any failing pattern reproducible.
  std::mt19937_64 rng(20260401);
  const uint64_t lines = (uint64_t{1} << 40) - 1;
  for (int i = 0; i < 200000; ++i) {
    // Mix dense and sparse patterns so long runs across group borders occur.
    const uint64_t r = rng() & rng() & (i % 2 ? rng() : lines) & lines;
    const uint64_t j = (i % 3 ? (rng() | rng()) : rng()) & lines & ~uint64_t{1};
    ASSERT_EQ(ShareVerticalPower(r, j), ShareVerticalPowerPlain(r, j)) << std::hex << r << " " << j;
  }
}

TEST(VerticalLinks, RunsAcrossGroupBordersBothWays) {
  struct Case { uint64_t results, joins, expected; };
  // Sets bits from to to, both included; for example, bits(2, 9) is 0x3FC.
  const auto bits = [](int from, int to) { return ((uint64_t{1} << (to + 1)) - 1) & ~((uint64_t{1} << from) - 1); };
  const Case cases[] = {
      {uint64_t{1} << 9, bits(2, 9), bits(1, 9)},      // power from the bottom up over two borders
      {uint64_t{1} << 1, bits(2, 9), bits(1, 9)},      // from the top down
      {uint64_t{1} << 39, bits(1, 39), bits(0, 39)},   // the whole program
      {uint64_t{1} << 3, bits(4, 4), bits(3, 4)},      // exactly at a border
      {uint64_t{1} << 4, 0, uint64_t{1} << 4},         // no joins
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShareVerticalPower(c.results, c.joins), c.expected);
    EXPECT_EQ(ShareVerticalPowerPlain(c.results, c.joins), c.expected);
  }
}

TEST(VerticalLinks, FullScanMatchesPlainRuleOnRandomLadders) {
  // Whole programs: random contacts and links, evaluated with the engine, rechecked line by line.
  std::mt19937 rng(7);
  const char* contacts[] = {"  ", "--", "I1", "i1", "I2", "M1", "m2"};
  for (int round = 0; round < 300; ++round) {
    LadderProgram p;
    for (int line = 0; line < 40; ++line)
      for (int k = 0; k < 3; ++k) {
        test::Contact(p, line, k, contacts[rng() % 7]);
        if (line > 0 && rng() % 3 == 0) test::Join(p, line, k);
      }
    p.RebuildJunctions();
    LadderSimulator sim;
    sim.image.Bit(ElementKind::I, 1) = static_cast<uint8_t>(rng() % 2);
    sim.image.Bit(ElementKind::I, 2) = static_cast<uint8_t>(rng() % 2);
    sim.image.Bit(ElementKind::M, 1) = static_cast<uint8_t>(rng() % 2);
    sim.EvaluateLadder(p, false);
    // Every one of the 40 lines starts powered from the left rail.
    uint64_t in = (uint64_t{1} << 40) - 1;
    for (int k = 0; k < 3; ++k) {
      uint64_t results = 0, joins = 0;
      for (int line = 0; line < 40; ++line) {
        const uint8_t* c = p.Line(line) + kContactOffsets[k];
        const bool pin = (in >> line) & 1;
        bool r = false;
        if (c[0] == '-') r = pin;
        else if (c[0] != ' ') {
          const auto kind = *KindOfLetter(c[0]);
          const bool on = sim.image.Bit(kind, NumberOfChar(c[1])) == 1;
          r = pin && (IsInvertedLetter(c[0]) ? !on : on);
        }
        if (r) results |= uint64_t{1} << line;
        const uint8_t code = p.Line(line)[kLinkOffsets[k]];
        // Link codes 1 and 9 count as joins.
        if (code == 1 || code == 9) joins |= uint64_t{1} << line;
      }
      in = ShareVerticalPowerPlain(results, joins);
      ASSERT_EQ(sim.powerOut[static_cast<size_t>(k)], in) << "round " << round << " position " << k;
    }
  }
}

}  // namespace
}  // namespace fv
