// Building a comparison of three full parameter files against the defaults: reading the files
// from disk, marking the differing rows and building the value texts of the page.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "parameters/Comparison.h"
#include "project/ParameterTable.h"
#include "project/ProjectFile.h"
#include "project/ProjectReset.h"

namespace {

namespace fs = std::filesystem;

std::unique_ptr<fv::ProjectData> ParameterProject(int model)
{
    auto p = std::make_unique<fv::ProjectData>();
    fv::RunState run;
    p->LadderPage = false;
    p->HorsepowerCode = model;
    fv::ResetForNew(*p, run);
    fv::ReinitialiseDocumentTables(*p);
    return p;
}

void BuildThreeFileComparison(benchmark::State& state)
{
    const fs::path dir = fs::temp_directory_path() / "fv_bench_compare";
    fs::create_directories(dir);
    fv::parameters::ComparisonRequest request;
    request.Kind = fv::parameters::kCompareFilesDefault;
    request.ModelCode = 201;
    // Each file differs from the defaults in a spread of rows, so marking and texts have work.
    for (int k = 0; k < 3; ++k) {
        auto p = ParameterProject(201);
        int row = 0;
        for (const fv::ParameterRowInfo& info : fv::ParameterRows())
            if (row++ % (k + 2) == 0) p->ParameterTable[info.Group][info.Index].Setting += 1;
        request.Names[k] = "source" + std::to_string(k + 1) + ".qpr";
        request.Directories[k] = dir.string();
        if (!fv::WriteProject((dir / request.Names[k]).string(), *p).Ok) state.SkipWithError("cannot write");
    }
    auto project = ParameterProject(1205);
    auto texts = std::make_unique<fv::parameters::CompareTexts>();
    fv::RunState run;
    for (auto _ : state) {
        if (!fv::parameters::LoadComparison(*project, run, request)) state.SkipWithError("cannot read");
        fv::parameters::BuildCompareTexts(*project, *texts);
        benchmark::DoNotOptimize(texts->data());
    }
    state.counters["rows"] = project->ParameterRowCount;
    fs::remove_all(dir);
}
BENCHMARK(BuildThreeFileComparison)->Unit(benchmark::kMicrosecond);

} // namespace
