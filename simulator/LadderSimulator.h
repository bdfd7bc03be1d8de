// The PC-side run of a ladder program: power flow through contacts, vertical links and edge
// contacts, the coil stage, function blocks and the simulator's start and stop. One object per
// open document, owned by the GUI's document or by the command-line tool.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ladder/LadderProgram.h"
#include "simulator/ElementImage.h"

namespace fv {

struct RunState;

struct TimerRuntime {
  int32_t W = 0;  // coil word: bit 0 from the coil, bit 7 the evaluation's memory
  int elapsed1 = 0;
  int elapsed2 = 0;
  uint32_t last1 = 0;  // 0: no clock reading since the last reset
  uint32_t last2 = 0;
};

struct CounterRuntime {
  int32_t W = 0;
  int count = 0;
  int loadedPreset = 0;
  uint8_t armed = 0;
  uint8_t loadDone = 0;
  // "Power down retain" (modes 3, 4): the count at the moment the simulator stops is kept and
  // restored at the next start while the same project stays open; a new, opened or compared
  // project drops it. Before the first stop there is nothing to restore and the counter starts
  // like modes 1 and 2 (0, or its preset when counting down).
  int retainedCount = 0;
  bool hasRetainedCount = false;
};

struct AnalogCompareRuntime {
  int32_t enable = 0;
};

struct EncoderCompareRuntime {
  int32_t enable = 0;
  int64_t pendingPulses = 0;
  uint32_t A1 = 0;
  int currentValue = 0;  // A1 / C, 0..65535
};

class LadderSimulator {
 public:
  LadderSimulator();

  // --- State read by the ladder page, the tool windows and the coil dialog -----------------
  ElementImage image;
  DriveStatusBits status;
  Quantities quantities;
  SimClock clock;
  std::array<TimerRuntime, kBlockSlots> timers{};
  std::array<CounterRuntime, kBlockSlots> counters{};
  std::array<AnalogCompareRuntime, kBlockSlots> analogs{};
  std::array<EncoderCompareRuntime, kBlockSlots> encoders{};
  std::array<uint8_t, kBlockSlots> CounterCoilPresent{};
  // Edge memories by cell position.
  std::array<uint8_t, kCellPositions> risingOutput{};
  std::array<uint8_t, kCellPositions> fallingOutputInverted{};
  std::array<uint8_t, kCellPositions> edgeHistory{};
  // Pulse memories of "P" coils by program line.
  std::array<uint8_t, 81> pulseQ{};
  std::array<uint8_t, 81> pulseM{};
  // Power out of contact positions 1..3 of the last evaluation, bit L for line L.
  std::array<uint64_t, 3> powerOut{};
  // The encoder tool's value; belongs to the document and survives the tool.
  int EncoderToolValue = 0;

  // --- Start and stop ----------------------------------------------------------------------
  // Core half of the simulator command: the double-use check, the flags, the run-time reset and the
  // start presets. Returns the offender list ("T3 C1 "); empty means the simulator started.
  // The window side closes Find/Replace, shows the message, runs the timers and the tools.
  std::string Start(RunState& rs, const LadderProgram& program);
  // Returns false when nothing was live (nothing more to do for the caller).
  bool Stop(RunState& rs, const LadderProgram& program);
  // A new, opened or compared project: no retained counts, no encoder tool value, no pulses.
  void ProjectReplaced();

  void ResetRuntimeState();
  void LoadSimulationPresets(const LadderProgram& program);

  // --- Scan ----------------------------------------------------------------------------------
  // The 400 ms tick: one scan while the simulator is on and the ladder live.
  void OnTimerTick(const RunState& rs, const LadderProgram& program);
  // The document's tick, the one path for the program and a page on its own: OnTimerTick while
  // simulating; while monitoring the ladder page, an evaluation that only brings the edge
  // contacts along (the drive's states are in the image). Returns whether the simulator runs.
  bool DocumentTick(const RunState& rs, const LadderProgram& program, bool ladderPage);
  void OnSecondTick(const RunState& rs);
  void OnMinuteTick(const RunState& rs);

  void SimulationScan(const LadderProgram& program);
  void EvaluateLadder(const LadderProgram& program, bool coilStage);

  int ReadElementRef(const uint8_t* ref) const;
  // Whether the cell at a program line and display column is drawn as conducting: a contact by
  // its element's state, the edge contacts by their edge memories, a coil by its element, the
  // wire element while the ladder is live.
  bool ContactOn(const LadderProgram& program, int line, int column, bool ladderLive) const;
  bool ElementOn(ElementKind kind, int number) const;
  int ReadElementRef(uint8_t letter, uint8_t number) const {
    const uint8_t ref[2] = {letter, number};
    return ReadElementRef(ref);
  }

  void EvaluateTimer(const LadderProgram& program, int n);
  void EvaluateCounter(const LadderProgram& program, int n);
  void EvaluateAnalogCompare(const LadderProgram& program, int n);
  void EvaluateEncoderCompare(const LadderProgram& program, int n);
  void EvaluateControlBlocks(const LadderProgram& program);
  void AccumulateElapsed(const LadderProgram& program, int n, int which);

  // Encoder tool "Set": the same pulses to every encoder comparator.
  void InjectEncoderPulses();

 private:
  void CoilStage(const LadderProgram& program, uint64_t coilPower);
  void ClearTimer(int n);
};

}  // namespace fv
