// Reading and writing a full ladder file and a full parameter file (on disk, through the real
// file functions), so the figures include the text-mode translation and the safe replace.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "project/ProjectFile.h"
#include "project/ProjectReset.h"
#include "bench/FullProject.h"

namespace {

namespace fs = std::filesystem;

using fv::bench::FullProject;

// Writes the whole project to one fixed file in the system temp directory on every iteration, so
// each round replaces the file the round before left; a failed write marks the run with the
// outcome's error text, and the file is removed once the loop ends.
void Write(benchmark::State& state, bool ladder)
{
    auto p = FullProject(ladder);
    // The .plc name is used for the ladder project and .qpr for the parameter project, and both
    // differ from the names Read uses, so the two benchmarks never share a file.
    const fs::path path = fs::temp_directory_path() / (ladder ? "fv_bench.plc" : "fv_bench.qpr");
    for (auto _ : state) {
        const fv::WriteOutcome w = fv::WriteProject(path.string(), *p);
        if (!w.Ok) state.SkipWithError(w.Error.c_str());
    }
    fs::remove(path);
}

// Writes the sample file once before timing, then reads it back on each iteration into a project
// built with the opposite flag (a parameter project for the ladder file and the reverse).
void Read(benchmark::State& state, bool ladder)
{
    auto p = FullProject(ladder);
    const fs::path path = fs::temp_directory_path() / (ladder ? "fv_bench_read.plc" : "fv_bench_read.qpr");
    // A failed sample write marks the benchmark as skipped with this message.
    if (!fv::WriteProject(path.string(), *p).Ok) state.SkipWithError("cannot write the sample file");
    auto target = FullProject(!ladder);
    fv::RunState run;
    for (auto _ : state) {
        const fv::ReadOutcome r = fv::ReadProject(path.string(), *target, run);
        benchmark::DoNotOptimize(r);
    }
    // Bytes processed is the file's size on disk times the iteration count, so the report shows a
    // read rate.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(path)));
    fs::remove(path);
}

// The same work without the file system, to tell coding cost from disk cost.
void Encode(benchmark::State& state, bool ladder)
{
    auto p = FullProject(ladder);
    for (auto _ : state) benchmark::DoNotOptimize(fv::EncodeProject(*p));
}

void Decode(benchmark::State& state, bool ladder)
{
    auto p = FullProject(ladder);
    // Encoded once, outside the timed loop; the span below only views this string's bytes, so the
    // string must outlive the loop.
    const std::string bytes = fv::EncodeProject(*p);
    const std::span<const std::uint8_t> disk(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    auto target = FullProject(!ladder);
    fv::RunState run;
    for (auto _ : state) benchmark::DoNotOptimize(fv::ReadProjectBytes(disk, *target, run));
}

// Each wrapper fixes the ladder flag: true for the ladder project, false for the parameter
// project.
void BM_EncodeLadder(benchmark::State& s) { Encode(s, true); }
void BM_EncodeParameters(benchmark::State& s) { Encode(s, false); }
void BM_DecodeLadder(benchmark::State& s) { Decode(s, true); }
void BM_DecodeParameters(benchmark::State& s) { Decode(s, false); }
BENCHMARK(BM_EncodeLadder)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodeParameters)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeLadder)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeParameters)->Unit(benchmark::kMicrosecond);

void BM_WriteLadderFile(benchmark::State& s) { Write(s, true); }
void BM_WriteParameterFile(benchmark::State& s) { Write(s, false); }
void BM_ReadLadderFile(benchmark::State& s) { Read(s, true); }
void BM_ReadParameterFile(benchmark::State& s) { Read(s, false); }

BENCHMARK(BM_ReadLadderFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadParameterFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteLadderFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteParameterFile)->Unit(benchmark::kMicrosecond);

} // namespace
