// Link and Unlink: opening the line, finding the stations that answer, reading the identity of a
// single station.
#include "link/LinkProcedures.h"
#include "link/StationList.h"
#include "link/LinkSupport.h"

namespace fv::link {

namespace {

// Loopback to the current station, sent a second time after a time-out or a bad reply.
LinkResult Loopback(LinkSession& session)
{
  return session.Request([](CommPg& c) { return c.LoopbackTest(); }, kLoopbackAttempts);
}

}  // namespace

ProcedureResult LinkStations(LinkSession& session, RunState& run, LinkUi& ui, std::string_view entry, bool all)
{
  if (session.Linked()) return ProcedureResult::Done;
  ui.WaitBegin();
  const auto fail = [&](LinkResult r) {
    ui.WaitEnd();
    if (r != LinkResult::Ok) TellOutcome(session, run, ui, r);
    session.Close();
    return r == LinkResult::Ok ? ProcedureResult::Cancelled : ProcedureResult::Failed;
  };
  // None of several stations answered: the time-out names them all, not the last one asked.
  const auto noneAnswered = [&](const std::vector<int>& asked) {
    ui.WaitEnd();
    LinkMessage m = LinkMessage::Dialog(ui::TimeOutDialog);
    m.detail = LinkSummary(ui, asked, std::vector<int>(asked.size(), 0));
    Tell(run, ui, m);
    session.Close();
    return ProcedureResult::Failed;
  };

  if (const OpenResult o = session.Open(); o != OpenResult::Ok) {
    ui.WaitEnd();
    OpenFailure f = session.Comm().LastOpenFailure();
    f.result = o;
    f.port = session.settings.port;
    Tell(run, ui, OpenFailureMessage(ui, f));
    return ProcedureResult::Failed;
  }
  if (const auto notes = LineNotes(session); !notes.empty()) {
    ui.WaitEnd();
    for (const LinkMessage& m : notes) Tell(run, ui, m);
    ui.WaitBegin();
  }

  StationList list = ParseStationList(entry, all);
  session.stations = list.stations;
  const size_t count = session.stations.size();
  if (count > 1) {
    ui.ProgressBegin(StationLine(ui, session.stations.front()), static_cast<int>(count));
    int first = 0;
    for (int& st : session.stations) {
      if (ui.Cancelled()) {
        ui.ProgressEnd();
        return fail(LinkResult::Ok);
      }
      session.SetStation(st);
      ui.ProgressText(StationLine(ui, st));
      ui.ProgressStep();
      const LinkResult r = Loopback(session);
      if (r == LinkResult::LineGone) {
        // Nothing more can answer: not a station that is absent, and not one that answered.
        ui.ProgressEnd();
        return fail(r);
      }
      if (r == LinkResult::TimeOut) st = 0;
      else if (first == 0) first = st;
    }
    ui.ProgressEnd();
    if (first == 0) return noneAnswered(list.stations);
    session.SetStation(first);
  } else if (count == 0) {
    bool any = false;
    for (int st = 1; st <= kMaxStation; ++st) {
      if (ui.Cancelled()) return fail(LinkResult::Ok);
      session.SetStation(st);
      const LinkResult r = Loopback(session);
      if (r == LinkResult::LineGone) return fail(r);
      if (r != LinkResult::TimeOut) any = true;
    }
    if (!any) {
      std::vector<int> every(kMaxStation);
      for (int st = 1; st <= kMaxStation; ++st) every[static_cast<size_t>(st - 1)] = st;
      return noneAnswered(every);
    }
  } else {
    session.SetStation(session.stations.front());
    LinkResult r = session.Request([](CommPg& c) { return c.ReadRunState(); });
    if (r != LinkResult::Ok) return fail(r);
    const bool running = session.LastDigit() != '0';
    r = session.Request([](CommPg& c) { return c.ReadVersion(); });
    if (r != LinkResult::Ok) return fail(r);
    const int version = session.Value();
    r = session.Request([](CommPg& c) { return c.ReadHorsepowerCode(); });
    if (r != LinkResult::Ok) return fail(r);
    run.LadderRunning = running;
    session.driveVersion = version;
    session.driveHorsepower = session.Value();
  }
  session.SetLinked(true);
  run.StationLinked = true;
  ui.WaitEnd();
  ui.StatusChanged();
  return ProcedureResult::Done;
}

void Unlink(LinkSession& session, RunState& run)
{
  session.Close();
  session.SetLinked(false);
  run.StationLinked = false;
  // The monitor's windows and poll belong to the face; the mode ends here with the line.
  run.MonitorMode = false;
  if (!run.SimulationActive) {
    run.LadderRunning = false;
    run.LadderLive = false;
  }
  run.OnlineEdit = false;
}

}  // namespace fv::link
