// Cost of the parameter page on every 400 ms tick: rebuilding the 156 row texts and painting a
// full page, and of one key step with its repaint.
#include "app/KeyCodes.h"
#include "app/Notifications.h"
#include "app/ui/MyApp.h"
#include "app/ui/MyEditClient.h"
#include "bench/ui/BenchApp.h"
#include "parameters/ui/ParameterPage.h"
#include "project/ui/FileCommands.h"
#include "project/ui/MyEditChild.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Fixture {
  QTemporaryDir start;
  std::unique_ptr<MyApp> app;
  ParameterPage* page = nullptr;
  Fixture() {
    app = std::make_unique<MyApp>(MyFrame::Options{0, start.path()});
    MyFrame* frame = app->Start();
    app->Project().LadderPage = false;
    FileCommands::Of(frame)->CreateProject();
    page = FileCommands::Of(frame)->Document()->ParameterPageObject();
  }
};

void BM_ParameterTick(benchmark::State& state) {
  Fixture f;
  QImage target(f.page->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    f.page->Notify(fv::app::NotifyTimerTick);
    f.page->render(&target);
  }
  state.counters["rows_shown"] = f.app->Run().ParameterRowsVisible;
}
BENCHMARK(BM_ParameterTick)->Unit(benchmark::kMicrosecond);

void BM_ParameterKeyStep(benchmark::State& state) {
  Fixture f;
  QImage target(f.page->size(), QImage::Format_ARGB32_Premultiplied);
  MyEditClient* client = f.app->Frame()->Client();
  bool down = true;
  for (auto _ : state) {
    // Walks down and up the whole table so both page edges are in the mix.
    if (f.page->Nav().Selected() == fv::kUsedRowCount - 1) down = false;
    if (f.page->Nav().Selected() == 0) down = true;
    client->HandleKeyDown(down ? fv::app::VkDown : fv::app::VkUp);
    f.page->render(&target);
  }
}
BENCHMARK(BM_ParameterKeyStep)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return benchapp::Main(argc, argv, "bench_parampage_tick"); }
