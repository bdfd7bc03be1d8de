// Full repaint of a populated ladder page for a 1920 x 1080 screen, rendered offscreen into an
// image: every cell, the strip, the block box, the header, the highlight and the grid.
#include "app/Notifications.h"
#include "bench/ui/BenchApp.h"
#include "ladder/ui/LadderPage.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "bench/ui/BenchProgram.h"

namespace {


void BM_LadderPageFullRepaint(benchmark::State& state) {
  fv::ProjectData project;
  fv::RunState run;
  run.ScreenWidth = 1920;
  run.ScreenHeight = 1080;
  run.LadderRowsVisible = (1080 - 168) / 60;
  run.ToolAnchorX1 = (1920 - 475) / 2;
  project.LadderPage = true;
  PopulateBenchProgram(project.Ladder);
  LadderPage page(DocumentPageContext{project, run, nullptr, nullptr});
  page.resize(1920, 1080);
  page.Notify(fv::app::NotifyResetView);
  page.Editor().ShowLine(3);
  page.Editor().CursorColumn = 6;  // the T3 coil: the block box is drawn too
  QImage image(1920, 1080, QImage::Format_RGB32);
  for (auto _ : state) {
    page.Editor().FullRepaint = true;
    QPainter p(&image);
    page.Render(p);
    p.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  // The picture that was measured, for a look.
  const QString dir = qEnvironmentVariable("FV_SCREENSHOT_DIR");
  if (!dir.isEmpty()) image.save(dir + QStringLiteral("/bench_ladder_paint.png"));
}
BENCHMARK(BM_LadderPageFullRepaint)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return benchapp::Main(argc, argv, "bench_ladder_paint"); }
