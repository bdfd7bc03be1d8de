// Which cells the ladder page draws as conducting.
#include <gtest/gtest.h>

#include "project/RunState.h"
#include "simulator/LadderSimulator.h"

namespace fv {
namespace {

void Put(LadderProgram& p, int line, int column, const char* text) {
  uint8_t* c = p.Line(line) + CellOffsetOfColumn(column);
  if (column == 6) {
    c[0] = kOutputTypeBytes[1];
    c[1] = static_cast<uint8_t>(text[0]);
    c[2] = static_cast<uint8_t>(text[1]);
  } else {
    c[0] = static_cast<uint8_t>(text[0]);
    c[1] = static_cast<uint8_t>(text[1]);
  }
}

TEST(ContactOn, ElementsWireAndEdgeContacts) {
  LadderProgram p;
  Put(p, 0, 0, "I1");
  Put(p, 0, 2, "i2");
  Put(p, 0, 4, "--");
  Put(p, 0, 6, "Q1");
  Put(p, 1, 0, "D-");
  Put(p, 1, 2, "d-");
  LadderSimulator sim;
  sim.image.Bit(ElementKind::I, 1) = 1;
  sim.image.Bit(ElementKind::Q, 1) = 1;
  EXPECT_TRUE(sim.ContactOn(p, 0, 0, true));    // I1 on
  EXPECT_TRUE(sim.ContactOn(p, 0, 2, true));    // i2: I2 off, so the inverted contact conducts
  EXPECT_TRUE(sim.ContactOn(p, 0, 4, true));    // the wire element while live
  EXPECT_FALSE(sim.ContactOn(p, 0, 4, false));
  EXPECT_TRUE(sim.ContactOn(p, 0, 6, true));    // the Q1 coil by its element
  EXPECT_FALSE(sim.ContactOn(p, 2, 0, true));   // an empty cell
  EXPECT_FALSE(sim.ContactOn(p, 2, 6, true));   // no coil
  const int d = 1 * kCellsPerLine + CellOffsetOfColumn(0);
  const int dn = 1 * kCellsPerLine + CellOffsetOfColumn(2);
  EXPECT_FALSE(sim.ContactOn(p, 1, 0, true));
  sim.risingOutput[static_cast<size_t>(d)] = 1;
  EXPECT_TRUE(sim.ContactOn(p, 1, 0, true));
  sim.fallingOutputInverted[static_cast<size_t>(dn)] = 1;
  EXPECT_FALSE(sim.ContactOn(p, 1, 2, true));
  sim.fallingOutputInverted[static_cast<size_t>(dn)] = 0;
  EXPECT_TRUE(sim.ContactOn(p, 1, 2, true));
  EXPECT_TRUE(sim.ElementOn(ElementKind::I, 1));
  EXPECT_FALSE(sim.ElementOn(ElementKind::I, 2));
}

// The document's tick: a full scan only while simulating; while monitoring, the coils stay as the
// drive reported them.
TEST(DocumentTick, ScansOnlyWhileSimulating) {
  LadderProgram p;
  Put(p, 0, 0, "I1");
  Put(p, 0, 2, "--");
  Put(p, 0, 4, "--");
  Put(p, 0, 6, "Q1");
  p.RebuildJunctions();
  RunState rs;
  LadderSimulator sim;
  sim.image.Bit(ElementKind::I, 1) = 1;
  rs.MonitorMode = true;
  EXPECT_FALSE(sim.DocumentTick(rs, p, true));
  EXPECT_EQ(sim.image.Bit(ElementKind::Q, 1), 0);
  rs.MonitorMode = false;
  rs.SimulationActive = rs.LadderLive = true;
  EXPECT_TRUE(sim.DocumentTick(rs, p, true));
  EXPECT_EQ(sim.image.Bit(ElementKind::Q, 1), 1);
}

}  // namespace
}  // namespace fv
