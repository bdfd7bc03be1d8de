// What the communication log and the trend recorder cost: the 156-parameter Read and a poll step
// against fvdrive at 38400 baud with no trace, with the log's observer installed but the log
// closed, and with the log open and filling (the three in turn in every pass, the fastest of
// each kept); the log's work per request; what a view of 100 000 frames needs for a repaint;
// and the decimation of 8 hours x 5 series for a 1920-pixel plot.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include <time.h>

#include "../tests/e2e/DriveProcess.h"
#include "../tests/support/ScriptedLinkUi.h"
#include "commlog/CommLog.h"
#include "commlog/FrameWords.h"
#include "link/Frame.h"
#include "link/LinkProcedures.h"
#include "monitor/Monitor.h"
#include "monitor/TrendFeed.h"
#include "monitor/TrendStore.h"
#include "project/ProjectReset.h"

namespace {

using namespace fv;
using Clock = std::chrono::steady_clock;
constexpr int kBaud = 38400;

enum Mode { NoTrace, LogClosed, LogOpen, kModes };
const char* const kModeNames[] = {"no_trace", "log_closed", "log_open"};

void SetMode(link::LinkSession& session, commlog::CommLog& log, Mode mode)
{
  if (mode == NoTrace) session.SetTrace({});
  else session.SetTrace(log.Observer("line"));
  log.SetOpen(mode == LogOpen);
}

double ThreadCpuMs()
{
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Every pass runs `step` once in each mode; the fastest of each is reported, wall time and the
// CPU time of the calling thread (where the observer runs), and the open and closed logs against
// no trace in per cent. On a shared machine the wall times carry the other processes' noise.
template <typename Step>
void Compare(benchmark::State& bench, link::LinkSession& session, Step step)
{
  commlog::CommLog log;
  double best[kModes] = {1e18, 1e18, 1e18}, cpu[kModes] = {1e18, 1e18, 1e18};
  int pass = 0;
  for (auto _ : bench)
    for (int n = 0; n < kModes; ++n) {
      const int m = (pass + n) % kModes;  // each mode first in turn: no mode always follows another
      pass += n == kModes - 1;
      SetMode(session, log, static_cast<Mode>(m));
      const double c0 = ThreadCpuMs();
      const auto t0 = Clock::now();
      if (!step(static_cast<Mode>(m))) bench.SkipWithError("step failed");
      best[m] = std::min(best[m], std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      cpu[m] = std::min(cpu[m], ThreadCpuMs() - c0);
    }
  session.SetTrace({});
  for (int m = 0; m < kModes; ++m) {
    bench.counters[std::string(kModeNames[m]) + "_ms"] = best[m];
    bench.counters[std::string(kModeNames[m]) + "_cpu_ms"] = cpu[m];
  }
  bench.counters["closed_vs_none_pct"] = 100.0 * (best[LogClosed] - best[NoTrace]) / best[NoTrace];
  bench.counters["open_vs_none_pct"] = 100.0 * (best[LogOpen] - best[NoTrace]) / best[NoTrace];
  bench.counters["frames_logged"] = static_cast<double>(log.Added());
}

void BM_Read156ParametersWithLog(benchmark::State& bench)
{
  e2e::DriveProcess drive({"--stations", "1", "--model", "1205", "--wire-baud", std::to_string(kBaud)});
  link::LinkSession session;
  session.settings.baud = kBaud;
  session.SetPorts(link::PortTable({drive.Link()}));
  RunState run;
  test::ScriptedLinkUi ui;
  if (!drive.Started() || link::LinkStations(session, run, ui, "1", false) != link::ProcedureResult::Done) {
    bench.SkipWithError("no link to fvdrive");
    return;
  }
  ProjectData project;
  project.LadderPage = false;
  ResetForNew(project, run);
  ReinitialiseDocumentTables(project);
  Compare(bench, session, [&](Mode) {
    return link::ReadTransfer(session, project, run, ui, {1, false}).result == link::ProcedureResult::Done;
  });
}
BENCHMARK(BM_Read156ParametersWithLog)->Iterations(6)->Unit(benchmark::kMillisecond);

// The single-station poll step (4 requests), the trend recorder fed as well when the log is.
void BM_PollStepWithLog(benchmark::State& bench)
{
  e2e::DriveProcess drive({"--stations", "1", "--wire-baud", std::to_string(kBaud)});
  link::LinkSession session;
  session.settings.baud = kBaud;
  session.SetPorts(link::PortTable({drive.Link()}));
  RunState run;
  LiveState live;
  monitor::MonitorState state;
  test::ScriptedLinkUi ui;
  if (!drive.Started() || session.Open() != link::OpenResult::Ok) {
    bench.SkipWithError("fvdrive did not start");
    return;
  }
  session.SetLinked(true);
  run.StationLinked = true;
  if (!monitor::StartSingleStationMonitor(session, run, state, ui, 1)) {
    bench.SkipWithError("single-station monitor did not start");
    return;
  }
  monitor::TrendStore trend;
  monitor::TrendFeed feed(trend);
  int64_t tick = 0;
  Compare(bench, session, [&](Mode mode) {
    const bool recording = mode == LogOpen;
    const monitor::PollHooks hooks = recording ? feed.Hooks() : monitor::PollHooks{};
    const bool ok = monitor::MonitorTick(session, run, live, state, ui, hooks).result == monitor::StepResult::Done;
    if (recording) feed.EndTick(++tick * 400, state);
    return ok;
  });
  bench.counters["trend_samples"] = static_cast<double>(trend.Count(1));
}
BENCHMARK(BM_PollStepWithLog)->Iterations(100)->Unit(benchmark::kMillisecond);

link::FrameTrace ParameterRead()
{
  return {link::BuildReadFrame(1, 24, 1), link::BuildReadReply(1, std::vector<uint16_t>{6000}), link::LinkResult::Ok,
          std::chrono::microseconds(10500), 1, {}};
}

// The log's own work per request, on the thread that sends it.
void BM_LogObserverPerRequest(benchmark::State& bench)
{
  commlog::CommLog log;
  log.SetOpen(bench.range(0) != 0);
  const auto observer = log.Observer("/dev/ttyUSB0");
  const link::FrameTrace trace = ParameterRead();
  for (auto _ : bench) observer(trace);
  bench.SetLabel(bench.range(0) ? "open (a full ring)" : "closed");
}
BENCHMARK(BM_LogObserverPerRequest)->Arg(0)->Arg(1);

commlog::CommLog& FullLog()
{
  static commlog::CommLog log;
  if (log.Size() == 0) {
    link::FrameTrace ok = ParameterRead(), timeOut = ParameterRead();
    timeOut.reply.clear();
    timeOut.result = link::LinkResult::TimeOut;
    const auto now = std::chrono::system_clock::now();
    for (int i = 0; i < 50000; ++i) log.Add(i % 100 == 0 ? timeOut : ok, "/dev/ttyUSB0", now);
  }
  return log;
}

// What a repaint of a view of 100 000 frames asks of the core: the rows the filter passes, then
// the 60 rows on the screen with their words and trace lines.
void BM_LogViewOf100000Frames(benchmark::State& bench)
{
  const commlog::CommLog& log = FullLog();
  const commlog::CommFilter filter{0, bench.range(0) != 0};
  for (auto _ : bench) {
    const auto rows = log.Matching(filter);
    const size_t first = rows.size() > 60 ? rows.size() - 60 : 0;
    size_t chars = 0;
    for (size_t i = first; i < rows.size(); ++i) {
      const auto r = log.Records(rows[i], 1);
      chars += commlog::FrameWords(r[0]).size() + commlog::TraceLineOf(r[0], false).size();
    }
    benchmark::DoNotOptimize(chars);
  }
  bench.SetLabel(bench.range(0) ? "failures only" : "every frame");
  bench.counters["frames"] = static_cast<double>(log.Size());
}
BENCHMARK(BM_LogViewOf100000Frames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 8 hours at the 400 ms poll for 5 stations; a plot 1920 pixels wide of all of it, one series
// a station (output frequency), and of the last 10 minutes.
void BM_TrendDecimate8h5Series1920(benchmark::State& bench)
{
  static monitor::TrendStore store = [] {
    monitor::TrendStore s;
    monitor::StationTable t;
    constexpr int64_t kSamples = 8LL * 3600 * 1000 / 400;
    for (int64_t i = 0; i < kSamples; ++i)
      for (int st = 1; st <= 5; ++st) {
        t.w[1] = static_cast<int>((i * 7 + st * 1000) % 6000);
        s.Record(i * 400, st, t);
      }
    return s;
  }();
  const auto span = *store.TimeSpan();
  const int64_t from = bench.range(0) ? span.second - 600000 : span.first;
  size_t samples = 0;
  for (auto _ : bench) {
    for (int st = 1; st <= 5; ++st) {
      const auto columns = store.Decimate({st, monitor::TrendValue::OutputFrequency}, from, span.second + 1, 1920);
      benchmark::DoNotOptimize(columns.data());
      samples = columns.size();
    }
  }
  bench.SetLabel(bench.range(0) ? "last 10 min" : "all 8 h");
  bench.counters["samples_per_series"] = static_cast<double>(store.Count(1));
  bench.counters["columns"] = static_cast<double>(samples);
  bench.counters["store_MB"] = static_cast<double>(store.MemoryBytes()) / (1 << 20);
}
BENCHMARK(BM_TrendDecimate8h5Series1920)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The trend's work per poll: five stations' samples.
void BM_TrendRecordFiveStations(benchmark::State& bench)
{
  monitor::TrendStore store;
  monitor::StationTable t;
  int64_t time = 0;
  for (auto _ : bench)
    for (int st = 1; st <= 5; ++st) store.Record(time += 80, st, t);
}
BENCHMARK(BM_TrendRecordFiveStations);

}  // namespace
