// Online monitoring against fvdrive on a pseudo-terminal, answered by the scripted LinkUi: the
// ladder monitor forcing an input of a running ladder, the single- and all-station polls with
// commands, and injected faults, which must never leave a wrong value in a monitor table or a
// drive.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "DriveProcess.h"
#include "link/LinkProcedures.h"
#include "link/RegisterMap.h"
#include "link/TransferEncoding.h"
#include "monitor/Monitor.h"
#include "monitor/ValueTexts.h"
#include "project/ProjectReset.h"
#include "tests/support/ScriptedLinkUi.h"
#include "tests/unit/ladder/ProgramBuilder.h"

namespace fv::e2e {
namespace {

using link::ProcedureResult;
using monitor::MonitorKind;
using monitor::StepResult;
namespace reg = link::reg;

constexpr int kModel = 1205;
// What fvdrive's motor model reports while stopped: bus voltage and the three analog quantities.
constexpr int kBusVoltage = 310;
constexpr int kAnalog9 = 500;

class MonitorDrive : public ::testing::Test {
protected:
  void Start(std::vector<std::string> args, const std::string& stations)
  {
    args.insert(args.end(), {"--model", std::to_string(kModel)});
    drive_ = std::make_unique<DriveProcess>(std::move(args));
    ASSERT_TRUE(drive_->Started());
    session_.SetPorts(link::PortTable({drive_->Link()}));
    ASSERT_EQ(link::LinkStations(session_, run_, ui_, stations, false), ProcedureResult::Done);
    ui_.progress.clear();
  }
  monitor::StepReport Tick() { return monitor::MonitorTick(session_, run_, live_, state_, ui_); }
  uint16_t DriveRegister(int station, uint16_t r)
  {
    const int was = session_.Station();
    session_.SetStation(station);
    EXPECT_EQ(session_.Request([r](link::CommPg& c) { return c.ReadRegisters(r, 1); }), link::LinkResult::Ok);
    const uint16_t v = session_.Value();
    session_.SetStation(was);
    return v;
  }
  static void Wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

  std::unique_ptr<DriveProcess> drive_;
  link::LinkSession session_;
  ProjectData project_;
  RunState run_;
  LiveState live_;
  monitor::MonitorState state_;
  test::ScriptedLinkUi ui_;
};

TEST_F(MonitorDrive, LadderMonitorShowsTheDrivesLadderAndForcesAnInput)
{
  Start({"--stations", "1", "--set", "9=3"}, "1");
  project_.LadderPage = true;
  ResetForNew(project_, run_);
  ReinitialiseDocumentTables(project_);
  test::Rung(project_.Ladder, 0, "I1", "--", "--", "Q1");
  project_.Ladder.RebuildJunctions();
  ASSERT_EQ(link::WriteTransfer(session_, project_, run_, ui_, "1", false).result, ProcedureResult::Done);
  ASSERT_EQ(link::RunLadder(session_, project_, run_, ui_), ProcedureResult::Done);

  ui_.yesNo.push_back(false);
  const monitor::LadderStart s = monitor::StartLadderMonitor(session_, project_, run_, live_, state_, ui_);
  ASSERT_TRUE(s.started && s.complete);
  EXPECT_TRUE(run_.LadderRunning);
  ASSERT_EQ(Tick().result, StepResult::Done);
  EXPECT_EQ(live_.simulator.image.Bit(ElementKind::Q, 1), 0);
  EXPECT_EQ(live_.driveValues.w[3], kBusVoltage);
  EXPECT_EQ(state_.Table(1).upperLimit, 6000);

  // The Input Status Tool switches I1 on: the next poll forces it, the drive's scan sets Q1.
  run_.InputToolOpen = true;
  live_.simulator.image.Bit(ElementKind::I, 1) = 1;
  live_.inputLink.changedI[1] = 1;
  ASSERT_EQ(Tick().result, StepResult::Done);
  for (int i = 0; i < 10 && live_.simulator.image.Bit(ElementKind::Q, 1) == 0; ++i) {
    Wait(450);
    ASSERT_EQ(Tick().result, StepResult::Done);
  }
  EXPECT_EQ(live_.simulator.image.Bit(ElementKind::I, 1), 1);
  EXPECT_EQ(live_.simulator.image.Bit(ElementKind::Q, 1), 1);
  // Q1 drives relay R1 while the ladder runs.
  EXPECT_TRUE(live_.driveValues.terminals & (1u << 10));
  EXPECT_TRUE(ui_.messages.empty());

  ASSERT_TRUE(monitor::StopLadderMonitor(session_, run_, live_, state_, ui_));
  EXPECT_FALSE(run_.MonitorMode);
  EXPECT_EQ(live_.simulator.image.Bit(ElementKind::Q, 1), 0);
}

TEST_F(MonitorDrive, SingleStationRunsTheDriveAndShowsItsFault)
{
  Start({"--stations", "2", "--fault-code", "34@2"}, "2");
  ASSERT_TRUE(monitor::StartSingleStationMonitor(session_, run_, state_, ui_, 2));
  ASSERT_EQ(Tick().result, StepResult::Done);
  const monitor::StationTable& t = state_.Table(2);
  EXPECT_EQ(monitor::FaultText(t.faultCode), "b.b.");
  EXPECT_EQ(t.upperLimit, 6000);
  EXPECT_EQ(t.w[3], kBusVoltage);

  // Fault reset, then run at 20.00 Hz forward with S2 switched on.
  state_.Table(2).pending.faultReset = true;
  ASSERT_EQ(monitor::DriveCommand(session_, run_, live_, state_, ui_, 2).result, StepResult::Done);
  state_.Table(2).frequencyCommand = monitor::ParseScaledValue("20", monitor::kFrequencyDecimals);
  ASSERT_EQ(monitor::FrequencyWrite(session_, run_, live_, state_, ui_, 2).result, StepResult::Done);
  state_.Table(2).pending.run = true;
  state_.Table(2).pending.toggle[1] = true;
  ASSERT_EQ(monitor::DriveCommand(session_, run_, live_, state_, ui_, 2).result, StepResult::Done);
  Wait(600);
  ASSERT_EQ(Tick().result, StepResult::Done);
  EXPECT_EQ(t.faultCode, 0);
  EXPECT_TRUE(t.Running());
  EXPECT_FALSE(t.Reverse());
  EXPECT_TRUE(t.TerminalOn(1));
  EXPECT_EQ(monitor::HundredthsText(t.w[0]), "020.00");
  EXPECT_GT(t.w[1], 0);
  EXPECT_LE(t.w[1], 2000);

  // S2 clicked again while shown on switches it off.
  state_.Table(2).pending.toggle[1] = true;
  ASSERT_EQ(monitor::DriveCommand(session_, run_, live_, state_, ui_, 2).result, StepResult::Done);
  ASSERT_EQ(Tick().result, StepResult::Done);
  EXPECT_FALSE(t.TerminalOn(1));
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(MonitorDrive, ParameterZeroKeepsTheUpperLimitAndFactoryResetReadsZero)
{
  Start({"--stations", "1"}, "1");
  ASSERT_TRUE(monitor::StartSingleStationMonitor(session_, run_, state_, ui_, 1));
  monitor::StationTable& t = state_.Table(1);
  t.selectedCode = 300;
  t.enteredValue = 4500;
  ASSERT_EQ(monitor::MonitorParameterWrite(session_, run_, live_, state_, ui_, 1).result, StepResult::Done);
  t.selectedCode = 0;
  t.enteredValue = 0;
  ASSERT_EQ(monitor::MonitorParameterWrite(session_, run_, live_, state_, ui_, 1).result, StepResult::Done);
  EXPECT_EQ(DriveRegister(1, reg::FrequencyUpper), 4500);
  // The drive itself drops 3-00 to its default when 0-00 becomes 0 without the rule.
  session_.SetStation(1);
  ASSERT_EQ(session_.Request([](link::CommPg& c) { return c.WriteParameter(0, 0); }), link::LinkResult::Ok);
  EXPECT_EQ(DriveRegister(1, reg::FrequencyUpper), 6000);

  // Online edit of 15-06 = 1112 erases the drive's program, and the project's 15-06 reads 0.
  monitor::MonitorWindowClosed(run_, state_);
  project_.LadderPage = false;
  ResetForNew(project_, run_);
  ReinitialiseDocumentTables(project_);
  run_.OnlineEdit = true;
  ASSERT_EQ(session_.Request([](link::CommPg& c) { return c.WriteRegister(512, 0x1234); }), link::LinkResult::Ok);
  ui_.yesNo.push_back(true);
  const monitor::OnlineWrite w = monitor::OnlineParameterWrite(session_, project_, run_, live_, state_, ui_, 1506, 1112);
  EXPECT_TRUE(w.written);
  EXPECT_EQ(ui_.yesNoAsked.back(), 6023);
  EXPECT_EQ(project_.ParameterTable[15][6].Setting, 0);
  EXPECT_EQ(DriveRegister(1, 512), 0);
  EXPECT_EQ(DriveRegister(1, link::ParameterRegister(1506)), 0);
}

TEST_F(MonitorDrive, BlockPresetWriteTouchesOnlyThePresetRegisters)
{
  Start({"--stations", "1"}, "1");
  project_.LadderPage = true;
  ResetForNew(project_, run_);
  ReinitialiseDocumentTables(project_);
  test::Rung(project_.Ladder, 0, "I1", "--", "--", "C2");
  project_.Ladder.RebuildJunctions();
  auto& counter = project_.Ladder.CounterTable[2];
  counter.d[0] = 0x10;
  test::SetBcd(&counter.d[1], 25);
  ASSERT_EQ(link::WriteTransfer(session_, project_, run_, ui_, "1", false).result, ProcedureResult::Done);
  const uint16_t first = BlockInfoOf(ElementKind::C)->Register(2);
  std::vector<uint16_t> before;
  for (int k = 0; k < 4; ++k) before.push_back(DriveRegister(1, static_cast<uint16_t>(first + k)));

  test::SetBcd(&counter.d[1], 40);
  run_.MonitorMode = true;
  state_.kind = MonitorKind::Ladder;
  run_.ChangedBlockKind = DocumentBlockCode(ElementKind::C);
  run_.ChangedBlockNumber = 2;
  ASSERT_TRUE(monitor::OnlineBlockWrite(session_, project_, run_, live_, state_, ui_).written);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const uint16_t now = DriveRegister(1, static_cast<uint16_t>(first + k));
    if (k == 2) EXPECT_NE(now, before[2]);
    else EXPECT_EQ(now, before[static_cast<size_t>(k)]);
  }
  EXPECT_EQ(DriveRegister(1, 658), link::EncodeBlock(project_.Ladder, ElementKind::C, 2, 6000)[2]);
}

// Fault injection counts requests on the line: the all-station start sends one link test per
// station (1..3), then each poll 4 per station: poll 1 is requests 4..15, poll 2 16..27, with
// station 2's first read at 20.
class MonitorFaults : public MonitorDrive {
protected:
  void OpenOnly(std::vector<std::string> args)
  {
    args.insert(args.end(), {"--model", std::to_string(kModel), "--stations", "1-3"});
    drive_ = std::make_unique<DriveProcess>(std::move(args));
    ASSERT_TRUE(drive_->Started());
    session_.SetPorts(link::PortTable({drive_->Link()}));
    ASSERT_EQ(session_.Open(), link::OpenResult::Ok);
    session_.SetLinked(true);
    run_.StationLinked = true;
    monitor::StartAllStationMonitor(session_, run_, state_, ui_, {1, 2, 3});
    ASSERT_TRUE(state_.Present(1) && state_.Present(2) && state_.Present(3));
  }
  void ExpectDriveValues(int st)
  {
    SCOPED_TRACE(st);
    const monitor::StationTable& t = state_.Table(st);
    EXPECT_EQ(t.upperLimit, 6000);
    EXPECT_EQ(t.lowerLimit, 0);
    EXPECT_EQ(t.w[3], kBusVoltage);
    EXPECT_EQ(t.w[9], kAnalog9);
    EXPECT_EQ(t.status, 0);
    EXPECT_EQ(t.faultCode, 0);
  }
};

TEST_F(MonitorFaults, SilentStationComesBackAfterContinue)
{
  OpenOnly({"--fault", "no-reply@2#20+3"});
  ASSERT_EQ(Tick().result, StepResult::Done);
  ui_.continues.push_back(true);
  const monitor::StepReport r = Tick();
  EXPECT_EQ(r.result, StepResult::Failed);
  EXPECT_EQ(r.station, 2);
  EXPECT_EQ(ui_.monitorContinueAsked, (std::vector<int>{2}));
  ASSERT_EQ(Tick().result, StepResult::Done);
  for (int st : {1, 2, 3}) {
    EXPECT_TRUE(state_.Present(st));
    ExpectDriveValues(st);
  }
  EXPECT_TRUE(run_.MonitorMode && session_.Linked());
  EXPECT_FALSE(run_.UiBusy || run_.MonitorErrorPending);
}

TEST_F(MonitorFaults, AbortDropsOnlyTheSilentStation)
{
  OpenOnly({"--fault", "no-reply@2#20"});  // station 2 never answers again
  ASSERT_EQ(Tick().result, StepResult::Done);
  ui_.continues.push_back(false);
  EXPECT_EQ(Tick().result, StepResult::StationDropped);
  EXPECT_FALSE(state_.Present(2));
  EXPECT_TRUE(state_.Present(1) && state_.Present(3));
  for (int i = 0; i < 2; ++i) ASSERT_EQ(Tick().result, StepResult::Done);
  EXPECT_EQ(ui_.monitorContinueAsked, (std::vector<int>{2}));
  ExpectDriveValues(1);
  ExpectDriveValues(3);
  EXPECT_TRUE(run_.MonitorMode && session_.Linked());
}

// A reply with a wrong LRC is never decoded, and a late reply is never taken for the answer to
// the next request: the tables hold the drive's values or what they held before.
TEST_F(MonitorFaults, BadAndLateRepliesLeaveNoWrongValue)
{
  // Station 1's drive values (request 5) come back bad three times; station 3's status read
  // (request 14) is answered after the time-out, its retry in time.
  OpenOnly({"--fault", "bad-lrc@1#5+3", "--fault", "late=700@3#14+1"});
  state_.Table(1).w.fill(-1);
  state_.Table(3).status = 0xFFFF;
  state_.Table(3).faultCode = -1;
  EXPECT_EQ(Tick().result, StepResult::Failed);
  EXPECT_EQ(ui_.Shown(), (std::vector<std::string>{"dialog 6"}));
  EXPECT_EQ(state_.Table(1).w[3], -1);  // untouched by the bad replies
  ExpectDriveValues(2);
  ExpectDriveValues(3);
  ASSERT_EQ(Tick().result, StepResult::Done);
  for (int st : {1, 2, 3}) ExpectDriveValues(st);
  EXPECT_TRUE(ui_.continueAsked.empty() && ui_.monitorContinueAsked.empty());
}

}  // namespace
}  // namespace fv::e2e
