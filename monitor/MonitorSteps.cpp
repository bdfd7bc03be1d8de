// The failure reaction the monitor steps share, and the PLC flags read of the ladder monitor.
#include "monitor/Monitor.h"

#include "link/Frame.h"
#include "link/LinkSupport.h"
#include "link/RegisterMap.h"
#include "monitor/MonitorSteps.h"

namespace fv::monitor {

namespace reg = link::reg;
using link::CommPg;
using link::LinkMessage;
using link::LinkResult;
using link::LinkSession;
using link::LinkUi;
using namespace detail;

namespace {

// Holds the failure reaction that the monitor steps share, the end of monitoring, and the ladder
// monitor's PLC flags read. Fail chooses by result and row. A timeout in monitor mode asks whether
// to continue, and on no, Abort either drops one station from the all-station poll or ends
// monitoring and unlinks. A lost line always ends and unlinks. ReadPlcFlags fills the state's
// flags and the live input link's mirrors from the input-function and relay-mode registers.
constexpr uint16_t kInputFunctionPlc = 24;  // 5-00..5-06: the terminal is read by the ladder
constexpr uint16_t kRelayModePlc = 14;      // 8-02, 8-03: the relay is driven by the ladder

StepReport Abort(Monitoring& m, Row row, int station)
{
  // Only non-ladder rows in all-station mode drop just the one station; every other case ends
  // monitoring.
  if (row != Row::Ladder && m.state.kind == MonitorKind::All) {
    m.state.present[static_cast<size_t>(station)] = false;
    return {StepResult::StationDropped, station};
  }
  EndNow(m.run, m.live, m.state);
  link::Unlink(m.session, m.run);
  m.ui.StatusChanged();
  return {StepResult::Unlinked, station};
}

void StoreFlags(const LinkSession& s, int count, uint16_t wanted, bool* flags, uint8_t* mirror)
{
  // k starts at 1, so flags[0] and mirror[0] are never written; plcInput and plcRelay each have
  // one slot more than their count.
  for (int k = 1; k <= count; ++k) {
    // Only the low byte is compared, so 0x0118 counts as 24.
    const bool on = (s.Value(k - 1) & 0xFF) == wanted;
    flags[k] = on;
    mirror[k] = on ? 1 : 0;
  }
}

}  // namespace

namespace detail {

void EndNow(RunState& run, LiveState& live, MonitorState& state)
{
  run.MonitorMode = false;
  run.UiBusy = false;
  run.MonitorErrorPending = false;
  run.LadderLive = false;
  live.simulator.image.Clear();
  state.kind = MonitorKind::None;
}

StepReport Fail(Monitoring& m, LinkResult r, Row row, int station)
{
  Busy busy(m.run);
  const bool dialogs = row != Row::Ladder;  // exceptions as dialogs 57..61
  switch (r) {
    case LinkResult::TimeOut: {
      // Outside monitor mode, a timeout only shows a dialog and never aborts.
      if (!m.run.MonitorMode) {
        m.ui.Show(LinkMessage::Dialog(link::ui::TimeOutDialog).At(station));
        return {StepResult::Failed, station};
      }
      // This flag makes the steps skip while the question is open.
      m.run.MonitorErrorPending = true;
      const bool goOn = row == Row::Station ? m.ui.AskMonitorContinue(station)
                                            : m.ui.AskContinue(ids::MonitorErrorDialog, true, station);
      m.run.MonitorErrorPending = false;
      if (goOn) return {StepResult::Failed, station};
      return Abort(m, row, station);
    }
    case LinkResult::Exception: {
      const uint8_t code = m.session.ExceptionCode();
      const auto dialog = link::ExceptionDialogId(code);
      // Non-ladder rows show the mapped dialog when one exists; otherwise the raw exception code
      // is shown.
      m.ui.Show((dialogs && dialog ? LinkMessage::Dialog(*dialog) : LinkMessage::Exception(code)).At(station));
      return {StepResult::Failed, station};
    }
    case LinkResult::LineGone:
      // No station can answer any more: monitoring ends and the program is unlinked.
      m.session.Report(r, m.ui);
      EndNow(m.run, m.live, m.state);
      link::Unlink(m.session, m.run);
      m.ui.StatusChanged();
      return {StepResult::Unlinked, station};
    default:
      m.session.Report(r, m.ui);
      return {StepResult::Failed, station};
  }
}

StationTable& ReplyRow(Monitoring& m, int asked)
{
  const auto st = link::ReplyStation(m.session.Comm().Reply());
  // A reply with no address, or with one outside 1..kMaxStations, falls back to the station asked.
  const int row = st && *st >= 1 && *st <= kMaxStations ? *st : asked;
  return m.state.Table(row);
}

bool ReadPlcFlags(Monitoring& m, LinkResult& r)
{
  r = m.session.Request([](CommPg& c) { return c.ReadRegisters(reg::InputFunctions, 7); });
  if (r != LinkResult::Ok) return false;
  StoreFlags(m.session, 7, kInputFunctionPlc, m.state.plcInput.data(), m.live.inputLink.plcInput.data());
  r = m.session.Request([](CommPg& c) { return c.ReadRegisters(reg::RelayModes, 2); });
  if (r != LinkResult::Ok) return false;
  StoreFlags(m.session, 2, kRelayModePlc, m.state.plcRelay.data(), m.live.inputLink.plcRelay.data());
  return true;
}

}  // namespace detail

}  // namespace fv::monitor
