// The client requests sent between two poll steps: drive command, frequency, parameter and
// function-block writes.
#include "monitor/Monitor.h"

#include <optional>

#include "ladder/FunctionBlockKind.h"
#include "link/RegisterMap.h"
#include "link/TransferEncoding.h"
#include "monitor/MonitorSteps.h"
#include "parameters/ParameterPageRules.h"

namespace fv::monitor {

namespace reg = link::reg;
using link::CommPg;
using link::LinkMessage;
using link::LinkResult;
using link::LinkSession;
using link::LinkUi;
using namespace detail;

namespace {

// Carries out the requests that monitor buttons and edits queue up between poll steps. Each step
// sends its read or write through the session and passes any result other than Ok to Fail, with a
// row that selects the failure reaction. DriveCommand reads the command word, folds in and clears
// the station's pending requests, and writes the word back; FrequencyWrite and
// MonitorParameterWrite send values held in the station's table. The two online writes act on the
// session's current station and also update the project, so the editor matches the drive.
constexpr int kFactoryResetCode = 1506;
constexpr int kReset50Hz = 1110;
constexpr int kReset60Hz = 1111;
constexpr int kResetProgram = 1112;
// Parameter 3-00, written as group*100+index like the other codes here.
constexpr int kUpperLimitCode = 300;

}  // namespace

// Applies pending requests to a command word read from the drive. Run and stop set and clear bit
// 0, reverse and forward bit 1, and fault reset sets bit 3. Stop is applied after run and forward
// after reverse, so when both of a pair are pending the clearing one wins.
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
    // Terminal t is at bit t of the terminal word for t 0..6 and at bits 10 and 11 for t 7 and 8.
    // In the command word it is at bits 5..11, then 12 and 13. For example, t = 7 reads terminal
    // bit 10 and writes command bit 12.
    const int shownBit = t < 7 ? t : 10 + (t - 7);
    const int commandBit = t < 7 ? 5 + t : 12 + (t - 7);
    // A toggle sets the command bit opposite to the terminal state the drive last reported, not
    // opposite to the command bit read.
    put(commandBit, !Bit(terminals, shownBit));
  }
  return word;
}

StepReport DriveCommand(LinkSession& session, RunState& run, LiveState& live, MonitorState& state, LinkUi& ui,
                        int station)
{
  // While Fail's continue question is open, the steps send nothing.
  if (run.MonitorErrorPending) return {StepResult::Skipped, station};
  Busy busy(run);
  Monitoring m{session, run, live, state, ui};
  session.SetStation(station);
  // The current word is read first, so bits that no pending request names are written back
  // unchanged.
  LinkResult r = session.Request([](CommPg& c) { return c.ReadRegisters(reg::CommandWord, 1); });
  if (r != LinkResult::Ok) return Fail(m, r, Row::Station, station);
  StationTable& row = state.Table(station);
  // Pending requests are taken only after the read succeeds, and they stay cleared even if the
  // write then fails. Presses made after this point wait for the next command.
  const PendingRequests pending = row.pending;
  row.pending = PendingRequests{};
  const uint16_t word = CommandWordOf(session.Value(0), pending, row.terminals);
  r = session.Request([word](CommPg& c) {
    const uint16_t v[] = {word};
    return c.WriteRegisters(reg::CommandWord, v);
  });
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
  // The table's int is truncated to 16 bits.
  const auto value = static_cast<uint16_t>(state.Table(station).frequencyCommand);
  const LinkResult r = session.Request([value](CommPg& c) { return c.WriteRegister(reg::FrequencyCommand, value); });
  if (r != LinkResult::Ok) return Fail(m, r, Row::Station, station);
  return {StepResult::Done, station};
}

// For code 0 set to 0, 3-00 is read first and written back afterwards, so it keeps its value. If
// that read fails, nothing is written. If the parameter write fails, 3-00 is not rewritten.
LinkResult WriteParameterKeepingUpperLimit(LinkSession& session, int code, int32_t value)
{
  std::optional<uint16_t> upper;
  if (code == 0 && value == 0) {
    const LinkResult r = session.Request([](CommPg& c) { return c.ReadParameter(kUpperLimitCode); });
    if (r != LinkResult::Ok) return r;
    upper = session.Value(0);
  }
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
  // Runs only while linked and in online edit; otherwise it is skipped and the second field is
  // false.
  if (!session.Linked() || !run.OnlineEdit) return {StepResult::Skipped, false};
  // A factory reset goes on only for values 1110..1112, and only after the user says yes. 0 and
  // every other value are skipped without asking.
  if (code == kFactoryResetCode) {
    if (value == 0) return {StepResult::Skipped, false};  // asks the drive for nothing
    if (value < kReset50Hz || value > kResetProgram) return {StepResult::Skipped, false};
    run.UiBusy = true;
    // The question's text id is offset by value - 1110, so 1111 picks the id one past
    // FactoryResetText50.
    const bool yes = ui.AskYesNo(ids::FactoryResetText50 + (value - kReset50Hz), ids::WriteMessageCaption);
    run.UiBusy = false;
    if (!yes) return {StepResult::Skipped, false};
  }
  Busy busy(run);
  Monitoring m{session, run, live, state, ui};
  const LinkResult r = WriteParameterKeepingUpperLimit(session, code, value);
  // Failures use the ladder row, so a declined timeout ends monitoring rather than dropping a
  // station.
  if (r != LinkResult::Ok) return {Fail(m, r, Row::Ladder, session.Station()).result, false};
  const int group = code / 100, index = code % 100;
  // After a reset, the project's 15-06 entry returns to 0. 1110 and 1111 set Base50Hz true and
  // false; 1112 leaves it as it was.
  if (code == kFactoryResetCode) {
    project.ParameterTable[15][6].Setting = 0;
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
  // Without a known kind and an existing block number for it, nothing is sent.
  if (!info || !info->HasNumber(n)) return {StepResult::Skipped, false};
  std::optional<Busy> busy;
  if (run.MonitorMode) busy.emplace(run);
  Monitoring m{session, run, live, state, ui};

  // The limits used are those of the session's current station.
  StationTable& limits = state.Table(session.Station());
  if (link::UsesUpperLimit(*kind)) {
    // Analog limits go out relative to the drive's upper frequency: read it now rather than trust
    // a table that no poll may have filled yet (it starts at the default).
    if (const LinkResult lr = session.Request([](CommPg& c) { return c.ReadFrequencyLimits(); }); lr != LinkResult::Ok)
      return {Fail(m, lr, Row::Ladder, session.Station()).result, false};
    limits.upperLimit = session.Value(0);
    limits.lowerLimit = session.Value(1);
  }
  const int upper = limits.upperLimit;
  // The whole block is encoded, but only the preset slice is written: preset.count words starting
  // at preset.offset, sent to the block's preset register.
  const std::vector<uint16_t> words = link::EncodeBlock(project.Ladder, *kind, n, upper);
  const auto first = words.begin() + info->preset.offset;
  const std::vector<uint16_t> preset(first, first + info->preset.count);
  const uint16_t at = info->PresetRegister(n);

  // The single progress step is taken only when the write succeeds.
  ui.ProgressBegin(ui.Text(info->texts.write), 1);
  const LinkResult r = session.Request([at, &preset](CommPg& c) { return c.WriteRegisters(at, preset); });
  if (r == LinkResult::Ok) ui.ProgressStep();
  ui.ProgressEnd();
  if (r != LinkResult::Ok) return {Fail(m, r, Row::Ladder, session.Station()).result, false};
  // Only a successful write marks the project modified.
  project.ProjectModified = true;
  return {StepResult::Done, true};
}

}  // namespace fv::monitor
