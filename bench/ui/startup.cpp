// Start-up time of the main frame up to its first paint, without the logo's fixed wait:
// building the frame, menus, toolbars and status bar, reading the recent-file lists, set-up
// and show. The one-time binding of the resource library is reported as a counter.
#include "app/ui/MyApp.h"
#include "bench/ui/BenchApp.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

double g_bindMs = 0;

class PaintWatch : public QObject {
 public:
  bool painted = false;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return QObject::eventFilter(watched, event);
  }
};

void BM_StartupToFirstPaint(benchmark::State& state) {
  QTemporaryDir start;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    {
      MyApp app(MyFrame::Options{0, start.path()});
      app.InitMainWindow();
      PaintWatch watch;
      app.Frame()->installEventFilter(&watch);
      app.Frame()->Create();
      app.Frame()->show();
      while (!watch.painted) QApplication::processEvents(QEventLoop::AllEvents, 5);
      const auto end = std::chrono::steady_clock::now();
      state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
      app.Frame()->removeEventFilter(&watch);
    }
    QApplication::processEvents();  // deferred deletes stay out of the next round
  }
  state.counters["bind_fvtexts_ms"] = g_bindMs;
}
BENCHMARK(BM_StartupToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->Iterations(10)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return benchapp::Main(argc, argv, "bench_startup", &g_bindMs); }
