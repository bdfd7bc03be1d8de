// Starting and ending the monitor modes, the poll steps and the client requests.
#include "monitor/Monitor.h"

#include <algorithm>

#include "ladder/FunctionBlockKind.h"
#include "link/Frame.h"
#include "link/LinkSupport.h"
#include "link/RegisterMap.h"
#include "link/TransferEncoding.h"
#include "parameters/ParameterPageRules.h"

namespace fv::monitor {

namespace reg = link::reg;
using link::CommPg;
using link::LinkMessage;
using link::LinkResult;
using link::LinkSession;
using link::LinkUi;

namespace {

// Compared with LastDigit, so this is the character code '3', not the number 3.
constexpr int kRunSourceLadder = '3';
constexpr uint16_t kInputFunctionPlc = 24;  // 5-00..5-06: the terminal is read by the ladder
constexpr uint16_t kRelayModePlc = 14;      // 8-02, 8-03: the relay is driven by the ladder
constexpr int kFactoryResetCode = 1506;
constexpr int kReset50Hz = 1110;
constexpr int kReset60Hz = 1111;
constexpr int kResetProgram = 1112;
constexpr int kUpperLimitCode = 300;
constexpr int kForceInputsKind = 0;   // WriteForce kinds: any other -> 765
constexpr int kForceMarkersKind = 2;  // -> 768

// Sets communication busy for a scope and puts back what was there.
class Busy {
public:
  // The previous UiBusy is saved and put back, so nested Busy scopes restore the outer value.
  // Copying is deleted so the restore happens exactly once.
  explicit Busy(RunState& run) : run_(run), was_(run.UiBusy) { run_.UiBusy = true; }
  ~Busy() { run_.UiBusy = was_; }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

private:
  RunState& run_;
  bool was_;
};

// Which failure row of the monitor a request belongs to.
enum class Row {
  Ladder,      // ladder poll, online block and parameter writes: dialog 11, Abort unlinks
  Station,     // single/all poll, drive command read, frequency and parameter writes: dialog 62
  CommandWrite,  // the drive command's write-back: dialog 11, Abort as for dialog 62
};

// Bundles the references the helpers below need for one call. Nothing is owned or kept beyond that
// call.
struct Monitoring {
  LinkSession& session;
  RunState& run;
  LiveState& live;
  MonitorState& state;
  LinkUi& ui;
};

// Clears UiBusy unconditionally; a Busy still in scope puts back its own saved value when it ends.
// The simulator image is cleared so no stale ladder state remains shown.
void EndNow(RunState& run, LiveState& live, MonitorState& state)
{
  run.MonitorMode = false;
  run.UiBusy = false;
  run.MonitorErrorPending = false;
  run.LadderLive = false;
  live.simulator.image.Clear();
  state.kind = MonitorKind::None;
}

StepReport Abort(Monitoring& m, Row row, int station)
{
  // In the all-station monitor, a station-row failure drops only that station from the poll. For
  // example, if station 5 times out and the user declines, present[5] becomes false and the
  // monitor goes on. Ladder-row failures and the other monitor kinds end monitoring and unlink.
  if (row != Row::Ladder && m.state.kind == MonitorKind::All) {
    m.state.present[static_cast<size_t>(station)] = false;
    return {StepResult::StationDropped, station};
  }
  EndNow(m.run, m.live, m.state);
  link::Unlink(m.session, m.run);
  m.ui.StatusChanged();
  return {StepResult::Unlinked, station};
}

// The reaction to a failed request of the monitor, after its last attempt.
StepReport Fail(Monitoring& m, LinkResult r, Row row, int station)
{
  // UiBusy is held while a dialog is open, so MonitorTick skips instead of polling behind it.
  Busy busy(m.run);
  const bool dialogs = row != Row::Ladder;  // exceptions as dialogs 57..61
  switch (r) {
    case LinkResult::TimeOut: {
      // With monitor mode already off, a time-out only shows the time-out dialog. There is no
      // continue question and no abort.
      if (!m.run.MonitorMode) {
        m.ui.Show(LinkMessage::Dialog(link::ui::TimeOutDialog));
        return {StepResult::Failed, station};
      }
      // While the question is open, DriveCommand, FrequencyWrite and MonitorParameterWrite return
      // Skipped.
      m.run.MonitorErrorPending = true;
      const bool goOn = row == Row::Station ? m.ui.AskMonitorContinue(station)
                                            : m.ui.AskContinue(ids::MonitorErrorDialog, true);
      m.run.MonitorErrorPending = false;
      if (goOn) return {StepResult::Failed, station};
      return Abort(m, row, station);
    }
    case LinkResult::Exception: {
      const uint8_t code = m.session.ExceptionCode();
      const auto dialog = link::ExceptionDialogId(code);
      // Exceptions never abort. Only non-ladder rows with a known dialog for the code get that
      // dialog; everything else gets the generic exception message carrying the code.
      m.ui.Show(dialogs && dialog ? LinkMessage::Dialog(*dialog) : LinkMessage::Exception(code));
      return {StepResult::Failed, station};
    }
    default:
      m.session.Report(r, m.ui);
      return {StepResult::Failed, station};
  }
}

// The table row of the station that answered (characters 1..2 of the reply).
StationTable& ReplyRow(Monitoring& m, int asked)
{
  // Values go to the row of the drive that actually answered. If the reply's station is unreadable
  // or outside 1..kMaxStations, the station that was asked is used.
  const auto st = link::ReplyStation(m.session.Comm().Reply());
  const int row = st && *st >= 1 && *st <= kMaxStations ? *st : asked;
  return m.state.Table(row);
}

bool Bit(uint16_t word, int bit) { return (word >> bit) & 1; }

// A compile-time check that every block kind's register lies in the block ReadIoImage returns, so
// the offset used in StoreIoImage stays inside the values read.
constexpr bool ImageRegistersRead() {
  for (const FunctionBlockKindInfo& kind : kFunctionBlockKinds)
    if (kind.imageRegister < reg::IoImage || kind.imageRegister >= reg::IoImage + reg::IoImageCount) return false;
  return true;
}
static_assert(ImageRegistersRead(), "the I/O image read holds every block kind's states");

// The I/O image registers 764..771 as read: inputs, markers and outputs here, each block kind
// from the register and bit its row names.
void StoreIoImage(const LinkSession& s, ElementImage& image)
{
  // Offsets 1, 4 and 7 are counted from IoImage. Input n sits at bit 8+n-1, so I3 is bit 10.
  const uint16_t inputs = s.Value(1), markers = s.Value(4), outputs = s.Value(7);
  for (int n = 1; n <= 7; ++n) image.Bit(ElementKind::I, n) = Bit(inputs, 8 + n - 1);
  // Markers 1..8 fill the high byte (M8 is bit 15) and markers 9..15 the low byte from bit 0 (M9
  // is bit 0, M15 is bit 6).
  for (int n = 1; n <= 15; ++n) image.Bit(ElementKind::M, n) = Bit(markers, n <= 8 ? 8 + n - 1 : n - 9);
  for (int n = 1; n <= 2; ++n) image.Bit(ElementKind::Q, n) = Bit(outputs, 8 + n - 1);
  for (const FunctionBlockKindInfo& kind : kFunctionBlockKinds) {
    const uint16_t word = s.Value(kind.imageRegister - reg::IoImage);
    // Block n of a kind is bit imageShift+n-1 of that kind's word.
    for (int n = 1; n <= kind.entries; ++n) image.Set(kind.kind, n, Bit(word, kind.imageShift + n - 1));
  }
}

// The inverse of the input mapping in StoreIoImage, so a forced word uses the same bit layout the
// image read returns.
uint16_t InputForceWord(const ElementImage& image)
{
  uint16_t w = 0;
  for (int n = 1; n <= 7; ++n)
    if (image.Bit(ElementKind::I, n)) w = static_cast<uint16_t>(w | 1u << (8 + n - 1));
  return w;
}

// The inverse of the marker mapping in StoreIoImage: M1..M8 go to bits 8..15 and M9..M15 to bits
// 0..6.
uint16_t MarkerForceWord(const ElementImage& image)
{
  uint16_t w = 0;
  for (int n = 1; n <= 15; ++n)
    if (image.Bit(ElementKind::M, n)) w = static_cast<uint16_t>(w | 1u << (n <= 8 ? 8 + n - 1 : n - 9));
  return w;
}

// The drive values of a ladder monitor, with the analog quantities w9..w11 (V3..V5) in the four
// forms the analog compare blocks compare.
void StoreDriveValues(const LinkSession& s, LiveState& live, const StationTable& limits)
{
  for (int k = 0; k < reg::DriveValuesCount; ++k) live.driveValues.w[static_cast<size_t>(k)] = s.Value(k);
  Quantities& q = live.simulator.quantities;
  for (int k = 0; k < 3; ++k) {
    const int v = s.Value(9 + k);
    const int quantity = 3 + k;
    q.QuantityValue[static_cast<size_t>(quantity)] = v;
    q.Unit(quantity, AnalogUnit::Volt) = v;
    q.Unit(quantity, AnalogUnit::Amp) = v * 2;
    // The frequency form is v per mille of the upper limit, but never below the lower limit; the
    // 1LL keeps the product in 64 bits. With upper 6000 and lower 300: v=500 gives 3000, and v=20
    // gives 120, raised to 300.
    q.Unit(quantity, AnalogUnit::Freq) = std::max(static_cast<int>(1LL * v * limits.upperLimit / 1000), limits.lowerLimit);
    q.Unit(quantity, AnalogUnit::Scale) = v * 10;
  }
}

// Marks are indexed from 1; index 0 is never looked at.
bool AnyMark(const std::array<uint8_t, 16>& marks, int last)
{
  for (int n = 1; n <= last; ++n)
    if (marks[static_cast<size_t>(n)]) return true;
  return false;
}

void StoreFlags(const LinkSession& s, int count, uint16_t wanted, bool* flags, uint8_t* mirror)
{
  for (int k = 1; k <= count; ++k) {
    // A flag is set when the low byte of register k-1 equals the wanted function code. The arrays
    // are 1-based, so index 0 is untouched.
    const bool on = (s.Value(k - 1) & 0xFF) == wanted;
    flags[k] = on;
    mirror[k] = on ? 1 : 0;
  }
}

// On failure, r holds the failing result for the caller to report. If the first read fails, the
// relay flags keep their earlier values.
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

void SetLadderRunning(Monitoring& m, bool running)
{
  m.run.LadderRunning = running;
  m.run.LadderLive = running;
  m.ui.StatusChanged();
}

}  // namespace

// Applies the pending requests to the command word as read, keeping bits that were not requested.
// The order matters: stop is applied after run, so both together clear bit 0, and forward after
// reverse, so forward wins. Fault reset only ever sets bit 3.
uint16_t CommandWordOf(uint16_t word, const PendingRequests& p, uint16_t terminals)
{
  auto put = [&word](int bit, bool on) {
    word = static_cast<uint16_t>(on ? word | 1u << bit : word & ~(1u << bit));
  };
  if (p.run) put(0, true);
  if (p.stop) put(0, false);
  if (p.reverse) put(1, true);
  if (p.forward) put(1, false);
  if (p.faultReset) put(3, true);
  for (int t = 0; t < kTerminalCount; ++t) {
    if (!p.toggle[static_cast<size_t>(t)]) continue;
    // Terminals 0..6 are shown at bits 0..6 and commanded at bits 5..11. Later terminals are shown
    // from bit 10 and commanded from bit 12. For example, t=2 checks shown bit 2 and sets command
    // bit 7 to its opposite; t=8 uses bits 11 and 13.
    const int shownBit = t < 7 ? t : 10 + (t - 7);
    const int commandBit = t < 7 ? 5 + t : 12 + (t - 7);
    put(commandBit, !Bit(terminals, shownBit));
  }
  return word;
}

// ---- starting and ending

LadderStart StartLadderMonitor(LinkSession& session, ProjectData& project, RunState& run, LiveState& live,
                               MonitorState& state, LinkUi& ui)
{
  LadderStart out;
  // Failures are told without the time-out beep.
  const link::OutcomeStyle quiet{.timeOutBeep = false};
  auto ask = [&](const LinkSession::Builder& b) {
    const LinkResult r = session.Request(b);
    if (r != LinkResult::Ok) link::TellOutcome(session, run, ui, r, quiet);
    return r == LinkResult::Ok;
  };
  if (!ask([](CommPg& c) { return c.ReadRunSource(); })) return out;
  // The ladder monitor starts only when the drive's run source is the ladder.
  if (session.LastDigit() != kRunSourceLadder) {
    link::Tell(run, ui, LinkMessage::Dialog(ids::LadderDisabledDialog));
    return out;
  }
  // UiBusy is set directly around the question so no tick polls while it is open.
  run.UiBusy = true;
  const bool readFirst = ui.AskYesNo(ids::ReadProgramQuestion, ids::MessageCaption);
  run.UiBusy = false;
  if (readFirst) {
    out.read = link::ReadTransfer(session, project, run, ui, {session.Station(), true});
    // If the read fails, out.read carries the outcome and nothing has been started.
    if (out.read.result != link::ProcedureResult::Done) return out;
    out.programRead = true;
  }
  if (!ask([](CommPg& c) { return c.ReadVersion(); })) return out;
  session.driveVersion = session.Value();
  ui.StatusChanged();
  if (!ask([](CommPg& c) { return c.ReadRunState(); })) return out;
  // Any digit other than '0' counts as running.
  const bool running = session.LastDigit() != '0';

  // Monitoring is switched on before the PLC flags are read. If that read fails, out.started is
  // true but out.complete is false, and the monitor stays on.
  run.MonitorMode = true;
  run.SimulationActive = false;
  run.LadderLive = running;
  run.LadderRunning = running;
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
  out.complete = true;
  return out;
}

bool StopLadderMonitor(LinkSession& session, RunState& run, LiveState& live, MonitorState& state, LinkUi& ui)
{
  // If this last version read fails, the ladder monitor stays on and false is returned.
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
  // The station is set before the requests, so all three go to that drive.
  session.SetStation(station);
  ui.StatusChanged();
  auto ask = [&](const LinkSession::Builder& b, link::OutcomeStyle style) {
    const LinkResult r = session.Request(b);
    if (r != LinkResult::Ok) link::TellOutcome(session, run, ui, r, style);
    return r == LinkResult::Ok;
  };
  // Only the version read suppresses the time-out beep; the other two use the default style.
  if (!ask([](CommPg& c) { return c.ReadVersion(); }, {.timeOutBeep = false})) return false;
  session.driveVersion = session.Value();
  if (!ask([](CommPg& c) { return c.ReadHorsepowerCode(); }, {})) return false;
  session.driveHorsepower = session.Value();
  if (!ask([](CommPg& c) { return c.ReadRunState(); }, {})) return false;
  run.LadderRunning = session.LastDigit() != '0';

  run.MonitorMode = true;
  run.SimulationActive = false;
  run.LadderLive = true;
  state.ResetTables();
  state.Table(station).horsepower = session.driveHorsepower;
  state.kind = MonitorKind::Single;
  state.station = station;
  ui.StatusChanged();
  return true;
}

void StartAllStationMonitor(LinkSession& session, RunState& run, MonitorState& state, LinkUi& ui,
                            const std::vector<int>& stations)
{
  // A station left over from an earlier all-station monitor is not polled unless listed again.
  state.present.fill(false);
  const int count = static_cast<int>(stations.size());
  // The progress line starts on the first listed station, and an empty list shows empty text.
  ui.ProgressBegin(count ? link::StationLine(ui, stations.front()) : std::string(), count);
  int first = 0;
  for (int st : stations) {
    if (st < 1 || st > kMaxStations) continue;
    // Cancel is checked before each test, so the station under test finishes first.
    if (ui.Cancelled()) break;  // the stations not tested stay out of the poll
    ui.ProgressText(link::StationLine(ui, st));
    session.SetStation(st);
    const LinkResult r = session.Request([](CommPg& c) { return c.LoopbackTest(); }, link::kLoopbackAttempts);
    // Any answer other than a time-out, an exception included, counts as present.
    const bool answered = r != LinkResult::TimeOut;
    state.present[static_cast<size_t>(st)] = answered;
    if (answered && first == 0) first = st;
    ui.ProgressStep();
  }
  ui.ProgressEnd();
  // If no station answered, the first listed station is used, clamped to 1..kMaxStations, or 1
  // when the list is empty.
  if (first == 0) first = stations.empty() ? 1 : std::clamp(stations.front(), 1, kMaxStations);
  session.SetStation(first);
  run.MonitorMode = true;
  run.SimulationActive = false;
  run.LadderLive = true;
  state.ResetTables();
  state.kind = MonitorKind::All;
  // The shown page is the one holding that station; station kStationsPerPage+1 gives page 1.
  state.page = (first - 1) / kStationsPerPage;
  ui.StatusChanged();
}

void EndMonitoring(RunState& run, LiveState& live, MonitorState& state)
{
  // Calling this with monitoring already off changes nothing.
  if (!run.MonitorMode) return;
  EndNow(run, live, state);
}

// Lighter than EndNow: UiBusy, the pending error flag and the simulator image are left as they
// are.
void MonitorWindowClosed(RunState& run, MonitorState& state)
{
  run.MonitorMode = false;
  run.LadderLive = false;
  state.kind = MonitorKind::None;
}

// ---- the tick

StepReport MonitorTick(LinkSession& session, RunState& run, LiveState& live, MonitorState& state, LinkUi& ui,
                       const PollHooks& hooks)
{
  // Skipping while UiBusy is set keeps a poll from nesting inside a dialog or another request.
  // Busy then holds the flag for the whole step.
  if (!run.MonitorMode || run.UiBusy) return {StepResult::Skipped, 0};
  Busy busy(run);
  return MonitorPollStep(session, run, live, state, ui, hooks);
}

StepReport MonitorPollStep(LinkSession& session, RunState& run, LiveState& live, MonitorState& state, LinkUi& ui,
                           const PollHooks& hooks)
{
  // No UiBusy check here; callers that enter directly hold the flag themselves.
  if (!run.MonitorMode) return {StepResult::Skipped, 0};
  switch (state.kind) {
    case MonitorKind::Ladder:
      // The ladder monitor stays on its drive whatever another command addressed meanwhile.
      session.SetStation(state.station);
      return LadderPollStep(session, run, live, state, ui);
    case MonitorKind::Single: return SingleStationPollStep(session, run, live, state, ui, hooks);
    case MonitorKind::All: return AllStationPollStep(session, run, live, state, ui, hooks);
    case MonitorKind::None: break;
  }
  return {StepResult::Skipped, 0};
}

StepReport LadderPollStep(LinkSession& session, RunState& run, LiveState& live, MonitorState& state, LinkUi& ui)
{
  Monitoring m{session, run, live, state, ui};
  const int st = session.Station();
  // The ladder step runs its requests in a fixed order and stops at the first failure through Fail
  // with the ladder row.
  LinkResult r = session.Request([](CommPg& c) { return c.ReadRunState(); });
  if (r != LinkResult::Ok) return Fail(m, r, Row::Ladder, st);
  SetLadderRunning(m, session.LastDigit() != '0');

  if (!ReadPlcFlags(m, r)) return Fail(m, r, Row::Ladder, st);

  r = session.Request([](CommPg& c) { return c.ReadDriveStatus(); });
  if (r != LinkResult::Ok) return Fail(m, r, Row::Ladder, st);
  live.simulator.status.run = session.Value(0) & kRunningBit ? 1 : 0;
  live.simulator.status.reverse = session.Value(0) & kReverseBit ? 1 : 0;
  live.driveValues.faultCode = session.Value(1) & 0xFF;
  live.driveValues.terminals = session.Value(2);

  InputToolLink& tool = live.inputLink;
  // Forces are sent only while the input tool is open. Marks are cleared only after the write
  // succeeds, so a failed write is sent again on the next tick. With the tool closed, marks are
  // dropped and nothing is sent.
  if (run.InputToolOpen) {
    if (AnyMark(tool.changedI, 7)) {
      const uint16_t w = InputForceWord(live.simulator.image);
      r = session.Request([w](CommPg& c) { return c.WriteForce(kForceInputsKind, w); });
      if (r != LinkResult::Ok) return Fail(m, r, Row::Ladder, st);
      tool.changedI.fill(0);
    }
    if (AnyMark(tool.changedM, 15)) {
      const uint16_t w = MarkerForceWord(live.simulator.image);
      r = session.Request([w](CommPg& c) { return c.WriteForce(kForceMarkersKind, w); });
      if (r != LinkResult::Ok) return Fail(m, r, Row::Ladder, st);
      tool.changedM.fill(0);
    }
  } else {
    tool.ClearMarks();
  }

  // The image is read after the forces, so it already shows their effect.
  r = session.Request([](CommPg& c) { return c.ReadIoImage(); });
  if (r != LinkResult::Ok) return Fail(m, r, Row::Ladder, st);
  StoreIoImage(session, live.simulator.image);

  r = session.Request([](CommPg& c) { return c.ReadFrequencyLimits(); });
  if (r != LinkResult::Ok) return Fail(m, r, Row::Ladder, st);
  // The limits also feed StoreDriveValues below for the frequency form.
  StationTable& row = ReplyRow(m, st);
  row.upperLimit = session.Value(0);
  row.lowerLimit = session.Value(1);

  r = session.Request([](CommPg& c) { return c.ReadFunctionValue(FunctionValueKind::DriveValues, 0); });
  if (r != LinkResult::Ok) return Fail(m, r, Row::Ladder, st);
  StoreDriveValues(session, live, row);

  // An extra read for the block whose information is shown. It happens only when the kind is known
  // and the number is valid for it.
  const auto kind = KindOfDocumentBlockCode(run.InfoBlockKind);
  const FunctionBlockKindInfo* info = kind ? BlockInfoOf(*kind) : nullptr;
  const int n = run.InfoBlockNumber;
  if (info && info->HasNumber(n)) {
    const FunctionValueKind v = FunctionValueKindOf(*kind);
    r = session.Request([v, n](CommPg& c) { return c.ReadFunctionValue(v, n); });
    if (r != LinkResult::Ok) return Fail(m, r, Row::Ladder, st);
    const auto slot = static_cast<size_t>(n);
    switch (v) {
      case FunctionValueKind::Timer:
        live.simulator.timers[slot].elapsed1 = session.Value(0);
        live.simulator.timers[slot].elapsed2 = session.Value(1);
        break;
      case FunctionValueKind::Counter: live.simulator.counters[slot].count = session.Value(0); break;
      case FunctionValueKind::Encoder: live.simulator.encoders[slot].currentValue = session.Value(0); break;
      // Any other value kind is stored through the drive-value layout.
      default: StoreDriveValues(session, live, row); break;
    }
  }
  return {StepResult::Done, st};
}

namespace {

// The four reads of one station. `endStep` tells the caller whether the step ends: after a
// failure of the first read always, after a later one only when `laterEnd` (single station).
StepReport PollStation(Monitoring& m, int st, const PollHooks& hooks, bool laterEnd, bool& endStep)
{
  // The hook receives the index of the row in the stations array.
  auto refresh = [&](int row) {
    if (hooks.refresh) hooks.refresh(row);
  };
  // The first read failing always ends the step. After it succeeds, laterEnd decides, and after
  // all four reads the step never ends here.
  endStep = true;
  m.session.SetStation(st);
  LinkResult r = m.session.Request([](CommPg& c) { return c.ReadFrequencyLimits(); });
  if (r != LinkResult::Ok) return Fail(m, r, Row::Station, st);
  {
    StationTable& row = ReplyRow(m, st);
    row.upperLimit = m.session.Value(0);
    row.lowerLimit = m.session.Value(1);
  }
  endStep = laterEnd;

  if (hooks.linking) hooks.linking(st);
  r = m.session.Request([](CommPg& c) { return c.ReadDriveValues(); });
  if (r != LinkResult::Ok) return Fail(m, r, Row::Station, st);
  {
    StationTable& row = ReplyRow(m, st);
    for (int k = 0; k < reg::DriveValuesCount; ++k) row.w[static_cast<size_t>(k)] = m.session.Value(k);
    // The index is the replying station's row, found by pointer difference.
    refresh(static_cast<int>(&row - m.state.stations.data()));
  }

  if (hooks.linking) hooks.linking(st);
  r = m.session.Request([](CommPg& c) { return c.ReadDriveStatus(); });
  if (r != LinkResult::Ok) return Fail(m, r, Row::Station, st);
  {
    StationTable& row = ReplyRow(m, st);
    row.status = m.session.Value(0);
    row.faultCode = m.session.Value(1) & 0xFF;
    row.terminals = m.session.Value(2);
    row.awaitingAnswer = false;  // values and state are the drive's again
    refresh(static_cast<int>(&row - m.state.stations.data()));
  }

  if (hooks.linking) hooks.linking(st);
  // The code comes from the asked station's row, even when the earlier replies landed in another
  // row.
  const int code = m.state.Table(st).selectedCode;
  r = m.session.Request([code](CommPg& c) { return c.ReadParameter(code); });
  if (r != LinkResult::Ok) return Fail(m, r, Row::Station, st);
  {
    StationTable& row = ReplyRow(m, st);
    row.selectedValue = m.session.Value(0);
    refresh(static_cast<int>(&row - m.state.stations.data()));
  }
  endStep = false;
  return {StepResult::Done, st};
}

}  // namespace

StepReport SingleStationPollStep(LinkSession& session, RunState& run, LiveState& live, MonitorState& state,
                                 LinkUi& ui, const PollHooks& hooks)
{
  Monitoring m{session, run, live, state, ui};
  bool endStep = false;
  return PollStation(m, state.station, hooks, true, endStep);
}

StepReport AllStationPollStep(LinkSession& session, RunState& run, LiveState& live, MonitorState& state,
                              LinkUi& ui, const PollHooks& hooks)
{
  Monitoring m{session, run, live, state, ui};
  // Polls the present stations of the current page. The first non-Done report is kept. The loop
  // stops on an ended step, an unlink or monitoring ending; a later-read failure moves on to the
  // next pane.
  StepReport out{StepResult::Done, 0};
  for (int pane = 1; pane <= kStationsPerPage; ++pane) {
    const int st = state.PaneStation(pane);
    if (!state.Present(st)) continue;
    if (hooks.linking) hooks.linking(st);
    bool endStep = false;
    const StepReport r = PollStation(m, st, hooks, false, endStep);
    if (r.result != StepResult::Done && out.result == StepResult::Done) out = r;
    if (endStep || r.result == StepResult::Unlinked || !run.MonitorMode) break;
  }
  return out;
}

StepReport AllStationPollOne(LinkSession& session, RunState& run, LiveState& live, MonitorState& state, LinkUi& ui,
                             int station, const PollHooks& hooks)
{
  // Polls one station on demand, under the tick's guards plus presence.
  if (!run.MonitorMode || run.UiBusy || !state.Present(station)) return {StepResult::Skipped, station};
  Busy busy(run);
  Monitoring m{session, run, live, state, ui};
  if (hooks.linking) hooks.linking(station);
  bool endStep = false;
  return PollStation(m, station, hooks, false, endStep);
}

// ---- client requests

StepReport DriveCommand(LinkSession& session, RunState& run, LiveState& live, MonitorState& state, LinkUi& ui,
                        int station)
{
  // Runs while a poll is busy, but not while a monitor error question is open.
  if (run.MonitorErrorPending) return {StepResult::Skipped, station};
  Busy busy(run);
  Monitoring m{session, run, live, state, ui};
  session.SetStation(station);
  LinkResult r = session.Request([](CommPg& c) { return c.ReadRegisters(reg::CommandWord, 1); });
  if (r != LinkResult::Ok) return Fail(m, r, Row::Station, station);
  StationTable& row = state.Table(station);
  // The requests are copied and cleared before the write, which uses the copy.
  const PendingRequests pending = row.pending;
  row.pending = PendingRequests{};
  const uint16_t word = CommandWordOf(session.Value(0), pending, row.terminals);
  r = session.Request([word](CommPg& c) {
    const uint16_t v[] = {word};
    return c.WriteRegisters(reg::CommandWord, v);
  });
  // A failed write-back uses its own row: dialog 11, with Abort as for the station row.
  if (r != LinkResult::Ok) return Fail(m, r, Row::CommandWrite, station);
  return {StepResult::Done, station};
}

StepReport FrequencyWrite(LinkSession& session, RunState& run, LiveState& live, MonitorState& state, LinkUi& ui,
                          int station)
{
  if (run.MonitorErrorPending) return {StepResult::Skipped, station};
  Busy busy(run);
  Monitoring m{session, run, live, state, ui};
  session.SetStation(station);
  const auto value = static_cast<uint16_t>(state.Table(station).frequencyCommand);
  const LinkResult r = session.Request([value](CommPg& c) { return c.WriteRegister(reg::FrequencyCommand, value); });
  if (r != LinkResult::Ok) return Fail(m, r, Row::Station, station);
  return {StepResult::Done, station};
}

LinkResult WriteParameterKeepingUpperLimit(LinkSession& session, int code, int32_t value)
{
  std::optional<uint16_t> upper;
  // Only code 0 written with value 0 reads the upper limit first and writes it back afterwards. If
  // that read fails, nothing is written.
  if (code == 0 && value == 0) {
    const LinkResult r = session.Request([](CommPg& c) { return c.ReadParameter(kUpperLimitCode); });
    if (r != LinkResult::Ok) return r;
    upper = session.Value(0);
  }
  // Only the low 16 bits are sent; -1 goes out as 0xFFFF.
  const auto v = static_cast<uint16_t>(value);
  LinkResult r = session.Request([code, v](CommPg& c) { return c.WriteParameter(code, v); });
  if (r == LinkResult::Ok && upper)
    r = session.Request([u = *upper](CommPg& c) { return c.WriteParameter(kUpperLimitCode, u); });
  return r;
}

StepReport MonitorParameterWrite(LinkSession& session, RunState& run, LiveState& live, MonitorState& state,
                                 LinkUi& ui, int station)
{
  if (run.MonitorErrorPending) return {StepResult::Skipped, station};
  Busy busy(run);
  Monitoring m{session, run, live, state, ui};
  session.SetStation(station);
  const StationTable& row = state.Table(station);
  // The parameter the value was entered for, even if another was chosen since.
  const int code = row.enteredCode ? row.enteredCode : row.selectedCode;
  const LinkResult r = WriteParameterKeepingUpperLimit(session, code, row.enteredValue);
  if (r != LinkResult::Ok) return Fail(m, r, Row::Station, station);
  return {StepResult::Done, station};
}

OnlineWrite OnlineParameterWrite(LinkSession& session, ProjectData& project, RunState& run, LiveState& live,
                                 MonitorState& state, LinkUi& ui, int code, int32_t value)
{
  // Nothing is sent unless linked and in online edit.
  if (!session.Linked() || !run.OnlineEdit) return {StepResult::Skipped, false};
  if (code == kFactoryResetCode) {
    if (value == 0) return {StepResult::Skipped, false};  // asks the drive for nothing
    if (value < kReset50Hz || value > kResetProgram) return {StepResult::Skipped, false};
    run.UiBusy = true;
    // The question's text follows the value, so 1111 uses FactoryResetText50+1.
    const bool yes = ui.AskYesNo(ids::FactoryResetText50 + (value - kReset50Hz), ids::WriteMessageCaption);
    run.UiBusy = false;
    if (!yes) return {StepResult::Skipped, false};
  }
  Busy busy(run);
  Monitoring m{session, run, live, state, ui};
  const LinkResult r = WriteParameterKeepingUpperLimit(session, code, value);
  // With the ladder row, a time-out asks the generic question and Abort unlinks.
  if (r != LinkResult::Ok) return {Fail(m, r, Row::Ladder, session.Station()).result, false};
  // For example, 1506 splits into group 15 and index 6, the table entry reset below.
  const int group = code / 100, index = code % 100;
  if (code == kFactoryResetCode) {
    project.ParameterTable[15][6].Setting = 0;
    // 1112 leaves the base frequency as it is.
    if (value == kReset50Hz || value == kReset60Hz) project.Base50Hz = value == kReset50Hz;
  } else {
    parameters::StoreEnteredValue(project, group, index, value);
  }
  ui.Show(LinkMessage::Dialog(ids::ParameterWrittenDialog, false));
  return {StepResult::Done, true};
}

OnlineWrite OnlineBlockWrite(LinkSession& session, ProjectData& project, RunState& run, LiveState& live,
                             MonitorState& state, LinkUi& ui)
{
  const auto kind = KindOfDocumentBlockCode(run.ChangedBlockKind);
  const FunctionBlockKindInfo* info = kind ? BlockInfoOf(*kind) : nullptr;
  const int n = run.ChangedBlockNumber;
  // Skipped when the changed block's kind is unknown or its number is out of range.
  if (!info || !info->HasNumber(n)) return {StepResult::Skipped, false};
  std::optional<Busy> busy;
  // Busy is held only in monitor mode; otherwise UiBusy is not touched.
  if (run.MonitorMode) busy.emplace(run);
  Monitoring m{session, run, live, state, ui};

  StationTable& limits = state.Table(session.Station());
  if (*kind == ElementKind::G) {
    // Analog limits go out relative to the drive's upper frequency: read it now rather than trust
    // a table that no poll may have filled yet (it starts at the default).
    if (const LinkResult lr = session.Request([](CommPg& c) { return c.ReadFrequencyLimits(); }); lr != LinkResult::Ok)
      return {Fail(m, lr, Row::Ladder, session.Station()).result, false};
    limits.upperLimit = session.Value(0);
    limits.lowerLimit = session.Value(1);
  }
  const int upper = limits.upperLimit;
  // The whole block is encoded, but only its preset slice is written, at the block's preset
  // register.
  const std::vector<uint16_t> words = link::EncodeBlock(project.Ladder, *kind, n, upper);
  const auto first = words.begin() + info->preset.offset;
  const std::vector<uint16_t> preset(first, first + info->preset.count);
  const uint16_t at = info->PresetRegister(n);

  ui.ProgressBegin(ui.Text(info->texts.write), 1);
  const LinkResult r = session.Request([at, &preset](CommPg& c) { return c.WriteRegisters(at, preset); });
  if (r == LinkResult::Ok) ui.ProgressStep();
  // The progress window is closed before Fail can show its dialogs.
  ui.ProgressEnd();
  if (r != LinkResult::Ok) return {Fail(m, r, Row::Ladder, session.Station()).result, false};
  // The project is marked modified only after the drive accepted the write.
  project.ProjectModified = true;
  return {StepResult::Done, true};
}

}  // namespace fv::monitor
