// One undo or redo step and the check at the end of every user action, on a full project: 40
// program lines, 120 comment lines, every text at its full width. The memory a hundred steps
// hold is reported as counters (bytes).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "project/ProjectReset.h"
#include "project/UndoHistory.h"
#include "bench/FullProject.h"

namespace {

std::unique_ptr<fv::ProjectData> FullProject() {
  auto p = fv::bench::FullProject(true);
  p->ProjectModified = false;
  return p;
}

// A hundred ladder steps, each a contact changed somewhere in the program.
void FillWithLadderSteps(fv::ProjectData& p, fv::UndoHistory& history) {
  history.Reset(p);
  for (int i = 0; i < fv::UndoHistory::kDefaultDepth; ++i) {
    p.Ladder.Line(i % fv::kProgramLines)[1] = static_cast<std::uint8_t>('1' + i % 7);
    p.Ladder.Line(i % fv::kProgramLines)[4] = static_cast<std::uint8_t>('1' + i % 9);
    p.ProjectModified = true;
    history.Record(p, {fv::StepContact, "I1"});
  }
}

// Undo then redo: two steps an iteration, the whole project content put back each time.
void BM_UndoRedoStep(benchmark::State& state) {
  auto p = FullProject();
  fv::UndoHistory history;
  FillWithLadderSteps(*p, history);
  for (auto _ : state) {
    history.Undo(*p);
    history.Redo(*p);
    benchmark::DoNotOptimize(p->Ladder.cells.data());
  }
  state.SetItemsProcessed(2 * state.iterations());
  state.counters["step_us"] = benchmark::Counter(2 * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["bytes_100_ladder_steps"] = static_cast<double>(history.MemoryBytes());
}
BENCHMARK(BM_UndoRedoStep)->Unit(benchmark::kMicrosecond);

// The end of a user action that changed nothing: every key and click pays this.
void BM_CheckWithoutChange(benchmark::State& state) {
  auto p = FullProject();
  fv::UndoHistory history;
  FillWithLadderSteps(*p, history);
  for (auto _ : state) {
    history.BeginEdit();
    benchmark::DoNotOptimize(history.EndEdit(*p, {fv::StepEdit, {}}));
  }
}
BENCHMARK(BM_CheckWithoutChange)->Unit(benchmark::kMicrosecond);

// The end of an action that changed a cell: a step recorded (the oldest one dropped).
void BM_RecordStep(benchmark::State& state) {
  auto p = FullProject();
  fv::UndoHistory history;
  FillWithLadderSteps(*p, history);
  int i = 0;
  for (auto _ : state) {
    ++i;
    p->Ladder.Line(i % fv::kProgramLines)[1] = static_cast<std::uint8_t>('1' + i % 7);
    history.BeginEdit();
    benchmark::DoNotOptimize(history.EndEdit(*p, {fv::StepEdit, {}}));
  }
  state.counters["bytes_100_ladder_steps"] = static_cast<double>(history.MemoryBytes());
}
BENCHMARK(BM_RecordStep)->Unit(benchmark::kMicrosecond);

// A hundred parameter-value steps share the ladder program, the texts and the titles.
void BM_ParameterStepsMemory(benchmark::State& state) {
  auto p = FullProject();
  fv::UndoHistory history;
  for (auto _ : state) {
    history.Reset(*p);
    for (int i = 0; i < fv::UndoHistory::kDefaultDepth; ++i) {
      p->ParameterTable[1][2].Setting = i;
      p->ProjectModified = true;
      history.Record(*p, {fv::StepParameter, "1-02"});
    }
  }
  state.counters["bytes_100_parameter_steps"] = static_cast<double>(history.MemoryBytes());
}
BENCHMARK(BM_ParameterStepsMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
