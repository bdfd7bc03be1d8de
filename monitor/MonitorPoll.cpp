// The poll step of the 400 ms tick: ladder, single station, all stations.
#include "monitor/Monitor.h"

#include <algorithm>

#include "ladder/FunctionBlockKind.h"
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

constexpr int kForceInputsKind = 0;   // WriteForce kinds: any other -> 765
constexpr int kForceMarkersKind = 2;  // -> 768

constexpr bool ImageRegistersRead() {
  for (const FunctionBlockKindInfo& kind : kFunctionBlockKinds)
    if (kind.imageRegister < reg::IoImage || kind.imageRegister >= reg::IoImage + reg::IoImageCount) return false;
  return true;
}
// StoreIoImage reads each block kind's word at offset imageRegister - IoImage of the image reply;
// this keeps that offset inside the words ReadIoImage returns.
static_assert(ImageRegistersRead(), "the I/O image read holds every block kind's states");

// The I/O image registers 764..771 as read: inputs, markers and outputs here, each block kind
// from the register and bit its row names.
void StoreIoImage(const LinkSession& s, ElementImage& image)
{
  // Reply offsets from IoImage: 1 holds the inputs, 4 the markers and 7 the outputs, the same
  // registers the two force kinds write.
  const uint16_t inputs = s.Value(1), markers = s.Value(4), outputs = s.Value(7);
  // I1..I7 sit in bits 8..14 of the high byte; Q1..Q2 likewise start at bit 8.
  for (int n = 1; n <= 7; ++n) image.Bit(ElementKind::I, n) = Bit(inputs, 8 + n - 1);
  // M1..M8 sit in bits 8..15 and M9..M15 in bits 0..6; M10, for example, is bit 1.
  for (int n = 1; n <= 15; ++n) image.Bit(ElementKind::M, n) = Bit(markers, n <= 8 ? 8 + n - 1 : n - 9);
  for (int n = 1; n <= 2; ++n) image.Bit(ElementKind::Q, n) = Bit(outputs, 8 + n - 1);
  for (const FunctionBlockKindInfo& kind : kFunctionBlockKinds) {
    const uint16_t word = s.Value(kind.imageRegister - reg::IoImage);
    for (int n = 1; n <= kind.entries; ++n) image.Set(kind.kind, n, Bit(word, kind.imageShift + n - 1));
  }
}

uint16_t InputForceWord(const ElementImage& image)
{
  uint16_t w = 0;
  for (int n = 1; n <= 7; ++n)
    if (image.Bit(ElementKind::I, n)) w = static_cast<uint16_t>(w | 1u << (8 + n - 1));
  return w;
}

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
  // V3..V5 come from w9..w11. Volt is the reading, Amp twice it, Scale ten times it, and Freq is
  // reading x 3-00 / 1000 but never below 3-01. With upper 6000 and lower 300, 500 gives 3000 and
  // 20 gives 120, raised to 300. The 1LL keeps the product from overflowing.
  for (int k = 0; k < 3; ++k) {
    const int v = s.Value(9 + k);
    const int quantity = 3 + k;
    q.QuantityValue[static_cast<size_t>(quantity)] = v;
    q.Unit(quantity, AnalogUnit::Volt) = v;
    q.Unit(quantity, AnalogUnit::Amp) = v * 2;
    q.Unit(quantity, AnalogUnit::Freq) = std::max(static_cast<int>(1LL * v * limits.upperLimit / 1000), limits.lowerLimit);
    q.Unit(quantity, AnalogUnit::Scale) = v * 10;
  }
}

bool AnyMark(const std::array<uint8_t, 16>& marks, int last)
{
  // Marks are numbered from 1; index 0 is never looked at.
  for (int n = 1; n <= last; ++n)
    if (marks[static_cast<size_t>(n)]) return true;
  return false;
}

void SetLadderRunning(Monitoring& m, bool running)
{
  // Both ladder flags follow the run state read, and the face is told the status changed.
  m.run.LadderRunning = running;
  m.run.LadderLive = running;
  m.ui.StatusChanged();
}

}  // namespace

StepReport MonitorTick(LinkSession& session, RunState& run, LiveState& live, MonitorState& state, LinkUi& ui,
                       const PollHooks& hooks)
{
  // Skipped while not monitoring or while the UI is busy; Busy holds communication busy for the
  // whole step.
  if (!run.MonitorMode || run.UiBusy) return {StepResult::Skipped, 0};
  Busy busy(run);
  return MonitorPollStep(session, run, live, state, ui, hooks);
}

StepReport MonitorPollStep(LinkSession& session, RunState& run, LiveState& live, MonitorState& state, LinkUi& ui,
                           const PollHooks& hooks)
{
  // Checks only the mode; the busy check belongs to MonitorTick or to the calling face.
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
  // The last reply digit '0' means the ladder is stopped; any other digit means it runs.
  LinkResult r = session.Request([](CommPg& c) { return c.ReadRunState(); });
  if (r != LinkResult::Ok) return Fail(m, r, Row::Ladder, st);
  SetLadderRunning(m, session.LastDigit() != '0');

  // ReadPlcFlags leaves its failing result in r, so Fail reports the request that actually failed.
  if (!ReadPlcFlags(m, r)) return Fail(m, r, Row::Ladder, st);

  r = session.Request([](CommPg& c) { return c.ReadDriveStatus(); });
  if (r != LinkResult::Ok) return Fail(m, r, Row::Ladder, st);
  live.simulator.status.run = session.Value(0) & kRunningBit ? 1 : 0;
  live.simulator.status.reverse = session.Value(0) & kReverseBit ? 1 : 0;
  // Only the low byte of the second word is the fault code.
  live.driveValues.faultCode = session.Value(1) & 0xFF;
  live.driveValues.terminals = session.Value(2);

  InputToolLink& tool = live.inputLink;
  // A mark is cleared only after its force write succeeds, so a failed write is retried on the
  // next tick. With the input tool closed the marks are dropped, so old edits are not sent when it
  // reopens.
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

  // The image is read after the forces, so it already shows what was just forced.
  r = session.Request([](CommPg& c) { return c.ReadIoImage(); });
  if (r != LinkResult::Ok) return Fail(m, r, Row::Ladder, st);
  StoreIoImage(session, live.simulator.image);

  r = session.Request([](CommPg& c) { return c.ReadFrequencyLimits(); });
  if (r != LinkResult::Ok) return Fail(m, r, Row::Ladder, st);
  // These limits are what StoreDriveValues uses to scale V3..V5 into frequency.
  StationTable& row = ReplyRow(m, st);
  row.upperLimit = session.Value(0);
  row.lowerLimit = session.Value(1);

  r = session.Request([](CommPg& c) { return c.ReadFunctionValue(FunctionValueKind::DriveValues, 0); });
  if (r != LinkResult::Ok) return Fail(m, r, Row::Ladder, st);
  StoreDriveValues(session, live, row);

  // Only a block whose document code maps to a known kind, with a number that kind has, is read.
  // Its reply fills the timer's two elapsed values, the counter or the encoder; any other value
  // kind is stored as drive values.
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
  // The hook receives the row's index in state.stations, not the station number.
  auto refresh = [&](int row) {
    if (hooks.refresh) hooks.refresh(row);
  };
  // Among many stations, one that still owes late answers is passed over until it has paid or
  // its late window is over, so the others' values keep coming meanwhile.
  auto passOver = [&] {
    // Only in all-station polling, and only for a station the comm layer still marks as owing
    // answers to.
    if (laterEnd || !m.session.Comm().Owes(st)) return false;
    endStep = false;
    return true;
  };
  // A failure of this first read always ends the step. After it succeeds, a later failure ends it
  // only when laterEnd is set, and a full pass ends nothing.
  endStep = true;
  // A passed-over station reports Done, and the poll moves on to the next pane.
  if (passOver()) return {StepResult::Done, st};
  // Every read that follows goes to this station.
  m.session.SetStation(st);
  LinkResult r = m.session.Request([](CommPg& c) { return c.ReadFrequencyLimits(); });
  if (r != LinkResult::Ok) return Fail(m, r, Row::Station, st);
  {
    StationTable& row = ReplyRow(m, st);
    row.upperLimit = m.session.Value(0);
    row.lowerLimit = m.session.Value(1);
  }
  endStep = laterEnd;

  if (passOver()) return {StepResult::Done, st};
  if (hooks.linking) hooks.linking(st);
  r = m.session.Request([](CommPg& c) { return c.ReadDriveValues(); });
  if (r != LinkResult::Ok) return Fail(m, r, Row::Station, st);
  {
    StationTable& row = ReplyRow(m, st);
    for (int k = 0; k < reg::DriveValuesCount; ++k) row.w[static_cast<size_t>(k)] = m.session.Value(k);
    // Each read refreshes its station's fields at once, so a later failure leaves the values
    // already read on screen.
    refresh(static_cast<int>(&row - m.state.stations.data()));
  }

  if (passOver()) return {StepResult::Done, st};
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

  if (passOver()) return {StepResult::Done, st};
  if (hooks.linking) hooks.linking(st);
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
  // laterEnd = true: a single station is never passed over, and endStep has no further use here.
  return PollStation(m, state.station, hooks, true, endStep);
}

StepReport AllStationPollStep(LinkSession& session, RunState& run, LiveState& live, MonitorState& state,
                              LinkUi& ui, const PollHooks& hooks)
{
  Monitoring m{session, run, live, state, ui};
  StepReport out{StepResult::Done, 0};
  for (int pane = 1; pane <= kStationsPerPage; ++pane) {
    const int st = state.PaneStation(pane);
    // Stations of the page shown that are not present are not polled.
    if (!state.Present(st)) continue;
    if (hooks.linking) hooks.linking(st);
    bool endStep = false;
    const StepReport r = PollStation(m, st, hooks, false, endStep);
    // Only the first failure of the step is reported; failures of later panes are handled by Fail
    // but not returned.
    if (r.result != StepResult::Done && out.result == StepResult::Done) out = r;
    // Polling of the remaining panes stops when a station's first read failed, after an Abort
    // unlinked the line, or when monitoring ended during the reads.
    if (endStep || r.result == StepResult::Unlinked || !run.MonitorMode) break;
  }
  return out;
}

StepReport AllStationPollOne(LinkSession& session, RunState& run, LiveState& live, MonitorState& state, LinkUi& ui,
                             int station, const PollHooks& hooks)
{
  // Returns Skipped with the station when monitoring is off, the UI is busy or the station is not
  // polled.
  if (!run.MonitorMode || run.UiBusy || !state.Present(station)) return {StepResult::Skipped, station};
  Busy busy(run);
  Monitoring m{session, run, live, state, ui};
  if (hooks.linking) hooks.linking(station);
  bool endStep = false;
  // laterEnd = false, so a station still owing answers is passed over rather than read.
  return PollStation(m, station, hooks, false, endStep);
}

}  // namespace fv::monitor
