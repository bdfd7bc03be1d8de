// Edit > Undo and Redo in the running program on a full ladder project (40 program lines, 120
// comment lines): the command through the client's table, the content put back, the ladder page
// told and the menu texts renamed (the repaint itself follows later from the event loop).
#include "app/CommandIds.h"
#include "app/KeyCodes.h"
#include "app/Notifications.h"
#include "app/ui/MyApp.h"
#include "app/ui/MyEditClient.h"
#include "bench/ui/BenchApp.h"
#include "bench/FullProject.h"
#include "project/ui/FileCommands.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {


void BM_UndoRedoCommands(benchmark::State& state) {
  QTemporaryDir start;
  auto app = std::make_unique<MyApp>(MyFrame::Options{0, start.path()});
  MyFrame* frame = app->Start();
  MyEditClient* client = frame->Client();
  app->Project().LadderPage = true;
  FileCommands::Of(frame)->CreateProject();
  fv::bench::FillFullProgram(app->Project().Ladder);
  client->SendDocumentNotification(fv::app::NotifyAfterRead);  // the program as read: no history
  // One step to take back and do again: a vertical link typed on display line 4 (the second
  // program line; lines 1..3 are comments).
  for (int i = 0; i < 4; ++i) client->HandleKeyDown(fv::app::VkDown);
  client->HandleKeyDown(fv::app::VkRight);
  client->HandleKeyDown(fv::app::VkA + ('L' - 'A'));
  if (!client->Status(fv::app::CmUndo).enabled) state.SkipWithError("no step to undo");
  for (auto _ : state) {
    client->Execute(fv::app::CmUndo);
    client->Execute(fv::app::CmRedo);
  }
  state.SetItemsProcessed(2 * state.iterations());
  state.counters["step_us"] = benchmark::Counter(2 * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["display_lines"] = app->Project().Ladder.DisplayLineCount();
}
BENCHMARK(BM_UndoRedoCommands)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return benchapp::Main(argc, argv, "bench_undo_command"); }
