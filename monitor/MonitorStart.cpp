// Starting and ending the monitor modes.
#include "monitor/Monitor.h"

#include <algorithm>

#include "link/LinkSupport.h"
#include "monitor/MonitorSteps.h"

namespace fv::monitor {

using link::CommPg;
using link::LinkMessage;
using link::LinkResult;
using link::LinkSession;
using link::LinkUi;
using namespace detail;

namespace {

// Starts and ends the three monitor modes. The ladder and single-station starts read what they
// need from the drive and change the run and monitor state only after those reads succeed. The
// ladder start then reads the PLC flags; if that read fails, the monitor stays started but is not
// complete. The all-station start runs a loopback test on each listed station and starts even if
// none answers, unless the line goes away. Stopping and ending go through EndNow, while closing
// the window clears only the mode flags and the kind.
constexpr int kRunSourceLadder = '3';

}  // namespace

LadderStart StartLadderMonitor(LinkSession& session, ProjectData& project, RunState& run, LiveState& live,
                               MonitorState& state, LinkUi& ui)
{
  LadderStart out;
  // Timeouts during these reads are reported without the beep.
  const link::OutcomeStyle quiet{.timeOutBeep = false};
  auto ask = [&](const LinkSession::Builder& b) {
    const LinkResult r = session.Request(b);
    if (r != LinkResult::Ok) link::TellOutcome(session, run, ui, r, quiet);
    return r == LinkResult::Ok;
  };
  if (!ask([](CommPg& c) { return c.ReadRunSource(); })) return out;
  // The run source reply must end in the digit '3'; otherwise a dialog at the station refuses the
  // ladder monitor.
  if (session.LastDigit() != kRunSourceLadder) {
    link::Tell(run, ui, LinkMessage::Dialog(ids::LadderDisabledDialog).At(session.Station()));
    return out;
  }
  run.UiBusy = true;
  const bool readFirst = ui.AskYesNo(ids::ReadProgramQuestion, ids::MessageCaption);
  run.UiBusy = false;
  // The optional program read runs before any monitor state changes. If it does not finish, the
  // function returns with its result in out.read.
  if (readFirst) {
    out.read = link::ReadTransfer(session, project, run, ui, {session.Station(), true});
    if (out.read.result != link::ProcedureResult::Done) return out;
    out.programRead = true;
  }
  if (!ask([](CommPg& c) { return c.ReadVersion(); })) return out;
  session.driveVersion = session.Value();
  ui.StatusChanged();
  if (!ask([](CommPg& c) { return c.ReadRunState(); })) return out;
  // Any run state digit other than '0' counts as running.
  const bool running = session.LastDigit() != '0';

  run.MonitorMode = true;
  run.SimulationActive = false;
  run.LadderLive = running;
  run.LadderRunning = running;
  // The old I/O image, drive values, input marks and station tables are cleared, so nothing from
  // an earlier monitor is shown.
  live.simulator.image.Clear();
  live.driveValues.Clear();
  live.inputLink.ClearMarks();
  state.kind = MonitorKind::Ladder;
  state.station = session.Station();
  state.ResetTables();
  ui.StatusChanged();
  out.started = true;

  Monitoring m{session, run, live, state, ui};
  LinkResult r;
  if (!ReadPlcFlags(m, r)) {
    link::TellOutcome(session, run, ui, r, quiet);
    return out;
  }
  // This is set only after the PLC flags read succeeds.
  out.complete = true;
  return out;
}

bool StopLadderMonitor(LinkSession& session, RunState& run, LiveState& live, MonitorState& state, LinkUi& ui)
{
  // Stopping requires a successful version read; if the read fails, monitoring goes on and false
  // is returned.
  const LinkResult r = session.Request([](CommPg& c) { return c.ReadVersion(); });
  if (r != LinkResult::Ok) {
    link::TellOutcome(session, run, ui, r, {.timeOutBeep = false});
    return false;
  }
  session.driveVersion = session.Value();
  run.SimulationActive = false;
  run.LadderRunning = false;
  EndNow(run, live, state);
  ui.StatusChanged();
  return true;
}

bool StartSingleStationMonitor(LinkSession& session, RunState& run, MonitorState& state, LinkUi& ui, int station)
{
  session.SetStation(station);
  ui.StatusChanged();
  auto ask = [&](const LinkSession::Builder& b, link::OutcomeStyle style) {
    const LinkResult r = session.Request(b);
    if (r != LinkResult::Ok) link::TellOutcome(session, run, ui, r, style);
    return r == LinkResult::Ok;
  };
  if (!ask([](CommPg& c) { return c.ReadVersion(); }, {.timeOutBeep = false})) return false;
  session.driveVersion = session.Value();
  if (!ask([](CommPg& c) { return c.ReadHorsepowerCode(); }, {})) return false;
  session.driveHorsepower = session.Value();
  if (!ask([](CommPg& c) { return c.ReadRunState(); }, {})) return false;
  // LadderRunning follows the run state digit, but LadderLive below is set true either way.
  run.LadderRunning = session.LastDigit() != '0';

  run.MonitorMode = true;
  run.SimulationActive = false;
  run.LadderLive = true;
  // The tables are reset before the horsepower is stored, so the stored value survives the reset.
  state.ResetTables();
  state.Table(station).horsepower = session.driveHorsepower;
  state.kind = MonitorKind::Single;
  state.station = station;
  ui.StatusChanged();
  return true;
}

bool StartAllStationMonitor(LinkSession& session, RunState& run, MonitorState& state, LinkUi& ui,
                            const std::vector<int>& stations)
{
  // A station left over from an earlier all-station monitor is not polled unless listed again.
  state.present.fill(false);
  const int count = static_cast<int>(stations.size());
  ui.ProgressBegin(count ? link::StationLine(ui, stations.front()) : std::string(), count);
  int first = 0;
  for (int st : stations) {
    // Addresses outside 1..kMaxStations are skipped without a progress step.
    if (st < 1 || st > kMaxStations) continue;
    if (ui.Cancelled()) break;  // the stations not tested stay out of the poll
    ui.ProgressText(link::StationLine(ui, st));
    session.SetStation(st);
    const LinkResult r = session.Request([](CommPg& c) { return c.LoopbackTest(); }, link::kLoopbackAttempts);
    if (r == LinkResult::LineGone) {
      // The port went away: no monitor starts, and the program is no longer linked.
      ui.ProgressEnd();
      state.present.fill(false);
      session.Report(r, ui);
      link::Unlink(session, run);
      ui.StatusChanged();
      return false;
    }
    // Any result other than TimeOut, including an exception reply, marks the station present.
    const bool answered = r != LinkResult::TimeOut;
    state.present[static_cast<size_t>(st)] = answered;
    if (answered && first == 0) first = st;
    ui.ProgressStep();
  }
  ui.ProgressEnd();
  // If no station answered, the first listed address clamped to 1..kMaxStations is used, or 1 for
  // an empty list. For example, [0, 40] with no answers gives 1.
  if (first == 0) first = stations.empty() ? 1 : std::clamp(stations.front(), 1, kMaxStations);
  session.SetStation(first);
  run.MonitorMode = true;
  run.SimulationActive = false;
  run.LadderLive = true;
  state.ResetTables();
  state.kind = MonitorKind::All;
  // Stations 1..5 are page 0, so first = 12 gives page 2.
  state.page = (first - 1) / kStationsPerPage;
  ui.StatusChanged();
  return true;
}

void EndMonitoring(RunState& run, LiveState& live, MonitorState& state)
{
  // Does nothing outside monitor mode.
  if (!run.MonitorMode) return;
  EndNow(run, live, state);
}

void MonitorWindowClosed(RunState& run, MonitorState& state)
{
  // Unlike EndNow, this leaves UiBusy, MonitorErrorPending and the I/O image unchanged.
  run.MonitorMode = false;
  run.LadderLive = false;
  state.kind = MonitorKind::None;
}

}  // namespace fv::monitor
