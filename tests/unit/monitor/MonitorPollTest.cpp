// The monitor's poll steps, client requests and failure rows against register-only stations on an
// in-process line, answered by the scripted LinkUi.
#include <gtest/gtest.h>

#include <set>

#include "ladder/FunctionBlockKind.h"
#include "link/RegisterMap.h"
#include "link/TransferEncoding.h"
#include "monitor/Monitor.h"
#include "monitor/MonitorPanel.h"
#include "monitor/ValueTexts.h"
#include "project/ProjectReset.h"
#include "tests/support/ScriptedLinkUi.h"
#include "tests/unit/monitor/MonitorStation.h"

namespace fv::monitor {
namespace {

namespace reg = link::reg;
using test::Seen;

// Modbus function codes: read holding registers (0x03), write single register (0x06), write
// multiple registers (0x10), and diagnostics (0x08), used here for loopback.
constexpr int F03 = 0x03, F06 = 0x06, F10 = 0x10, F08 = 0x08;

// Each test talks to scripted stations at the far end of an in-process line pair. Every request
// those stations receive is recorded and compared with Requests().
class Monitoring : public ::testing::Test {
protected:
  // Builds the line pair, places the stations on the far end, opens the session on the near end,
  // and marks it linked in both the session and the run state. addresses must hold at least one
  // station, because the first one becomes the session's station.
  void Open(std::vector<int> addresses)
  {
    auto [near, far] = link::MakeLinePair();
    drives_ = std::make_unique<test::MonitorStations>(std::move(far), addresses);
    ASSERT_EQ(session_.Open(std::move(near)), link::OpenResult::Ok);
    session_.SetLinked(true);
    run_.StationLinked = true;
    session_.SetStation(addresses.front());
  }
  // A drive as the ladder monitor finds it: 1-00 = 3, S3 and AIN read by the ladder, R1 driven
  // by it, 60 Hz upper limit.
  void LadderDrive(int st)
  {
    drives_->Set(st, reg::RunSource, 3);
    // The value 24 at input-function offsets 2 and 6 is what the ladder start reports as plcInput
    // entries 3 and 7.
    drives_->Set(st, reg::InputFunctions + 2, 24);
    drives_->Set(st, reg::InputFunctions + 6, 24);
    drives_->Set(st, reg::RelayModes, 14);
    drives_->Set(st, reg::FrequencyUpper, 6000);
    drives_->Set(st, reg::RunState, 1);
    drives_->Set(st, reg::Version, 230);
  }
  // Monitoring in ladder mode without the start's questions.
  void LadderMonitoring()
  {
    // The scripted UI hands out queued yes/no answers in order; this one answers the read-program
    // question.
    ui_.yesNo.push_back(false);  // do not read the program first
    const LadderStart s = StartLadderMonitor(session_, project_, run_, live_, state_, ui_);
    ASSERT_TRUE(s.started && s.complete);
    // Requests are cleared so that a test sees only the traffic of its own later calls.
    drives_->ClearRequests();
  }
  std::vector<Seen> Requests() { return drives_->Requests(); }
  std::vector<std::string> Shown() const { return ui_.Shown(); }

  std::unique_ptr<test::MonitorStations> drives_;
  link::LinkSession session_;
  ProjectData project_;
  RunState run_;
  LiveState live_;
  MonitorState state_;
  fv::test::ScriptedLinkUi ui_;
};

// With run source 1, the start shows dialog 1 and stops before asking any question, so monitor
// mode stays off.
TEST_F(Monitoring, LadderMonitorRefusedWhenRunSourceIsNotThree)
{
  Open({1});
  drives_->Set(1, reg::RunSource, 1);
  const LadderStart s = StartLadderMonitor(session_, project_, run_, live_, state_, ui_);
  EXPECT_FALSE(s.started);
  EXPECT_FALSE(run_.MonitorMode);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"dialog 1"}));
  EXPECT_TRUE(ui_.yesNoAsked.empty());
}

TEST_F(Monitoring, LadderStartReadsFlagsAndTurnsMonitoringOn)
{
  Open({1});
  LadderDrive(1);
  // A Q1 bit left over from simulation must be cleared by the start.
  live_.simulator.image.Bit(ElementKind::Q, 1) = 1;  // left over from a simulation
  ui_.yesNo.push_back(false);
  const LadderStart s = StartLadderMonitor(session_, project_, run_, live_, state_, ui_);
  EXPECT_TRUE(s.started && s.complete && !s.programRead);
  EXPECT_EQ(ui_.yesNoAsked, (std::vector<int>{ids::ReadProgramQuestion}));
  EXPECT_TRUE(run_.MonitorMode && run_.LadderLive && run_.LadderRunning);
  EXPECT_EQ(state_.kind, MonitorKind::Ladder);
  EXPECT_EQ(live_.simulator.image.Bit(ElementKind::Q, 1), 0);
  EXPECT_EQ(state_.plcInput, (std::array<bool, 8>{false, false, false, true, false, false, false, true}));
  EXPECT_EQ(state_.plcRelay, (std::array<bool, 3>{false, true, false}));
  EXPECT_EQ(live_.inputLink.plcInput[3], 1);
  // The start reads five register ranges in this exact order, each from station 1.
  EXPECT_EQ(Requests(), (std::vector<Seen>{{1, F03, 9, 1}, {1, F03, 135, 1}, {1, F03, 816, 1}, {1, F03, 53, 7}, {1, F03, 79, 2}}));
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(Monitoring, LadderPollFillsImageDriveValuesAndSelectedBlock)
{
  Open({1});
  LadderDrive(1);
  LadderMonitoring();
  // I/O image: I3, T2, C4, M1 and M9, F8, G1 and H4, Q2.
  const uint16_t image[] = {0, 0x0400, 0x0200, 0x0800, 0x0101, 0x8000, 0x0108, 0x0200};
  // Word 1's 0x0400 (bit 10) is what yields I3, the same bit the input write uses later.
  for (int k = 0; k < 8; ++k) drives_->Set(1, static_cast<uint16_t>(reg::IoImage + k), image[k]);
  drives_->Set(1, reg::DriveStatus, 0x3);
  drives_->Set(1, reg::DriveStatus + 1, 0x0122);  // fault 34 in the low byte
  drives_->Set(1, reg::DriveStatus + 2, 0x0C04);  // S3, R1, R2
  for (int k = 0; k < 12; ++k) drives_->Set(1, static_cast<uint16_t>(reg::DriveValues + k), static_cast<uint16_t>(100 + k));
  drives_->Set(1, reg::DriveValues + 9, 500);
  drives_->Set(1, reg::FrequencyUpper + 1, 1000);  // lower limit 10.00 Hz
  // Timer 2's two current values sit at 610+5n and 611+5n, that is registers 620 and 621. They are
  // read because InfoBlockKind/InfoBlockNumber select timer 2.
  drives_->Set(1, 610 + 5 * 2, 37);                // timer 2 current values
  drives_->Set(1, 611 + 5 * 2, 12);
  run_.InfoBlockKind = DocumentBlockCode(ElementKind::T);
  run_.InfoBlockNumber = 2;

  const StepReport r = MonitorTick(session_, run_, live_, state_, ui_);
  EXPECT_EQ(r.result, StepResult::Done);
  EXPECT_FALSE(run_.UiBusy);
  // One ladder tick reads eight ranges in this order; the block read at 620 comes last and follows
  // the selected info block.
  EXPECT_EQ(Requests(), (std::vector<Seen>{{1, F03, 816, 1}, {1, F03, 53, 7}, {1, F03, 79, 2}, {1, F03, 288, 3},
                                           {1, F03, 764, 8}, {1, F03, 24, 2}, {1, F03, 291, 12}, {1, F03, 620, 2}}));
  const ElementImage& img = live_.simulator.image;
  EXPECT_EQ(img.Bit(ElementKind::I, 3), 1);
  EXPECT_EQ(img.Bit(ElementKind::I, 2), 0);
  EXPECT_EQ(img.Bit(ElementKind::T, 2), 1);
  EXPECT_EQ(img.Bit(ElementKind::C, 4), 1);
  EXPECT_EQ(img.Bit(ElementKind::M, 1), 1);
  EXPECT_EQ(img.Bit(ElementKind::M, 9), 1);
  EXPECT_EQ(img.Bit(ElementKind::M, 2), 0);
  EXPECT_EQ(img.F[8], 1);
  EXPECT_EQ(img.Bit(ElementKind::G, 1), 1);
  EXPECT_EQ(img.Bit(ElementKind::H, 4), 1);
  EXPECT_EQ(img.Bit(ElementKind::Q, 2), 1);
  EXPECT_EQ(img.Bit(ElementKind::Q, 1), 0);
  // DriveStatus 0x3 gives both run and reverse.
  EXPECT_EQ(live_.simulator.status.run, 1);
  EXPECT_EQ(live_.simulator.status.reverse, 1);
  EXPECT_EQ(live_.driveValues.faultCode, 34);
  EXPECT_EQ(live_.driveValues.terminals, 0x0C04);
  EXPECT_EQ(live_.driveValues.w[0], 100);
  EXPECT_EQ(live_.driveValues.w[11], 111);
  // V3 = w9 = 500 in its four forms; frequency 500 x 6000 / 1000 = 3000, above the lower limit.
  EXPECT_EQ(live_.simulator.quantities.Unit(3, AnalogUnit::Volt), 500);
  // For V3 = 500, the Amp form is 1000 and the Scale form is 5000.
  EXPECT_EQ(live_.simulator.quantities.Unit(3, AnalogUnit::Amp), 1000);
  EXPECT_EQ(live_.simulator.quantities.Unit(3, AnalogUnit::Freq), 3000);
  EXPECT_EQ(live_.simulator.quantities.Unit(3, AnalogUnit::Scale), 5000);
  // V4 = w10 = 110 gives 660, raised to the lower limit 1000.
  EXPECT_EQ(live_.simulator.quantities.Unit(4, AnalogUnit::Freq), 1000);
  EXPECT_EQ(live_.simulator.timers[2].elapsed1, 37);
  EXPECT_EQ(live_.simulator.timers[2].elapsed2, 12);
  // The two-word read at 24 also updates the station table's upper limit.
  EXPECT_EQ(state_.Table(1).upperLimit, 6000);
}

TEST_F(Monitoring, ToggledInputIsForcedOnTheNextPoll)
{
  Open({1});
  LadderDrive(1);
  LadderMonitoring();
  run_.InputToolOpen = true;
  // The Input Status Tool toggles I3 on.
  live_.simulator.image.Bit(ElementKind::I, 3) = 1;
  live_.inputLink.changedI[3] = 1;
  ASSERT_EQ(MonitorTick(session_, run_, live_, state_, ui_).result, StepResult::Done);
  const auto seen = Requests();
  ASSERT_GE(seen.size(), 5u);
  // With the tool open, the changed I3 is written to 765 as the fifth request, before the
  // eight-word image read at 764. Its change flag is then cleared.
  EXPECT_EQ(seen[4], (Seen{1, F06, 765, 1}));
  EXPECT_EQ(seen[4].values, (std::vector<uint16_t>{0x0400}));  // I3 in bit 10
  EXPECT_EQ(seen[5], (Seen{1, F03, 764, 8}));
  EXPECT_EQ(live_.inputLink.changedI[3], 0);

  // A changed marker writes 768; with the tool closed the requests are dropped unsent.
  drives_->ClearRequests();
  live_.simulator.image.Bit(ElementKind::M, 9) = 1;
  live_.inputLink.changedM[9] = 1;
  ASSERT_EQ(MonitorTick(session_, run_, live_, state_, ui_).result, StepResult::Done);
  // A changed M9 goes to 768 as bit 0.
  EXPECT_EQ(Requests()[4], (Seen{1, F06, 768, 1}));
  EXPECT_EQ(Requests()[4].values, (std::vector<uint16_t>{0x0001}));
  drives_->ClearRequests();
  // With the Input Status Tool closed, change flags are still cleared, but nothing is written.
  run_.InputToolOpen = false;
  live_.inputLink.changedI[1] = 1;
  ASSERT_EQ(MonitorTick(session_, run_, live_, state_, ui_).result, StepResult::Done);
  for (const Seen& s : Requests()) EXPECT_NE(s.function, F06);
  EXPECT_EQ(live_.inputLink.changedI[1], 0);
}

TEST_F(Monitoring, LadderPollTimeOutAbortUnlinks)
{
  Open({1});
  LadderDrive(1);
  LadderMonitoring();
  live_.simulator.image.Bit(ElementKind::Q, 1) = 1;
  // Once the station is silent, the run-state read is tried three times. Then the monitor-error
  // dialog is asked with a flag of true and names station 1.
  drives_->Silent(1, true);
  ui_.continues.push_back(false);  // Abort
  const StepReport r = MonitorTick(session_, run_, live_, state_, ui_);
  EXPECT_EQ(r.result, StepResult::Unlinked);
  EXPECT_EQ(ui_.continueAsked, (std::vector<std::pair<int, bool>>{{ids::MonitorErrorDialog, true}}));
  EXPECT_EQ(ui_.continueStations, (std::vector<int>{1}));  // the dialog names the station
  EXPECT_EQ(Requests().size(), 3u);  // three attempts of the run-state read
  EXPECT_FALSE(run_.MonitorMode);
  EXPECT_FALSE(run_.StationLinked);
  EXPECT_FALSE(session_.Linked());
  EXPECT_FALSE(session_.IsOpen());
  EXPECT_FALSE(run_.LadderLive || run_.UiBusy || run_.MonitorErrorPending);
  // Aborting unlinks fully: the session is closed, every run flag drops, and the image bit set
  // before the tick is cleared.
  EXPECT_EQ(live_.simulator.image.Bit(ElementKind::Q, 1), 0);
}

TEST_F(Monitoring, LadderPollTimeOutContinueKeepsPolling)
{
  Open({1});
  LadderDrive(1);
  LadderMonitoring();
  drives_->Silent(1, true);
  ui_.continues.push_back(true);
  // Continue ends the step as Failed but keeps monitoring and the link. The next tick succeeds
  // once the station answers again.
  EXPECT_EQ(MonitorTick(session_, run_, live_, state_, ui_).result, StepResult::Failed);
  EXPECT_TRUE(run_.MonitorMode && session_.Linked());
  drives_->Silent(1, false);
  EXPECT_EQ(MonitorTick(session_, run_, live_, state_, ui_).result, StepResult::Done);
}

TEST_F(Monitoring, BadReplyAndExceptionEndTheStepMonitoringStaysOn)
{
  Open({1});
  LadderDrive(1);
  LadderMonitoring();
  // A corrupted reply shows the checksum dialog, and a refused image read shows an exception
  // message with code 0x52. Both name station 1, and neither asks the continue question.
  drives_->corrupt = 3;
  EXPECT_EQ(MonitorTick(session_, run_, live_, state_, ui_).result, StepResult::Failed);
  drives_->Refuse(1, reg::IoImage);
  EXPECT_EQ(MonitorTick(session_, run_, live_, state_, ui_).result, StepResult::Failed);
  // The ladder monitor shows an exception as the message box of the link commands.
  ASSERT_EQ(ui_.messages.size(), 2u);
  EXPECT_EQ(ui_.messages[0].id, link::ui::CheckSumDialog);
  EXPECT_EQ(ui_.messages[1].kind, link::LinkMessage::Kind::Exception);
  EXPECT_EQ(ui_.messages[1].id, 0x52);
  EXPECT_EQ(ui_.messages[0].station, 1);
  EXPECT_EQ(ui_.messages[1].station, 1);
  EXPECT_TRUE(run_.MonitorMode && session_.Linked());
  EXPECT_TRUE(ui_.continueAsked.empty());
}

// ---- single and all stations

TEST_F(Monitoring, SingleStationPollFillsTheStationRow)
{
  Open({3});
  drives_->Set(3, reg::Version, 230);
  drives_->Set(3, reg::HorsepowerCode, 1205);
  // Starting single-station monitoring reads the horsepower code of station 3 only; other stations
  // keep kDefaultUpperLimit.
  ASSERT_TRUE(StartSingleStationMonitor(session_, run_, state_, ui_, 3));
  EXPECT_EQ(state_.kind, MonitorKind::Single);
  EXPECT_EQ(state_.Table(3).horsepower, 1205);
  EXPECT_EQ(state_.Table(2).upperLimit, kDefaultUpperLimit);
  drives_->ClearRequests();
  drives_->Set(3, reg::FrequencyUpper, 6000);
  drives_->Set(3, reg::DriveValues + 1, 4500);
  drives_->Set(3, reg::DriveStatus + 1, 34);
  drives_->Set(3, reg::DriveStatus + 2, 0x0004);
  drives_->Set(3, link::ParameterRegister(302), 100);
  state_.Table(3).selectedCode = 302;
  std::vector<int> refreshed;
  // The first callback receives each station whose row is refreshed, and the second receives
  // stations being linked; here the refresh callback fires three times, each for station 3.
  const StepReport r = MonitorTick(session_, run_, live_, state_, ui_, {[&](int st) { refreshed.push_back(st); }, {}});
  EXPECT_EQ(r.result, StepResult::Done);
  // The single-station poll reads both frequency limits at 24, the twelve drive values, the three
  // status words, and then the selected parameter 3-02 at its register 26.
  EXPECT_EQ(Requests(), (std::vector<Seen>{{3, F03, 24, 2}, {3, F03, 291, 12}, {3, F03, 288, 3}, {3, F03, 26, 1}}));
  EXPECT_EQ(refreshed, (std::vector<int>{3, 3, 3}));
  const StationTable& t = state_.Table(3);
  EXPECT_EQ(t.upperLimit, 6000);
  EXPECT_EQ(t.w[1], 4500);
  EXPECT_EQ(FaultText(t.faultCode), "b.b.");
  EXPECT_TRUE(t.TerminalOn(2));
  EXPECT_EQ(t.selectedValue, 100);
}

TEST_F(Monitoring, SingleStationTimeOutShowsTheStationAndAbortUnlinks)
{
  Open({3});
  ASSERT_TRUE(StartSingleStationMonitor(session_, run_, state_, ui_, 3));
  drives_->Silent(3, true);
  // While dialog 62 is up the monitor's buttons do nothing.
  StepReport pressed{StepResult::Done, 0};
  // This hook runs while the monitor-error dialog is up. A drive command issued then returns
  // Skipped and sends nothing.
  ui_.onMonitorError = [&](int) {
    state_.Table(3).pending.run = true;
    pressed = DriveCommand(session_, run_, live_, state_, ui_, 3);
  };
  ui_.continues.push_back(false);
  const StepReport r = MonitorTick(session_, run_, live_, state_, ui_);
  EXPECT_EQ(r.result, StepResult::Unlinked);
  EXPECT_EQ(r.station, 3);
  EXPECT_EQ(ui_.monitorContinueAsked, (std::vector<int>{3}));
  EXPECT_EQ(pressed.result, StepResult::Skipped);
  EXPECT_FALSE(run_.MonitorMode || session_.Linked() || session_.IsOpen());
}

TEST_F(Monitoring, SingleStationExceptionIsShownAsMonitorDialog)
{
  Open({3});
  ASSERT_TRUE(StartSingleStationMonitor(session_, run_, state_, ui_, 3));
  // In single-station mode, an exception is shown as monitor dialog 58 instead of the link
  // commands' message box, and monitoring stays on.
  drives_->Refuse(3, reg::DriveStatus, 0x52);
  EXPECT_EQ(MonitorTick(session_, run_, live_, state_, ui_).result, StepResult::Failed);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"dialog 58"}));
  EXPECT_TRUE(run_.MonitorMode);
}

TEST_F(Monitoring, AllStationsStartOnThePageOfTheFirstThatAnswered)
{
  Open({7, 12});
  // Of the four listed stations only 7 and 12 answer, so the start opens on page 1, the page of
  // station 7. One progress window counts the four link tests.
  StartAllStationMonitor(session_, run_, state_, ui_, {3, 4, 7, 12});
  EXPECT_EQ(state_.page, 1);
  EXPECT_TRUE(state_.Present(7) && state_.Present(12));
  EXPECT_FALSE(state_.Present(3) || state_.Present(4));
  ASSERT_EQ(ui_.progress.size(), 1u);
  EXPECT_EQ(ui_.progress[0].count, 4);
  EXPECT_EQ(ui_.progress[0].steps, 4);
  EXPECT_EQ(ui_.progress[0].lines.back(), "Station_012 ... ... ...");
  EXPECT_TRUE(ui_.messages.empty());
  // Two loopback attempts for each silent station, one for each that answered.
  int loopbacks = 0;
  for (const Seen& s : Requests()) loopbacks += s.function == F08;
  // Silent stations 3 and 4 each get two loopback attempts, and stations 7 and 12 one each: 2 × 2
  // + 2 = 6.
  EXPECT_EQ(loopbacks, 2 * 2 + 2);
}

TEST_F(Monitoring, NoStationAnsweringStillOpensOnTheFirstListedPage)
{
  Open({200});
  // With neither listed station answering, the page is that of station 12 (page 2), and a tick
  // then sends no requests at all.
  StartAllStationMonitor(session_, run_, state_, ui_, {12, 13});
  EXPECT_TRUE(run_.MonitorMode);
  EXPECT_EQ(state_.kind, MonitorKind::All);
  EXPECT_EQ(state_.page, 2);
  EXPECT_FALSE(state_.Present(12) || state_.Present(13));
  EXPECT_TRUE(ui_.messages.empty());
  drives_->ClearRequests();
  EXPECT_EQ(MonitorTick(session_, run_, live_, state_, ui_).result, StepResult::Done);
  EXPECT_TRUE(Requests().empty());
}

TEST_F(Monitoring, AllStationPollAsksOnlyPresentStationsOfThePage)
{
  Open({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  StartAllStationMonitor(session_, run_, state_, ui_, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  state_.page = 2;  // 11, 12 and three panes without a station
  drives_->ClearRequests();
  for (int st : {11, 12}) drives_->Set(st, reg::FrequencyUpper, static_cast<uint16_t>(1000 * st));
  std::vector<int> linking;
  // Page 2 holds only stations 11 and 12, so the poll sends four requests to each, and each
  // station's upper limit comes from its own registers.
  ASSERT_EQ(MonitorTick(session_, run_, live_, state_, ui_, {{}, [&](int st) { linking.push_back(st); }}).result,
            StepResult::Done);
  const auto seen = Requests();
  ASSERT_EQ(seen.size(), 8u);
  EXPECT_EQ(seen[0], (Seen{11, F03, 24, 2}));
  EXPECT_EQ(seen[4], (Seen{12, F03, 24, 2}));
  EXPECT_EQ(state_.Table(11).upperLimit, 11000);
  EXPECT_EQ(state_.Table(12).upperLimit, 12000);
  EXPECT_EQ(linking.front(), 11);
  EXPECT_EQ(linking.back(), 12);
}

TEST_F(Monitoring, CancelledLinkTestsLeaveTheRestOutOfThePoll)
{
  Open({1, 2, 3});
  // Cancelling after the first link-test step leaves stations 2 and 3 untested and not present,
  // but monitoring still starts.
  ui_.cancelAfterSteps = 1;
  StartAllStationMonitor(session_, run_, state_, ui_, {1, 2, 3});
  EXPECT_TRUE(run_.MonitorMode);
  EXPECT_TRUE(state_.Present(1));
  EXPECT_FALSE(state_.Present(2) || state_.Present(3));
  EXPECT_EQ(Requests().size(), 1u);
}

TEST_F(Monitoring, PagesOfTheEntryOneToTwelve)
{
  Open({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  StartAllStationMonitor(session_, run_, state_, ui_, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  struct Page {
    int page;
    std::array<int, 5> stations;
    std::array<bool, 5> present;
  };
  const Page pages[] = {
      {0, {1, 2, 3, 4, 5}, {true, true, true, true, true}},
      {1, {6, 7, 8, 9, 10}, {true, true, true, true, true}},
      {2, {11, 12, 13, 14, 15}, {true, true, false, false, false}},
      {50, {251, 252, 253, 254, 255}, {false, false, false, false, false}},
  };
  // Station 1 answers first, so the start lands on page 0. Page 50 lists 251 to 255, none of them
  // present.
  EXPECT_EQ(state_.page, 0);
  for (const Page& p : pages) {
    state_.page = p.page;
    for (int pane = 1; pane <= 5; ++pane) {
      SCOPED_TRACE(p.page * 10 + pane);
      EXPECT_EQ(state_.PaneStation(pane), p.stations[static_cast<size_t>(pane - 1)]);
      EXPECT_EQ(state_.Present(state_.PaneStation(pane)), p.present[static_cast<size_t>(pane - 1)]);
    }
  }
}

TEST_F(Monitoring, AbortForOneStationDropsOnlyThatStation)
{
  Open({6, 7, 8});
  StartAllStationMonitor(session_, run_, state_, ui_, {6, 7, 8});
  ASSERT_EQ(state_.page, 1);
  drives_->Silent(7, true);
  ui_.continues.push_back(false);
  // In all-station mode, Abort drops only the silent station, reported as StationDropped with its
  // number. The link stays up and the next tick asks only 6 and 8.
  const StepReport r = MonitorTick(session_, run_, live_, state_, ui_);
  EXPECT_EQ(r.result, StepResult::StationDropped);
  EXPECT_EQ(r.station, 7);
  EXPECT_EQ(ui_.monitorContinueAsked, (std::vector<int>{7}));
  EXPECT_FALSE(state_.Present(7));
  EXPECT_TRUE(state_.Present(6) && state_.Present(8));
  EXPECT_TRUE(run_.MonitorMode && session_.Linked());

  drives_->ClearRequests();
  ASSERT_EQ(MonitorTick(session_, run_, live_, state_, ui_).result, StepResult::Done);
  std::set<int> asked;
  for (const Seen& s : Requests()) asked.insert(s.station);
  EXPECT_EQ(asked, (std::set<int>{6, 8}));
}

// A station brought back by its pane's "Link" shows nothing of what it said before it was
// dropped; only its next answer fills the pane, and a poll it does not answer leaves it blank.
TEST_F(Monitoring, RelinkedStationShowsNothingUntilItAnswers)
{
  Open({1, 2});
  StartAllStationMonitor(session_, run_, state_, ui_, {1, 2});
  // The bus voltage is read from DriveValues+3.
  drives_->Set(2, reg::DriveValues + 3, 311);  // bus voltage
  ASSERT_EQ(MonitorTick(session_, run_, live_, state_, ui_).result, StepResult::Done);
  EXPECT_EQ(TextsOf(state_.Table(2)).busVoltage, "311");

  DropStation(state_, 2);
  drives_->Set(2, reg::DriveValues + 3, 298);
  // Relinking clears what the station said before it was dropped, so its texts stay unknown until
  // it answers.
  ASSERT_TRUE(LinkStation(state_, run_, 2));
  StationTexts s = TextsOf(state_.Table(2));
  EXPECT_FALSE(s.known);
  EXPECT_EQ(s.busVoltage, "");
  EXPECT_EQ(s.fault, "");
  EXPECT_FALSE(s.running);

  drives_->Silent(2, true);
  ui_.continues.push_back(true);
  // A failed poll with Continue still leaves the relinked station unknown.
  EXPECT_EQ(MonitorTick(session_, run_, live_, state_, ui_).result, StepResult::Failed);
  EXPECT_FALSE(TextsOf(state_.Table(2)).known);

  drives_->Silent(2, false);
  ASSERT_EQ(MonitorTick(session_, run_, live_, state_, ui_).result, StepResult::Done);
  s = TextsOf(state_.Table(2));
  EXPECT_TRUE(s.known);
  EXPECT_EQ(s.busVoltage, "298");
  EXPECT_TRUE(TextsOf(state_.Table(1)).known);
}

TEST_F(Monitoring, LaterReadFailureSkipsToTheNextStation)
{
  Open({1, 2});
  StartAllStationMonitor(session_, run_, state_, ui_, {1, 2});
  // A refused drive-value read on station 1 shows dialog 58 and ends station 1's step. Station 2
  // is still polled, and the tick as a whole reports Failed.
  drives_->Refuse(1, reg::DriveValues);
  drives_->ClearRequests();
  EXPECT_EQ(MonitorTick(session_, run_, live_, state_, ui_).result, StepResult::Failed);
  std::set<int> asked;
  for (const Seen& s : Requests()) asked.insert(s.station);
  EXPECT_EQ(asked, (std::set<int>{1, 2}));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"dialog 58"}));
}

// ---- client requests

TEST_F(Monitoring, DriveCommandChangesRegister257FromThePendingRequests)
{
  Open({4});
  ASSERT_TRUE(StartSingleStationMonitor(session_, run_, state_, ui_, 4));
  drives_->Set(4, reg::CommandWord, 0x0080);  // S3 switched on by an earlier command
  state_.Table(4).terminals = 0x0004;         // and shown on
  state_.Table(4).pending.toggle[2] = true;
  state_.Table(4).pending.run = true;
  drives_->ClearRequests();
  // The command word is read back from 257 and rewritten with CommandWordOf. Here S3's bit 7 is
  // cleared and run's bit 0 is set, giving 0x0001. Pending requests are then cleared and UiBusy
  // drops.
  EXPECT_EQ(DriveCommand(session_, run_, live_, state_, ui_, 4).result, StepResult::Done);
  const auto seen = Requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], (Seen{4, F03, 257, 1}));
  EXPECT_EQ(seen[1], (Seen{4, F10, 257, 1}));
  EXPECT_EQ(seen[1].values, (std::vector<uint16_t>{0x0001}));
  EXPECT_FALSE(state_.Table(4).pending.Any());
  EXPECT_FALSE(run_.UiBusy);
}

TEST_F(Monitoring, FrequencyAndParameterWritesGoToTheirStation)
{
  Open({1, 2, 3});
  StartAllStationMonitor(session_, run_, state_, ui_, {1, 2, 3});
  drives_->ClearRequests();
  state_.Table(3).frequencyCommand = 4550;
  // The frequency command is written with one single-register write to 258 of station 3 only.
  EXPECT_EQ(FrequencyWrite(session_, run_, live_, state_, ui_, 3).result, StepResult::Done);
  EXPECT_EQ(Requests(), (std::vector<Seen>{{3, F06, 258, 1}}));
  EXPECT_EQ(drives_->Get(3, reg::FrequencyCommand), 4550);
  EXPECT_EQ(drives_->Get(2, reg::FrequencyCommand), 0);
}

TEST_F(Monitoring, ZeroForParameterZeroKeepsTheUpperLimit)
{
  Open({1});
  ASSERT_TRUE(StartSingleStationMonitor(session_, run_, state_, ui_, 1));
  drives_->Set(1, reg::FrequencyUpper, 5000);
  drives_->ClearRequests();
  state_.Table(1).selectedCode = 0;
  state_.Table(1).enteredValue = 0;
  // Writing 0 to parameter 0 is wrapped in a read of 24 before it and a rewrite of the value read
  // (5000) after it, so the upper limit keeps its value.
  EXPECT_EQ(MonitorParameterWrite(session_, run_, live_, state_, ui_, 1).result, StepResult::Done);
  const auto seen = Requests();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], (Seen{1, F03, 24, 1}));
  EXPECT_EQ(seen[1], (Seen{1, F10, 0, 1}));
  EXPECT_EQ(seen[2], (Seen{1, F10, 24, 1}));
  EXPECT_EQ(seen[2].values, (std::vector<uint16_t>{5000}));
  // Any other value is written alone.
  drives_->ClearRequests();
  state_.Table(1).enteredValue = 1;
  EXPECT_EQ(MonitorParameterWrite(session_, run_, live_, state_, ui_, 1).result, StepResult::Done);
  EXPECT_EQ(Requests(), (std::vector<Seen>{{1, F10, 0, 1}}));
}

TEST_F(Monitoring, WriteTimeOutWhileMonitoringAsksWithTheStation)
{
  Open({1, 2});
  StartAllStationMonitor(session_, run_, state_, ui_, {1, 2});
  drives_->Silent(2, true);
  ui_.continues.push_back(false);
  // A write that times out during all-station monitoring asks the monitor-continue question for
  // that station. Abort drops only station 2.
  EXPECT_EQ(FrequencyWrite(session_, run_, live_, state_, ui_, 2).result, StepResult::StationDropped);
  EXPECT_EQ(ui_.monitorContinueAsked, (std::vector<int>{2}));
  EXPECT_FALSE(state_.Present(2));
  EXPECT_TRUE(state_.Present(1));
}

class OnlineWrites : public Monitoring {
protected:
  // Each test starts from a freshly reset project with station 1 open and linked, document tables
  // reinitialised, and online editing on.
  void SetUp() override
  {
    Open({1});
    project_.LadderPage = false;
    ResetForNew(project_, run_);
    ReinitialiseDocumentTables(project_);
    run_.OnlineEdit = true;
  }
};

TEST_F(OnlineWrites, FactoryResetAsksFirstAndReadsZeroAfterwards)
{
  // 15-06 always asks question 6023 first. On yes it writes one register at 142, sets the
  // project's 15-06 setting to 0, and shows dialog 55.
  project_.ParameterTable[15][6].Setting = 7;
  ui_.yesNo.push_back(true);
  const OnlineWrite w = OnlineParameterWrite(session_, project_, run_, live_, state_, ui_, 1506, 1112);
  EXPECT_TRUE(w.written);
  EXPECT_EQ(ui_.yesNoAsked, (std::vector<int>{6023}));
  EXPECT_EQ(Requests(), (std::vector<Seen>{{1, F10, 142, 1}}));
  EXPECT_EQ(project_.ParameterTable[15][6].Setting, 0);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"dialog 55"}));

  ui_.yesNo.push_back(true);
  ASSERT_TRUE(OnlineParameterWrite(session_, project_, run_, live_, state_, ui_, 1506, 1110).written);
  // The value 1110 sets Base50Hz and 1111 clears it.
  EXPECT_TRUE(project_.Base50Hz);
  ui_.yesNo.push_back(true);
  ASSERT_TRUE(OnlineParameterWrite(session_, project_, run_, live_, state_, ui_, 1506, 1111).written);
  EXPECT_FALSE(project_.Base50Hz);
}

TEST_F(OnlineWrites, NoOrZeroSendsNothing)
{
  // A No answer, the value 0, and online editing switched off each send nothing.
  ui_.yesNo.push_back(false);
  EXPECT_FALSE(OnlineParameterWrite(session_, project_, run_, live_, state_, ui_, 1506, 1111).written);
  EXPECT_FALSE(OnlineParameterWrite(session_, project_, run_, live_, state_, ui_, 1506, 0).written);
  run_.OnlineEdit = false;
  EXPECT_FALSE(OnlineParameterWrite(session_, project_, run_, live_, state_, ui_, 302, 50).written);
  EXPECT_TRUE(Requests().empty());
}

TEST_F(OnlineWrites, OtherParametersBecomeTheProjectsValue)
{
  project_.ProjectModified = false;
  // Code 302 maps to ParameterTable[3][2], that is group code/100 and index code%100. The write
  // marks the project modified and reaches the drive's register.
  ASSERT_TRUE(OnlineParameterWrite(session_, project_, run_, live_, state_, ui_, 302, 50).written);
  EXPECT_EQ(project_.ParameterTable[3][2].Setting, 50);
  EXPECT_TRUE(project_.ProjectModified);
  EXPECT_EQ(drives_->Get(1, link::ParameterRegister(302)), 50);
}

TEST_F(OnlineWrites, TimeOutWhileMonitoringAbortUnlinks)
{
  run_.MonitorMode = true;
  state_.kind = MonitorKind::Ladder;
  drives_->Silent(1, true);
  ui_.continues.push_back(false);
  const OnlineWrite w = OnlineParameterWrite(session_, project_, run_, live_, state_, ui_, 302, 50);
  EXPECT_EQ(w.result, StepResult::Unlinked);
  // After an Abort the project keeps the setting it had after the reset, 100.
  EXPECT_EQ(project_.ParameterTable[3][2].Setting, 100);  // the project is as it was
  EXPECT_FALSE(session_.Linked() || run_.MonitorMode);
}

TEST_F(OnlineWrites, TimeOutOfflineShowsTheTimeOutDialog)
{
  // Outside monitor mode a timeout shows dialog 5 and keeps the link.
  drives_->Silent(1, true);
  const OnlineWrite w = OnlineParameterWrite(session_, project_, run_, live_, state_, ui_, 302, 50);
  EXPECT_EQ(w.result, StepResult::Failed);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"dialog 5"}));
  EXPECT_TRUE(session_.Linked());
}

TEST_F(OnlineWrites, BlockWriteSendsOnlyThePresetRegisters)
{
  struct Case {
    ElementKind kind;
    int n;
    std::vector<Seen> requests;
  };
  // An analog compare first reads the upper frequency its limits are relative to.
  const Case cases[] = {
      {ElementKind::T, 3, {{1, F10, 608 + 5 * 3, 2}}},
      {ElementKind::C, 2, {{1, F10, 650 + 4 * 2, 1}}},
      {ElementKind::F, 1, {{1, F10, 712 + 6 * 1, 4}}},
      {ElementKind::G, 4, {{1, F03, 24, 2}, {1, F10, 702 + 3 * 4, 2}}},
      {ElementKind::H, 2, {{1, F10, 681 + 5 * 2, 2}}},
  };
  run_.MonitorMode = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(BlockInfoOf(c.kind)->name);
    drives_->ClearRequests();
    project_.ProjectModified = false;
    run_.ChangedBlockKind = DocumentBlockCode(c.kind);
    run_.ChangedBlockNumber = c.n;
    const OnlineWrite w = OnlineBlockWrite(session_, project_, run_, live_, state_, ui_);
    EXPECT_TRUE(w.written);
    EXPECT_EQ(Requests(), c.requests);
    EXPECT_TRUE(project_.ProjectModified);
  }
  // The progress window is closed by the end, and each write showed one step.
  EXPECT_FALSE(ui_.progressOpen);
  EXPECT_EQ(ui_.progress.back().steps, 1);
}

TEST_F(OnlineWrites, CounterPresetCarriesTheProgramsValue)
{
  // Counter 2 preset 1234 in BCD (d1, d2), as the coil dialog stores it.
  auto& entry = project_.Ladder.CounterTable[2];
  entry.d[1] = 0x12;
  entry.d[2] = 0x34;
  run_.ChangedBlockKind = DocumentBlockCode(ElementKind::C);
  run_.ChangedBlockNumber = 2;
  ASSERT_TRUE(OnlineBlockWrite(session_, project_, run_, live_, state_, ui_).written);
  // The single register written is word 2 of this counter's encoded block; checking that it is
  // nonzero shows that the preset really travels.
  const std::vector<uint16_t> expected = link::EncodeBlock(project_.Ladder, ElementKind::C, 2, kDefaultUpperLimit);
  EXPECT_EQ(Requests().front().values, (std::vector<uint16_t>{expected[2]}));
  EXPECT_NE(expected[2], 0);
}

}  // namespace
}  // namespace fv::monitor
