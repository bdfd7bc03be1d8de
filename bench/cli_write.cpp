// fvcli write against fvdrive with wire timing at 38400 baud: a verified parameter write to 8
// stations against the wire limit of its requests (taken from the drive's frame log), and four
// buses of 5 stations written at once against one bus alone.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../tests/e2e/DriveProcess.h"
#include "../tests/e2e/cli_support.h"
#include "link/CommPg.h"
#include "project/ProjectFile.h"
#include "project/ProjectReset.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
// Given to fvdrive as its wire baud and used in the wire limit, where each character counts as 10
// bits.
constexpr int kBaud = 38400;

// A folder of this run, removed at exit.
struct RunFolder {
  // The process id in the name keeps two benchmark runs on one machine from sharing a folder.
  RunFolder() : path(fs::temp_directory_path() / ("fvcli-bench-" + std::to_string(getpid())))
  {
    fs::create_directories(path);
  }
  ~RunFolder()
  {
    // The error_code overload keeps the destructor from throwing at program exit if removal fails.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

fs::path Folder()
{
  // A function-local static, so the folder is made on first use and removed once at exit; both
  // benchmarks share it.
  static const RunFolder folder;
  return folder.path;
}

std::string ParameterFile()
{
  const std::string path = (Folder() / "p.qpr").string();
  fv::ProjectData p;
  fv::RunState run;
  p.LadderPage = false;
  fv::ResetForNew(p, run);
  fv::ReinitialiseDocumentTables(p);
  // Sets one setting away from its new-project value so that the write carries a changed
  // parameter.
  p.ParameterTable[3][11].Setting = 120;
  fv::WriteProject(path, p);
  return path;
}

std::unique_ptr<fv::e2e::DriveProcess> Drive(const std::string& stations, const std::string& log = {})
{
  std::vector<std::string> args{"--stations", stations, "--model", "1205", "--wire-baud", std::to_string(kBaud)};
  // Only the verified write passes a log; the four-bus benchmark runs its drives without one.
  if (!log.empty()) args.insert(args.end(), {"--log", log});
  return std::make_unique<fv::e2e::DriveProcess>(std::move(args));
}

// Runs fvcli to its end, output discarded; the wall time in ms, negative when it failed.
double RunCli(const std::vector<std::string>& args)
{
  const auto t0 = Clock::now();
  const pid_t pid = fv::e2e::StartCli(args, "/dev/null", "/dev/null", "/dev/null");
  int status = 0;
  waitpid(pid, &status, 0);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  // A failure returns the time negated, so callers test for a negative value. A run killed by a
  // signal also counts as failed.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -ms;
}

struct WireCount {
  double characters = 0;
  double requests = 0;
};

// Every frame of the log ("<time> <station> rx|tx <frame>") with its CR LF.
WireCount CountLog(const std::string& path)
{
  WireCount c;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    // The frame starts at the ':' that follows this space. A line with no " :" is not a frame and
    // is skipped.
    const auto colon = line.find(" :");
    if (colon == std::string::npos) continue;
    // Counts from ':' to the end of the line, plus 2 for the CR LF the log leaves out. For a frame
    // ":0103", that is 5 + 2 = 7 characters.
    c.characters += static_cast<double>(line.size() - colon - 1 + 2);
    // A line counts as a request when " rx" comes just before the frame, so only the frames the
    // drive received are counted.
    if (line.compare(colon - 3, 3, " rx") == 0) ++c.requests;
  }
  return c;
}

void BM_WriteVerifyEightStationsAt38400(benchmark::State& state)
{
  const std::string log = (Folder() / "drive.log").string();
  auto drive = Drive("1-8", log);
  if (!drive->Started()) {
    state.SkipWithError("fvdrive did not start");
    return;
  }
  const std::string file = ParameterFile();
  double best = 0, limit = 0, requests = 0;
  for (auto _ : state) {
    std::ofstream(log, std::ios::trunc).close();  // fvdrive appends from where it is; start afresh
    const double ms = RunCli({"write", drive->Link(), file, "--stations", "1-8", "--verify", "--quiet"});
    if (ms < 0) state.SkipWithError("fvcli write failed");
    const WireCount w = CountLog(log);
    // The counts come from the fastest run only, so the limit and the time belong to the same
    // pass.
    if (best == 0 || ms < best) {
      best = ms;
      // 960 characters give 960 × 10 × 1000 / 38400 = 250 ms. A pause before each request is added
      // to that.
      limit = w.characters * 10.0 * 1000.0 / kBaud + w.requests * fv::link::kPauseBeforeWriteMs;
      requests = w.requests;
    }
  }
  state.counters["measured_ms"] = best;
  state.counters["limit_ms"] = limit;
  state.counters["ratio"] = best / limit;
  state.counters["requests"] = requests;
}
BENCHMARK(BM_WriteVerifyEightStationsAt38400)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_FourBusesOfFiveAt38400(benchmark::State& state)
{
  std::vector<std::unique_ptr<fv::e2e::DriveProcess>> drives;
  for (int i = 0; i < 4; ++i) {
    drives.push_back(Drive("1-5"));
    if (!drives.back()->Started()) {
      state.SkipWithError("fvdrive did not start");
      return;
    }
  }
  const std::string file = ParameterFile();
  std::vector<std::string> four{"write", file, "--quiet"};
  // Each --on names one drive's link and its stations 1-5, so a single fvcli process writes all
  // four buses.
  for (const auto& d : drives) four.insert(four.end(), {"--on", d->Link() + ":1-5"});
  double one = 0, all = 0;
  for (auto _ : state) {
    // The one-bus write of the same file is the baseline for the ratio.
    const double a = RunCli({"write", drives[0]->Link(), file, "--stations", "1-5", "--quiet"});
    const double b = RunCli(four);
    if (a < 0 || b < 0) state.SkipWithError("fvcli write failed");
    if (one == 0 || a < one) one = a;
    if (all == 0 || b < all) all = b;
  }
  state.counters["one_bus_ms"] = one;
  state.counters["four_buses_ms"] = all;
  // A ratio near 1 means the four buses together took about as long as one bus alone.
  state.counters["ratio"] = all / one;
}
BENCHMARK(BM_FourBusesOfFiveAt38400)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
