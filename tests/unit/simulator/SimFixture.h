// A program, its run-time state and a simulator, started and scanned the way the tick does it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "ladder/LadderProgram.h"
#include "project/RunState.h"
#include "simulator/LadderSimulator.h"

namespace fv::test {

struct SimFixture : ::testing::Test {
  LadderProgram p;
  RunState rs;
  LadderSimulator sim;

  void Start() {
    p.RebuildJunctions();
    ASSERT_EQ(sim.Start(rs, p), "");
  }
  void Scan(int times = 1) {
    for (int i = 0; i < times; ++i) sim.OnTimerTick(rs, p);
  }
  uint8_t& Bit(ElementKind k, int n) { return sim.image.Bit(k, n); }
};

}  // namespace fv::test
