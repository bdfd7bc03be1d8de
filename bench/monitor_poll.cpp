// Speed of one monitor poll step of each mode against fvdrive with 38400 baud wire timing: the
// time of the step against the line's physical limit for its requests, and the CPU time the step
// takes on the calling (window) thread, waits excluded.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "../tests/e2e/DriveProcess.h"
#include "../tests/support/ScriptedLinkUi.h"
#include "ladder/FunctionBlockKind.h"
#include "link/CommPg.h"
#include "monitor/Monitor.h"

namespace {

using namespace fv;
using Clock = std::chrono::steady_clock;
constexpr int kBaud = 38400;
constexpr int kRequestChars = 17;  // 03 and 06 requests

// Line time of one exchange: every character of request and reply at 10 bits, plus the pause.
double LimitMs(int requestChars, int replyChars)
{
  return (requestChars + replyChars) * 10.0 * 1000.0 / kBaud + link::kPauseBeforeWriteMs;
}
double ReadLimitMs(int count) { return LimitMs(kRequestChars, 11 + 4 * count); }
double WriteOneLimitMs() { return LimitMs(kRequestChars, kRequestChars); }

double ThreadCpuUs()
{
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

struct Monitor {
  explicit Monitor(std::vector<std::string> args) : drive(std::move(args))
  {
    session.SetPorts(link::PortTable({drive.Link()}));
    session.settings.baud = kBaud;
    ok = drive.Started() && session.Open() == link::OpenResult::Ok;
    session.SetLinked(true);
    run.StationLinked = true;
  }
  e2e::DriveProcess drive;
  link::LinkSession session;
  ProjectData project;
  RunState run;
  LiveState live;
  monitor::MonitorState state;
  test::ScriptedLinkUi ui;
  bool ok = false;
};

// Runs the step `passes` times and reports the fastest: on a shared machine the slower ones
// measure the other processes.
template <typename Prepare>
void Measure(benchmark::State& bench, Monitor& m, double limitMs, int requests, Prepare prepare)
{
  double best = 1e9, bestCpu = 1e9;
  for (auto _ : bench) {
    prepare();
    const double cpu0 = ThreadCpuUs();
    const auto t0 = Clock::now();
    const monitor::StepReport r = monitor::MonitorTick(m.session, m.run, m.live, m.state, m.ui);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    const double cpu = ThreadCpuUs() - cpu0;
    if (r.result != monitor::StepResult::Done) bench.SkipWithError("poll step failed");
    best = std::min(best, ms);
    bestCpu = std::min(bestCpu, cpu);
  }
  bench.counters["measured_ms"] = best;
  bench.counters["limit_ms"] = limitMs;
  bench.counters["ratio"] = best / limitMs;
  bench.counters["thread_cpu_us"] = bestCpu;
  bench.counters["requests"] = requests;
}

// Ladder mode with both force words pending and a timer's current value shown: 10 requests.
void BM_LadderPollStepAt38400(benchmark::State& bench)
{
  Monitor m({"--stations", "1", "--set", "9=3", "--wire-baud", std::to_string(kBaud)});
  if (!m.ok) {
    bench.SkipWithError("fvdrive did not start");
    return;
  }
  m.ui.yesNo.push_back(false);
  if (!monitor::StartLadderMonitor(m.session, m.project, m.run, m.live, m.state, m.ui).complete) {
    bench.SkipWithError("ladder monitor did not start");
    return;
  }
  m.run.InputToolOpen = true;
  m.run.InfoBlockKind = DocumentBlockCode(ElementKind::T);
  m.run.InfoBlockNumber = 1;
  const double limit = ReadLimitMs(1) + ReadLimitMs(7) + ReadLimitMs(2) + ReadLimitMs(3) + 2 * WriteOneLimitMs() +
                       ReadLimitMs(8) + ReadLimitMs(2) + ReadLimitMs(12) + ReadLimitMs(2);
  Measure(bench, m, limit, 10, [&] {
    m.live.inputLink.changedI[1] = 1;
    m.live.inputLink.changedM[1] = 1;
  });
}

void BM_SingleStationPollStepAt38400(benchmark::State& bench)
{
  Monitor m({"--stations", "1", "--wire-baud", std::to_string(kBaud)});
  if (!m.ok || !monitor::StartSingleStationMonitor(m.session, m.run, m.state, m.ui, 1)) {
    bench.SkipWithError("single-station monitor did not start");
    return;
  }
  const double limit = ReadLimitMs(2) + ReadLimitMs(12) + ReadLimitMs(3) + ReadLimitMs(1);
  Measure(bench, m, limit, 4, [] {});
}

// One page of the all-station monitor: 5 stations x 4 requests.
void BM_AllStationPageAt38400(benchmark::State& bench)
{
  Monitor m({"--stations", "1-5", "--wire-baud", std::to_string(kBaud)});
  if (!m.ok) {
    bench.SkipWithError("fvdrive did not start");
    return;
  }
  monitor::StartAllStationMonitor(m.session, m.run, m.state, m.ui, {1, 2, 3, 4, 5});
  for (int st = 1; st <= 5; ++st)
    if (!m.state.Present(st)) bench.SkipWithError("a station did not answer");
  const double limit = 5 * (ReadLimitMs(2) + ReadLimitMs(12) + ReadLimitMs(3) + ReadLimitMs(1));
  Measure(bench, m, limit, 20, [] {});
}

}  // namespace

BENCHMARK(BM_LadderPollStepAt38400)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SingleStationPollStepAt38400)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllStationPageAt38400)->Iterations(20)->Unit(benchmark::kMillisecond);
