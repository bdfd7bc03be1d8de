// Full repaint of a populated ladder page for a 1920 x 1080 screen, rendered offscreen into an
// image: every cell, the strip, the block box, the header, the highlight and the grid.
#include "app/Notifications.h"
#include "bench/ui/BenchApp.h"
#include "ladder/ui/LadderPage.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

void Populate(fv::LadderProgram& program) {
  const char* contacts[] = {"I1", "i2", "M3", "t4", "C1", "D-", "--", "G2", "H3", "F1", "mA", "q2"};
  const char* coils[] = {"Q1", "M2", "T3", "C2", "G1", "H4", "F5", "MF"};
  for (int line = 0; line < fv::kProgramLines; ++line) {
    uint8_t* c = program.Line(line);
    for (int k = 0; k < 3; ++k) {
      const char* t = contacts[(line * 3 + k) % 12];
      c[fv::kContactOffsets[k]] = static_cast<uint8_t>(t[0]);
      c[fv::kContactOffsets[k] + 1] = static_cast<uint8_t>(t[1]);
    }
    const char* coil = coils[line % 8];
    c[fv::kCoilTypeOffset] = fv::kOutputTypeBytes[1 + line % 4];
    c[fv::kCoilKindOffset] = static_cast<uint8_t>(coil[0]);
    c[fv::kCoilNumberOffset] = static_cast<uint8_t>(coil[1]);
    if (line % 3 != 0) program.LineFlags(line)[fv::kLinkOffsets[line % 3]] = fv::kVerticalLinkFlag;
  }
  for (int i = 0; i < fv::kSymbolCount; ++i) fv::SetFixedText(program.Symbols.label[i], "SYMBOL_" + std::to_string(i));
  for (int d = 2; d < 30; d += 7) {
    program.InsertCommentLine(d);
    fv::SetFixedText(program.LineComments[static_cast<size_t>(d)].text[0], "A comment line drawn through the links");
    fv::SetFixedText(program.LineComments[static_cast<size_t>(d)].text[1], "second text of the comment");
  }
  program.RebuildJunctions();
}

void BM_LadderPageFullRepaint(benchmark::State& state) {
  fv::ProjectData project;
  fv::RunState run;
  run.ScreenWidth = 1920;
  run.ScreenHeight = 1080;
  run.LadderRowsVisible = (1080 - 168) / 60;
  run.ToolAnchorX1 = (1920 - 475) / 2;
  project.LadderPage = true;
  Populate(project.Ladder);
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
