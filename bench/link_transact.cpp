// Speed of the serial link against fvdrive on a pseudo-terminal: one transaction with an
// immediate answer, and whole transfers at 38400 baud against the line's physical limit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "../tests/e2e/DriveProcess.h"
#include "link/LinkSession.h"
#include "link/RegisterMap.h"
#include "link/TransferEncoding.h"

namespace {

using namespace fv::link;
using Clock = std::chrono::steady_clock;
constexpr int kBaud = 38400;

struct Session {
  explicit Session(std::vector<std::string> args) : drive(std::move(args))
  {
    link.settings.baud = kBaud;
    link.SetPorts(PortTable({drive.Link()}));
    ok = drive.Started() && link.Open() == OpenResult::Ok;
  }
  LinkResult Request(const LinkSession::Builder& builder) { return link.Request(builder); }
  fv::e2e::DriveProcess drive;
  LinkSession link;
  bool ok = false;
};

// Line time of one exchange: every character of request and reply at 10 bits, plus the pause.
double LimitMs(int requestChars, int replyChars)
{
  return (requestChars + replyChars) * 10.0 * 1000.0 / kBaud + kPauseBeforeWriteMs;
}
int ReadReplyChars(int count) { return 11 + 4 * count; }

// Runs every request once, timing each against its own line limit. The fastest of several passes
// is reported: on a shared machine the slower ones measure the other processes.
struct Pass {
  double totalMs = 0;
  std::vector<double> overheadMs;  // measured minus limit, per request
};
template <typename Request>
Pass TimedPass(benchmark::State& state, const std::vector<double>& limits, Request request)
{
  Pass pass;
  for (size_t i = 0; i < limits.size(); ++i) {
    const auto t0 = Clock::now();
    if (request(i) != LinkResult::Ok) state.SkipWithError("request failed");
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    pass.totalMs += ms;
    pass.overheadMs.push_back(ms - limits[i]);
  }
  return pass;
}

void Report(benchmark::State& state, const std::vector<double>& limits, Pass pass)
{
  double limit = 0;
  for (double l : limits) limit += l;
  std::sort(pass.overheadMs.begin(), pass.overheadMs.end());
  state.counters["measured_ms"] = pass.totalMs;
  state.counters["limit_ms"] = limit;
  state.counters["ratio"] = pass.totalMs / limit;
  state.counters["median_overhead_us"] = 1000.0 * pass.overheadMs[pass.overheadMs.size() / 2];
  state.counters["requests"] = static_cast<double>(limits.size());
}

void BM_TransactImmediate(benchmark::State& state)
{
  Session s({"--stations", "1"});
  if (!s.ok) {
    state.SkipWithError("fvdrive did not start");
    return;
  }
  std::vector<double> us;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (s.Request([](CommPg& c) { return c.ReadVersion(); }) != LinkResult::Ok) state.SkipWithError("read failed");
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  std::sort(us.begin(), us.end());
  const double median = us[us.size() / 2];
  state.counters["median_us"] = median;
  state.counters["beyond_pause_us"] = median - kPauseBeforeWriteMs * 1000.0;
}
BENCHMARK(BM_TransactImmediate)->Iterations(500)->Unit(benchmark::kMillisecond);

void BM_ReadAllParametersAt38400(benchmark::State& state)
{
  Session s({"--stations", "1", "--wire-baud", std::to_string(kBaud)});
  if (!s.ok) {
    state.SkipWithError("fvdrive did not start");
    return;
  }
  const auto& codes = MappedParameterCodes();
  std::vector<double> limits;
  for (int code : codes) limits.push_back(LimitMs(17, ReadReplyChars(ParameterReadCount(code))));
  Pass best;
  for (auto _ : state) {
    Pass pass = TimedPass(state, limits, [&](size_t i) { return s.Request([&](CommPg& c) { return c.ReadParameter(codes[i]); }); });
    if (best.overheadMs.empty() || pass.totalMs < best.totalMs) best = std::move(pass);
  }
  Report(state, limits, std::move(best));
}
BENCHMARK(BM_ReadAllParametersAt38400)->Iterations(5)->Unit(benchmark::kMillisecond);

// The ladder Read: password, version, horsepower code, ladder frames, timers, counters, the
// frequency limits, analog, encoder and control blocks.
void BM_ReadLadderSequenceAt38400(benchmark::State& state)
{
  Session s({"--stations", "1", "--wire-baud", std::to_string(kBaud)});
  if (!s.ok) {
    state.SkipWithError("fvdrive did not start");
    return;
  }
  struct Step {
    uint16_t first;
    int count;
  };
  std::vector<Step> steps = {{reg::Password, 1}, {reg::Version, 1}, {reg::HorsepowerCode, 1}};
  for (int f = 0; f < reg::LadderFrames; ++f) steps.push_back({reg::LadderFrame(f), reg::LadderFrameSize});
  // The blocks in the table's order, the upper frequency limit before the first with analog limits.
  bool limit = false;
  for (const fv::FunctionBlockKindInfo& b : fv::kFunctionBlockKinds) {
    if (!limit && UsesUpperLimit(b.kind)) {
      steps.push_back({reg::FrequencyUpper, 2});
      limit = true;
    }
    for (int n = 1; n <= b.entries; ++n) steps.push_back({b.Register(n), b.blockRegisters});
  }
  std::vector<double> limits;
  for (const Step& st : steps) limits.push_back(LimitMs(17, ReadReplyChars(st.count)));
  Pass best;
  for (auto _ : state) {
    Pass pass = TimedPass(state, limits, [&](size_t i) { return s.Request([&](CommPg& c) { return c.ReadRegisters(steps[i].first, steps[i].count); }); });
    if (best.overheadMs.empty() || pass.totalMs < best.totalMs) best = std::move(pass);
  }
  Report(state, limits, std::move(best));
}
BENCHMARK(BM_ReadLadderSequenceAt38400)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
