// Cost of one simulation scan and of the ladder evaluation alone on a full program: 40 lines with
// every contact filled, vertical links, 8 timers, 4 counters, 4 + 4 comparators, 8 control blocks.
#include <benchmark/benchmark.h>

#include "ladder/LadderProgram.h"
#include "project/RunState.h"
#include "simulator/LadderSimulator.h"

namespace {

using namespace fv;

// Stores the first two characters of a code as two bytes with no terminator; every caller passes a
// literal of exactly two characters.
void Put(uint8_t* at, const char* two) {
  at[0] = static_cast<uint8_t>(two[0]);
  at[1] = static_cast<uint8_t>(two[1]);
}

LadderProgram FullProgram() {
  LadderProgram p;
  const char* contacts[] = {"I1", "i2", "M3", "m4", "T1", "c2", "G1", "h3", "F1", "Q1", "D-", "d-", "--", "IA"};
  // Coils: T1..T8, C1..C4, G1..G4, H1..H4, F1..F8 and Q/M for the rest.
  const char* coils[] = {"T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "C1", "C2", "C3", "C4", "G1", "G2",
                         "G3", "G4", "H1", "H2", "H3", "H4", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8",
                         "Q1", "Q2", "M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8", "M9", "MA"};
  for (int line = 0; line < kProgramLines; ++line) {
    uint8_t* c = p.Line(line);
    for (int k = 0; k < 3; ++k) Put(c + kContactOffsets[k], contacts[(line * 3 + k) % 14]);
    if (c[0] == 'D' || c[0] == 'd') Put(c, "I3");
    c[kCoilTypeOffset] = line % 7 == 6 ? ByteOfOutputType(OutputType::Pulse) : ByteOfOutputType(OutputType::Normal);
    // Each line takes its own entry of the 40-entry coil list, so the list length must cover
    // kProgramLines.
    Put(c + kCoilKindOffset, coils[line]);
    if (line > 0 && line % 3 != 0) p.LineFlags(line)[kLinkOffsets[line % 3]] = kVerticalLinkFlag;
  }
  for (int n = 1; n <= 8; ++n) {
    auto& t = p.TimerTable[n].d;
    // The high nibble of byte 0 is n % 7 + 1, giving 2..7 for timers 1..6, 1 for timer 7 and 2 for
    // timer 8.
    t[0] = static_cast<uint8_t>((n % 7 + 1) << 4);
    // Two BCD values per timer, 3n and 2n, for example 24 and 16 for timer 8.
    IntToBcdPair(n * 3, t[1], t[2]);
    IntToBcdPair(n * 2, t[3], t[4]);
    Put(&t[5], "M5");
  }
  for (int n = 1; n <= 4; ++n) {
    auto& c = p.CounterTable[n].d;
    c[0] = static_cast<uint8_t>(n << 4);
    IntToBcdPair(5, c[1], c[2]);
    // Odd counters take I4 and even ones i4.
    Put(&c[3], n % 2 ? "I4" : "i4");
    Put(&c[5], "M6");
    p.AnalogCompareTable[n].d[0] = static_cast<uint8_t>(0x30 | (n + 2));
    IntToBcdPair(5000, p.AnalogCompareTable[n].d[1], p.AnalogCompareTable[n].d[2]);
    auto& e = p.EncoderCompareTable[n].d;
    IntToBcdPair(10, e[1], e[2]);
    IntToBcdPair(3, e[3], e[4]);
    Put(&e[5], "I5");
    Put(&e[7], "M7");
  }
  p.RebuildJunctions();
  return p;
}

struct Bench {
  LadderProgram program = FullProgram();
  RunState rs;
  LadderSimulator sim;
  uint32_t step = 0;
  bool started = false;
  // started is true only when Start returns an empty result; both benchmarks skip otherwise.
  Bench() { started = sim.Start(rs, program).empty(); }
  // Inputs change from scan to scan so edges, timers and counters keep moving.
  void Stir() {
    ++step;
    // Input n follows bit n % 4 of the step counter, so I4 follows bit 0 and changes every scan,
    // while I3 and I7 follow bit 3 and change every eighth scan.
    for (int n = 1; n <= 7; ++n) sim.image.Bit(ElementKind::I, n) = static_cast<uint8_t>((step >> (n % 4)) & 1);
    // Seven pulses go to one of encoders 1..4 in turn, the step choosing which.
    sim.encoders[1 + step % 4].pendingPulses += 7;
    // The voltage of unit 3 ramps through 0..999 and wraps to 0.
    sim.quantities.Unit(3, AnalogUnit::Volt) = static_cast<int>(step % 1000);
  }
};

void BM_SimulationScan(benchmark::State& state) {
  Bench b;
  if (!b.started) return state.SkipWithError("program breaks the double-use rule");
  for (auto _ : state) {
    b.Stir();
    b.sim.SimulationScan(b.program);
    benchmark::DoNotOptimize(b.sim.image);
  }
}
BENCHMARK(BM_SimulationScan)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_EvaluateLadder(benchmark::State& state) {
  Bench b;
  if (!b.started) return state.SkipWithError("program breaks the double-use rule");
  for (auto _ : state) {
    b.Stir();
    b.sim.EvaluateLadder(b.program, true);
    benchmark::DoNotOptimize(b.sim.powerOut);
  }
}
BENCHMARK(BM_EvaluateLadder)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
