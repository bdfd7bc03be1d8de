// Whole link procedures against fvdrive with wire timing at 38400 baud, each set against the
// line's limit: every character of every request and reply at 10 bits, plus the 2 ms pause
// before each request, plus 500 ms for each request that timed out.
#include <benchmark/benchmark.h>

#include <chrono>

#include "../tests/e2e/DriveProcess.h"
#include "../tests/support/ScriptedLinkUi.h"
#include "link/LinkProcedures.h"
#include "project/ProjectReset.h"

namespace {

using namespace fv::link;
using Clock = std::chrono::steady_clock;
constexpr int kBaud = 38400;

// The line as the procedures use it, counting what crossed the wire.
struct Line {
  explicit Line(std::vector<std::string> args) : drive(Args(std::move(args)))
  {
    session.settings.baud = kBaud;
    session.SetPorts(PortTable({drive.Link()}));
    session.SetTrace([this](const FrameTrace& t) {
      characters += static_cast<double>(t.sent.size() + t.reply.size());
      ++transactions;
      if (t.result == LinkResult::TimeOut) ++timeOuts;
    });
  }
  static std::vector<std::string> Args(std::vector<std::string> args)
  {
    args.insert(args.end(), {"--model", "1205", "--wire-baud", std::to_string(kBaud)});
    return args;
  }
  void ResetCounts() { characters = transactions = timeOuts = 0; }
  double WireMs() const { return characters * 10.0 * 1000.0 / kBaud + transactions * kPauseBeforeWriteMs; }
  double TimeOutMs() const { return timeOuts * kReplyTimeoutMs; }

  fv::e2e::DriveProcess drive;
  LinkSession session;
  fv::RunState run;
  fv::test::ScriptedLinkUi ui;
  double characters = 0, transactions = 0, timeOuts = 0;
};

std::unique_ptr<fv::ProjectData> NewProject(bool ladder)
{
  auto p = std::make_unique<fv::ProjectData>();
  fv::RunState run;
  p->LadderPage = ladder;
  fv::ResetForNew(*p, run);
  fv::ReinitialiseDocumentTables(*p);
  return p;
}

// Runs `procedure` once per iteration and reports the fastest run against its wire limit: on a
// shared machine the slower runs measure the other processes.
template <typename Procedure>
void Measure(benchmark::State& state, Line& line, Procedure procedure)
{
  double best = 0, limit = 0, requests = 0;
  for (auto _ : state) {
    line.ResetCounts();
    const auto t0 = Clock::now();
    if (!procedure()) state.SkipWithError("procedure failed");
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    if (best == 0 || ms < best) {
      best = ms;
      limit = line.WireMs() + line.TimeOutMs();
      requests = line.transactions;
    }
  }
  state.counters["measured_ms"] = best;
  state.counters["limit_ms"] = limit;
  state.counters["ratio"] = best / limit;
  state.counters["requests"] = requests;
}

void BM_WriteLadderAt38400(benchmark::State& state)
{
  Line line({"--stations", "1"});
  if (!line.drive.Started() || LinkStations(line.session, line.run, line.ui, "1", false) != ProcedureResult::Done) {
    state.SkipWithError("no link to fvdrive");
    return;
  }
  auto project = NewProject(true);
  Measure(state, line, [&] {
    return WriteTransfer(line.session, *project, line.run, line.ui, "1", false).result == ProcedureResult::Done;
  });
}
BENCHMARK(BM_WriteLadderAt38400)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_WriteParametersAt38400(benchmark::State& state)
{
  Line line({"--stations", "1"});
  if (!line.drive.Started() || LinkStations(line.session, line.run, line.ui, "1", false) != ProcedureResult::Done) {
    state.SkipWithError("no link to fvdrive");
    return;
  }
  auto project = NewProject(false);
  Measure(state, line, [&] {
    const WriteReport r = WriteTransfer(line.session, *project, line.run, line.ui, "1", false);
    return r.result == ProcedureResult::Done && r.written == std::vector<int>{1};
  });
  state.counters["parameters"] = static_cast<double>(WrittenParameterCodes().size());
}
BENCHMARK(BM_WriteParametersAt38400)->Iterations(5)->Unit(benchmark::kMillisecond);

// The 156-parameter Read through a USB adapter that holds each reply for its latency timer
// (range(0) ms: 16 is an FTDI's default, 1 what the udev rule sets, 0 a native UART), with
// block reads (range(1) 1), one request per parameter (0), or blocks the drive refuses (2: the
// fall-back's cost).
void BM_ReadParametersAt38400WithLatency(benchmark::State& state)
{
  std::vector<std::string> args{"--stations", "1", "--latency", std::to_string(state.range(0))};
  if (state.range(1) == 2) args.push_back("--no-block-reads");
  Line line(args);
  line.session.allowBlockReads = state.range(1) != 0;
  if (!line.drive.Started() || LinkStations(line.session, line.run, line.ui, "1", false) != ProcedureResult::Done) {
    state.SkipWithError("no link to fvdrive");
    return;
  }
  auto project = NewProject(false);
  Measure(state, line, [&] {
    return ReadTransfer(line.session, *project, line.run, line.ui, {1, false}).result == ProcedureResult::Done;
  });
  state.counters["latency_ms"] = static_cast<double>(state.range(0));
  state.counters["blocks"] = static_cast<double>(state.range(1));
}
BENCHMARK(BM_ReadParametersAt38400WithLatency)
    ->ArgNames({"latency", "blocks"})
    ->Args({0, 0})
    ->Args({16, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({16, 1})
    ->Args({1, 1})
    ->Args({0, 2})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Twelve stations listed, three present: the nine absent ones cost two loopback time-outs each.
void BM_LinkTwelveStationsThreeAnswerAt38400(benchmark::State& state)
{
  Line line({"--stations", "3,7,11"});
  if (!line.drive.Started()) {
    state.SkipWithError("fvdrive did not start");
    return;
  }
  Measure(state, line, [&] {
    const bool ok = LinkStations(line.session, line.run, line.ui, "1-12", false) == ProcedureResult::Done &&
                    line.session.stations == std::vector<int>{0, 0, 3, 0, 0, 0, 7, 0, 0, 0, 11, 0};
    Unlink(line.session, line.run);
    return ok;
  });
  state.counters["time_outs"] = line.timeOuts;
  state.counters["time_out_ms"] = line.TimeOutMs();
  state.counters["wire_ms"] = line.WireMs();
  state.counters["time_out_share"] = line.TimeOutMs() / state.counters["measured_ms"];
}
BENCHMARK(BM_LinkTwelveStationsThreeAnswerAt38400)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
