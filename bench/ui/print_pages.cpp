// Print pages: one preview page painted for a 1920 x 1080 screen the way the preview window
// paints it (grey area, page built, drawn by the page renderer), and the whole PDF of a 40-line
// program with title block, symbols, comment lines and the function-block page.
#include "bench/ui/BenchApp.h"
#include "print/PageLayout.h"
#include "print/ui/PageRenderer.h"
#include "print/ui/PdfOutput.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "bench/ui/BenchProgram.h"

#include <memory>

#include "app/platform/Texts.h"

namespace {

// Sets the ladder page, the bench program and eight title texts.
void Populate(fv::ProjectData& project) {
  project.LadderPage = true;
  PopulateBenchProgram(project.Ladder);
  project.PrintTitles = {"Conveyor line", "Works", "Programmer", "1.0", "2026-12-15", "first remark", "second", "third"};
}

const fv::print::PrintTexts& Texts() {
  // Built on the first call, which runs inside a benchmark after benchapp::Main has bound the
  // resource library; each text is converted to Latin-1.
  static const fv::print::PrintTexts texts([](int id) { return platform::Text(id).toLatin1().toStdString(); });
  return texts;
}

fv::print::PrintOptions Everything() {
  fv::print::PrintOptions o;
  // All four options are on, so the job holds the title block, symbols, comment lines and the
  // function-block page.
  o.Title = o.Symbol = o.CommentLines = o.FunctionBlocks = true;
  return o;
}

void BM_PreviewPagePaint(benchmark::State& state) {
  auto project = std::make_unique<fv::ProjectData>();
  Populate(*project);
  const fv::print::PrintOptions options = Everything();
  const int last = fv::print::LastUsedLine(project->Ladder, true);
  const fv::print::PrintJob job = fv::print::MakePrintJob(*project, options, {1, last}, Texts());
  const fv::print::LayoutStyle style = fv::print::PreviewStyle(false);
  const double s = style.set.S;
  // Fonts are made once, from page 0 at scale s, and reused for every page drawn in the loop.
  const auto fonts = fv::print::ui::MakePageFonts(fv::print::BuildPage(job, style, 0), s);
  QImage image(1920, 1080, QImage::Format_RGB32);
  int p = 0;
  for (auto _ : state) {
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(192, 192, 192));
    // The page is built inside the loop, so its layout time counts together with its drawing.
    const fv::print::Page page = fv::print::BuildPage(job, style, p);
    fv::print::ui::RenderPage(painter, page, s, s, &fonts);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
    p = (p + 1) % job.pages.Pages;  // ladder pages and the block page in turn
  }
  state.counters["pages"] = job.pages.Pages;
  const QString dir = qEnvironmentVariable("FV_SCREENSHOT_DIR");
  // The image saved holds the last page drawn.
  if (!dir.isEmpty()) image.save(dir + QStringLiteral("/bench_print_preview.png"));
}
BENCHMARK(BM_PreviewPagePaint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_WholePdf(benchmark::State& state) {
  auto project = std::make_unique<fv::ProjectData>();
  Populate(*project);
  const fv::print::PrintOptions options = Everything();
  const int last = fv::print::LastUsedLine(project->Ladder, true);
  const fv::print::PrintJob job = fv::print::MakePrintJob(*project, options, {1, last}, Texts());
  QTemporaryDir dir;
  // Every iteration rewrites the same PDF path inside a temporary directory, which is removed when
  // dir goes out of scope.
  const std::string path = QDir(dir.path()).filePath(QStringLiteral("bench.pdf")).toStdString();
  for (auto _ : state) {
    const fv::print::PdfOutcome outcome = fv::print::WritePdf(path, job);
    // A failed write marks the run with the outcome's error text.
    if (!outcome.ok) state.SkipWithError(outcome.error.c_str());
  }
  state.counters["pages"] = job.pages.Pages;
}
BENCHMARK(BM_WholePdf)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return benchapp::Main(argc, argv, "bench_print_pages"); }
