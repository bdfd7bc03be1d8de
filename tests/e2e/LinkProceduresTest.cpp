// The online procedures (link, read, write, run/stop/clear, password) against fvdrive on a
// pseudo-terminal, answered by the scripted LinkUi; injected faults must leave the project as it
// was, byte for byte.
#include <gtest/gtest.h>

#include "DriveProcess.h"
#include "link/LinkProcedures.h"
#include "link/LinkSupport.h"
#include "link/RegisterMap.h"
#include "link/VersionText.h"
#include "project/ParameterTable.h"
#include "project/ProjectFile.h"
#include "project/ProjectReset.h"
#include "tests/support/ScriptedLinkUi.h"
#include "tests/unit/ladder/ProgramBuilder.h"

namespace fv::e2e {
namespace {

using link::LinkMessage;
using link::ProcedureResult;
namespace reg = link::reg;
namespace lui = link::ui;

constexpr int kModel = 1205;  // the project's default model
constexpr uint16_t kRegister311 = 35;

// Each test owns one fvdrive process, a session, a project, run state and the scripted UI; drive_
// is set only by Start, so a test that calls neither Start nor StartLinked has no port behind the
// session, which is what CommandsNeedTheLink relies on.
class LinkProcedures : public ::testing::Test {
protected:
  // Appends the model after the caller's arguments, starts fvdrive and makes its pseudo-terminal
  // the only entry of the port table; nothing is opened or linked yet. An ASSERT failing inside
  // this helper ends only the helper, not the calling test.
  void Start(std::vector<std::string> args)
  {
    args.insert(args.end(), {"--model", std::to_string(kModel)});
    drive_ = std::make_unique<DriveProcess>(std::move(args));
    ASSERT_TRUE(drive_->Started());
    session_.SetPorts(link::PortTable({drive_->Link()}));
  }
  // A linked session on one station (its identity read).
  void StartLinked(std::vector<std::string> args, const std::string& station = "1")
  {
    // After Start, LinkStations reads the station's identity; the default "1" needs the drive to
    // answer at address 1.
    Start(std::move(args));
    ASSERT_EQ(link::LinkStations(session_, run_, ui_, station, false), ProcedureResult::Done);
  }
  // Sets the page kind first, then resets project and run state and rebuilds the document tables;
  // tests use this order for every fresh ladder or parameter project.
  void NewProject(bool ladder)
  {
    project_.LadderPage = ladder;
    ResetForNew(project_, run_);
    ReinitialiseDocumentTables(project_);
  }
  uint16_t DriveRegister(int station, uint16_t r)
  {
    // Changes the session's current station as a side effect, which later procedures such as
    // LadderClear and VerifyWrite act on, so tests set the station again where it matters.
    session_.SetStation(station);
    EXPECT_EQ(session_.Request([r](link::CommPg& c) { return c.ReadRegisters(r, 1); }), link::LinkResult::Ok);
    // Value holds the single register just read; on a failed request the EXPECT records the
    // failure and whatever Value holds is returned.
    return session_.Value();
  }
  // Messages other than the progress of the run.
  std::vector<std::string> Shown() const { return ui_.Shown(); }

  std::unique_ptr<DriveProcess> drive_;
  link::LinkSession session_;
  ProjectData project_;
  RunState run_;
  // Holds the scripted answers (passwords, yesNo, continues, stationPicks, cancelAfterSteps) and
  // records what was asked, shown and stepped; tests clear parts of it between procedures.
  test::ScriptedLinkUi ui_;
};

TEST_F(LinkProcedures, SeveralStationsAbsentOnesBecomeZeroFirstAnsweringIsCurrent)
{
  Start({"--stations", "3,7"});
  // "1,3,5-12" expands to ten addresses, 1, 3 and 5 to 12, while the drive answers only 3 and 7.
  ASSERT_EQ(link::LinkStations(session_, run_, ui_, "1,3,5-12", false), ProcedureResult::Done);
  EXPECT_TRUE(session_.Linked());
  EXPECT_TRUE(run_.StationLinked);
  // One slot per address in list order, absent ones holding 0: slot 1 is address 3, slot 4 is
  // address 7.
  EXPECT_EQ(session_.stations, (std::vector<int>{0, 3, 0, 0, 7, 0, 0, 0, 0, 0}));
  // The current station is the first that answered, 3, not the first asked.
  EXPECT_EQ(session_.Station(), 3);
  ASSERT_EQ(ui_.progress.size(), 1u);
  EXPECT_EQ(ui_.progress[0].count, 10);
  EXPECT_EQ(ui_.progress[0].steps, 10);
  EXPECT_EQ(ui_.progress[0].lines.front(), "Station_001 ... ... ...");
  EXPECT_EQ(ui_.progress[0].lines.back(), "Station_012 ... ... ...");
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_FALSE(ui_.waitOpen);
}

TEST_F(LinkProcedures, AllStationsWithOnlyStation17)
{
  Start({"--stations", "17"});
  ASSERT_EQ(link::LinkStations(session_, run_, ui_, "", true), ProcedureResult::Done);
  ASSERT_EQ(session_.stations.size(), 254u);
  // Slot i stands for address i + 1, so only slot 16 holds 17.
  for (int i = 0; i < 254; ++i) EXPECT_EQ(session_.stations[static_cast<size_t>(i)], i == 16 ? 17 : 0) << i;
  EXPECT_EQ(session_.Station(), 17);
}

TEST_F(LinkProcedures, SeparatorsOnlyTestEveryAddressWithoutProgress)
{
  Start({"--stations", "1-254"});
  // A list of separators names no address: every address is tested, the stations list stays empty,
  // no progress dialog opens, and with all of 1..254 answering the current station ends as 254.
  ASSERT_EQ(link::LinkStations(session_, run_, ui_, ",-,", false), ProcedureResult::Done);
  EXPECT_TRUE(session_.Linked());
  EXPECT_TRUE(session_.stations.empty());
  EXPECT_EQ(session_.Station(), 254);
  EXPECT_TRUE(ui_.progress.empty());
}

TEST_F(LinkProcedures, CancelledStationScanLinksNothing)
{
  Start({"--stations", "1-3"});
  // The scripted UI cancels after the first progress step; the link ends Cancelled with the port
  // closed, no message and no dialog left open.
  ui_.cancelAfterSteps = 1;
  EXPECT_EQ(link::LinkStations(session_, run_, ui_, "1-3", false), ProcedureResult::Cancelled);
  EXPECT_FALSE(session_.Linked());
  EXPECT_FALSE(session_.IsOpen());
  EXPECT_FALSE(run_.StationLinked);
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_FALSE(ui_.progressOpen);
  EXPECT_FALSE(ui_.waitOpen);
}

TEST_F(LinkProcedures, NoStationAnswersTimeOutAndUnlinked)
{
  Start({"--stations", "9"});
  // Neither asked address answers (the drive has only 9), so the link fails with the time-out
  // message "dialog 5" and closes the port.
  EXPECT_EQ(link::LinkStations(session_, run_, ui_, "1,2", false), ProcedureResult::Failed);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"dialog 5"}));
  EXPECT_FALSE(session_.Linked());
  EXPECT_FALSE(session_.IsOpen());
  EXPECT_FALSE(run_.StationLinked);
}

TEST_F(LinkProcedures, SingleStationReadsIdentity)
{
  // Station 5's entry gives horsepower 201 and version 1234, which VersionText renders as "Ver:
  // 12.34"; station 2 also answers but is not asked.
  Start({"--stations", "2", "--station", "5:201:1234:0"});
  // Set beforehand so that the link clearing it is seen.
  run_.LadderRunning = true;
  ASSERT_EQ(link::LinkStations(session_, run_, ui_, "5", false), ProcedureResult::Done);
  EXPECT_EQ(link::VersionText(session_.driveVersion), "Ver: 12.34");
  EXPECT_EQ(session_.driveHorsepower, 201);
  EXPECT_FALSE(run_.LadderRunning);  // the drive's ladder is stopped
  // A single station shows the wait box once and no progress dialog.
  EXPECT_TRUE(ui_.progress.empty());
  EXPECT_EQ(ui_.waitShown, 1);

  // Unlink clears the link, closes the port and resets run_.StationLinked.
  link::Unlink(session_, run_);
  EXPECT_FALSE(session_.Linked());
  EXPECT_FALSE(session_.IsOpen());
  EXPECT_FALSE(run_.StationLinked);
}

TEST_F(LinkProcedures, ExceptionOnVersionReadLeavesUnlinked)
{
  // The injected exception hits the version read of the link; its reply shows as "Address Error !"
  // and the port is closed again.
  Start({"--stations", "1", "--fault", "exception=135:0x52"});
  EXPECT_EQ(link::LinkStations(session_, run_, ui_, "1", false), ProcedureResult::Failed);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Address Error !"}));
  EXPECT_FALSE(session_.Linked());
  EXPECT_FALSE(session_.IsOpen());
}

TEST_F(LinkProcedures, PortThatCannotOpenNamesItsNumber)
{
  // Port 5 is selected and its path does not exist; the one message carries the number 5 under the
  // communication caption.
  session_.SetPorts(link::PortTable({"/dev/null-none", "", "", "", "/nonexistent/tty"}));
  session_.settings.port = 5;
  EXPECT_EQ(link::LinkStations(session_, run_, ui_, "1", false), ProcedureResult::Failed);
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].id, lui::PortOpenFailText);
  EXPECT_EQ(ui_.messages[0].number, 5);
  EXPECT_EQ(ui_.messages[0].captionId, lui::CommunicationCaption);
}

// --- Read --------------------------------------------------------------------------------

// A ladder in the drive: written there through a Write of a known project.
void SampleLadder(ProjectData& p)
{
  test::Rung(p.Ladder, 0, "I1", "i2", "--", "Q1");
  test::Rung(p.Ladder, 1, "M3", "--", "--", "T1");
  p.Ladder.RebuildJunctions();
}

TEST_F(LinkProcedures, LadderReadWithoutPasswordAsksNone)
{
  StartLinked({"--stations", "1"});
  NewProject(true);
  SampleLadder(project_);
  // The Write puts SampleLadder in the drive; a copy of its cells is kept to compare with what the
  // Read brings back.
  ASSERT_EQ(link::WriteTransfer(session_, project_, run_, ui_, "1", false).result, ProcedureResult::Done);
  const LadderProgram written = project_.Ladder;

  NewProject(false);  // a parameter project named Pump.qpr
  project_.ProjectFileName = "Pump.qpr";
  // The Read lands in a parameter project, so it switches the page to ladder, renames Pump.qpr to
  // Pump.plc and marks the project modified.
  const link::ReadReport r = link::ReadTransfer(session_, project_, run_, ui_, {1, true});
  ASSERT_EQ(r.result, ProcedureResult::Done);
  // The drive was started without --password, so no password dialog appears.
  EXPECT_TRUE(ui_.passwordAsked.empty());
  EXPECT_TRUE(r.pageSwitched);
  EXPECT_TRUE(project_.LadderPage);
  EXPECT_EQ(project_.ProjectFileName, "Pump.plc");
  EXPECT_TRUE(project_.ProjectModified);
  EXPECT_EQ(project_.Ladder.cells, written.cells);
  EXPECT_EQ(ContactText(project_.Ladder.Line(0)), "I1");
  EXPECT_EQ(CoilText(project_.Ladder.Line(1) + kCoilTypeOffset), "T1");
  // ui_.progress was not cleared after the Write, so the six Write titles come first, then the six
  // of the Read.
  std::vector<std::string> texts;
  for (const auto& p : ui_.progress) texts.push_back(p.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Write Ladder To Module...", "Write Timer Function To Module...",
                                              "Write Counter Function To Module...", "Write Analog Function To Module...",
                                              "Write Encoder Compare Function To Module...",
                                              "Write Control Function To Module...", "Read Ladder .....",
                                              "Read Timer Function...", "Read Counter Function...",
                                              "Read Analog Function...", "Read Encoder Compare Function...",
                                              "Read Control Function..."}));
}

TEST_F(LinkProcedures, LadderReadWithPassword)
{
  // The drive holds password 4321; each Read asks for it once.
  StartLinked({"--stations", "1", "--password", "4321"});
  NewProject(true);
  SampleLadder(project_);
  ASSERT_EQ(link::WriteTransfer(session_, project_, run_, ui_, "1", false).result, ProcedureResult::Done);
  NewProject(true);
  project_.ProjectModified = false;
  const std::string before = EncodeProject(project_);

  // A wrong answer fails the Read with "Password Error!!" under the error caption and leaves the
  // encoded project and its modified flag as they were.
  ui_.passwords = {1234};  // wrong
  EXPECT_EQ(link::ReadTransfer(session_, project_, run_, ui_, {1, true}).result, ProcedureResult::Failed);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Password Error!!"}));
  EXPECT_EQ(ui_.messages.back().captionId, lui::ErrorMessageCaption);
  EXPECT_EQ(EncodeProject(project_), before);
  EXPECT_FALSE(project_.ProjectModified);

  ui_.passwords = {4321};
  EXPECT_EQ(link::ReadTransfer(session_, project_, run_, ui_, {1, true}).result, ProcedureResult::Done);
  // Two Reads reached the password dialog, one entry each.
  EXPECT_EQ(ui_.passwordAsked, (std::vector<int>{lui::PasswordDialog, lui::PasswordDialog}));
  EXPECT_EQ(CoilText(project_.Ladder.Line(1) + kCoilTypeOffset), "T1");

  // Cancel at the password dialog ends Cancelled with no further message: the count stays at the
  // one from the wrong try.
  ui_.passwords = {std::nullopt};  // Cancel
  EXPECT_EQ(link::ReadTransfer(session_, project_, run_, ui_, {1, true}).result, ProcedureResult::Cancelled);
  EXPECT_EQ(ui_.messages.size(), 1u);
}

TEST_F(LinkProcedures, ParametersFromOldModuleConvertOverRangeValues)
{
  // 2.20 is an old module for Read: 3-11 = 25.0 % asks, No stores 5.0 %.
  // 5-10 outside 1..9999 reads as 1.000 %, 5-11 above 4 as 0.
  StartLinked({"--stations", "1", "--version", "220", "--set", std::to_string(kRegister311) + "=250", "--set",
               "158=0", "--set", "159=7"});
  NewProject(false);
  // No to the old-module question.
  ui_.yesNo = {false};
  const link::ReadReport r = link::ReadTransfer(session_, project_, run_, ui_, {1, false});
  ASSERT_EQ(r.result, ProcedureResult::Done);
  EXPECT_EQ(ui_.yesNoAsked, (std::vector<int>{lui::OldModuleQuestion}));
  // 250 (25.0 %) read from kRegister311 is stored as 50 (5.0 %) after No.
  EXPECT_EQ(project_.ParameterTable[3][11].Setting, 50);
  // 5-10 was 0 in the drive, outside 1..9999, so it reads as 1000.
  EXPECT_EQ(project_.ParameterTable[5][10].Setting, 1000);
  // 5-11 was 7, above 4, so it reads as 0.
  EXPECT_EQ(project_.ParameterTable[5][11].Setting, 0);
  // 15-00 and 15-01 take the drive's model and its version 220.
  EXPECT_EQ(project_.ParameterTable[15][0].Setting, kModel);
  EXPECT_EQ(project_.ParameterTable[15][1].Setting, 220);
  ASSERT_EQ(ui_.progress.size(), 1u);
  EXPECT_EQ(ui_.progress[0].count, 156);
  EXPECT_EQ(ui_.progress[0].lines[37], "Read Inverter Function Parameter..., 3-11");

  ui_.yesNo = {true};  // Yes keeps 25.0 %
  ASSERT_EQ(link::ReadTransfer(session_, project_, run_, ui_, {1, false}).result, ProcedureResult::Done);
  EXPECT_EQ(project_.ParameterTable[3][11].Setting, 250);
}

// A parameter Read makes the project the drive's model: 0-01's default is 440.0 V for a 400 V
// drive read into a project of the 200 V model 1205.
TEST_F(LinkProcedures, ParameterReadTakesTheDrivesModel)
{
  // Station 1 reports horsepower 401 while the project starts as model 1205, whose 0-01 default is
  // 2200.
  StartLinked({"--stations", "2", "--station", "1:401"});
  NewProject(false);
  ASSERT_EQ(project_.ParameterTable[0][1].DefaultValue, 2200);
  ASSERT_EQ(link::ReadTransfer(session_, project_, run_, ui_, {1, false}).result, ProcedureResult::Done);
  // After the Read the session, the project's horsepower code and 15-00's setting and default all
  // hold 401, and 0-01's default follows to 4400.
  EXPECT_EQ(session_.driveHorsepower, 401);
  EXPECT_EQ(project_.HorsepowerCode, 401);
  EXPECT_EQ(project_.ParameterTable[15][0].Setting, 401);
  EXPECT_EQ(project_.ParameterTable[15][0].DefaultValue, 401);
  EXPECT_EQ(project_.ParameterTable[0][1].DefaultValue, 4400);
}

TEST_F(LinkProcedures, ParametersToNewModuleSendFiveTenthsOnceAWrite)
{
  // Write counts 2.20 as a new module: 3-11 above 20.0 % goes out as 5.0 %, told once.
  Start({"--stations", "1-2", "--version", "220", "--set", "158=500", "--set", "159=3"});
  ASSERT_EQ(link::LinkStations(session_, run_, ui_, "1-2", false), ProcedureResult::Done);
  NewProject(false);
  project_.ParameterTable[3][11].Setting = 250;
  project_.ParameterTable[5][10].Setting = 0;   // goes out as 1.000 %
  project_.ParameterTable[5][11].Setting = 9;   // goes out as 0
  const std::string before = EncodeProject(project_);
  // The link's progress is dropped so only the Write's two dialogs, one per station, are counted.
  ui_.progress.clear();
  const link::WriteReport w = link::WriteTransfer(session_, project_, run_, ui_, "1-2", false);
  ASSERT_EQ(w.result, ProcedureResult::Done);
  EXPECT_EQ(w.written, (std::vector<int>{1, 2}));
  // Only one message for two stations: the new-module notice is shown once per Write.
  EXPECT_EQ(Shown().size(), 1u);
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].id, lui::NewModuleNotice);
  // Both drives got 3-11 as 50; station 2 also got 5-10 as 1000 and 5-11 as 0, replacing the
  // preloaded 500 and 3.
  EXPECT_EQ(DriveRegister(1, kRegister311), 50);
  EXPECT_EQ(DriveRegister(2, kRegister311), 50);
  EXPECT_EQ(DriveRegister(2, 158), 1000);
  EXPECT_EQ(DriveRegister(2, 159), 0);
  // The conversion applies only to what is sent: the project keeps 250 and encodes exactly as
  // before.
  EXPECT_EQ(project_.ParameterTable[3][11].Setting, 250);
  EXPECT_EQ(EncodeProject(project_), before);
  ASSERT_EQ(ui_.progress.size(), 2u);
  // 145 parameters written per station.
  for (const auto& p : ui_.progress) EXPECT_EQ(p.count, 145);
}

// The read-back after a Write: 3-11 went out converted (25.0 % as 5.0 %) and is not a
// difference; 6-00, which the drive dropped, is, with the values sent and held.
TEST_F(LinkProcedures, VerifyComparesWhatWasSentWithWhatTheDriveHolds)
{
  // Register 62 starts at 4 and the drive ignores writes to it, so 6-00 = 2 is sent while 4 stays
  // held.
  StartLinked({"--stations", "1", "--version", "230", "--set", "62=4", "--ignore-write", "62"});
  NewProject(false);
  project_.ParameterTable[3][11].Setting = 250;
  project_.ParameterTable[6][0].Setting = 2;
  const std::string before = EncodeProject(project_);
  ASSERT_EQ(link::WriteTransfer(session_, project_, run_, ui_, "1", false).result, ProcedureResult::Done);
  // Clears the Write's progress so only the verify's single dialog of 145 steps is counted.
  ui_.progress.clear();
  const link::VerifyReport v = link::VerifyWrite(session_, project_, run_, ui_);
  ASSERT_EQ(v.result, ProcedureResult::Done);
  ASSERT_EQ(v.differences.size(), 1u);
  EXPECT_EQ(v.differences[0].name, "6-00");
  EXPECT_TRUE(v.differences[0].parameter);
  // code is 6-00 as the number 600; sent is the value written, read what the drive holds.
  EXPECT_EQ(v.differences[0].code, 600);
  EXPECT_EQ(v.differences[0].sent, 2);
  EXPECT_EQ(v.differences[0].read, 4);
  ASSERT_EQ(ui_.progress.size(), 1u);
  EXPECT_EQ(ui_.progress[0].count, 145);
  // Verifying only reads; the project encodes as before.
  EXPECT_EQ(EncodeProject(project_), before);

  // Nothing answers the broadcast address, so nothing can be compared.
  session_.SetStation(0);
  EXPECT_EQ(link::VerifyWrite(session_, project_, run_, ui_).result, ProcedureResult::Failed);
}

TEST_F(LinkProcedures, AbsentStationAsksToContinueAndReachesTheNext)
{
  Start({"--stations", "1,3"});
  ASSERT_EQ(link::LinkStations(session_, run_, ui_, "1,2,3", false), ProcedureResult::Done);
  NewProject(false);
  project_.ParameterTable[3][11].Setting = 120;  // something other than the drive's 5.0 %
  // Yes to the time-out question for station 2: it is skipped and station 3 is still written.
  ui_.continues = {true};
  const link::WriteReport w = link::WriteTransfer(session_, project_, run_, ui_, "1,2,3", false);
  EXPECT_EQ(w.result, ProcedureResult::Done);
  EXPECT_EQ(w.written, (std::vector<int>{1, 3}));
  // The continue dialog is the time-out kind, asked once, for station 2 only.
  EXPECT_EQ(ui_.continueAsked, (std::vector<std::pair<int, bool>>{{lui::ContinueTimeOutDialog, true}}));
  EXPECT_EQ(ui_.continueStations, (std::vector<int>{2}));
  EXPECT_TRUE(ui_.messages.empty());
  // Every station of the Write with how it ended and what it took of the 145 parameters.
  ASSERT_EQ(w.stations.size(), 3u);
  EXPECT_EQ(w.stations[0].end, link::StationWriteEnd::Written);
  EXPECT_EQ(w.stations[0].done, 145);
  EXPECT_EQ(w.stations[1].end, link::StationWriteEnd::Skipped);
  EXPECT_EQ(w.stations[1].done, 0);
  EXPECT_EQ(w.stations[2].end, link::StationWriteEnd::Written);
  // WriteSummary groups the stations by how each ended.
  EXPECT_EQ(link::WriteSummary(ui_, w), "Written: 1, 3\nSkipped: 2");
  // Station 3 got 120 after station 2 was skipped.
  EXPECT_EQ(DriveRegister(3, kRegister311), 120);
}

TEST_F(LinkProcedures, AbortAtAnAbsentStationStops)
{
  Start({"--stations", "1,3"});
  ASSERT_EQ(link::LinkStations(session_, run_, ui_, "1,2,3", false), ProcedureResult::Done);
  NewProject(false);
  // No at station 2 ends the Write Failed: 1 written, 2 failed, 3 never reached.
  ui_.continues = {false};
  const link::WriteReport w = link::WriteTransfer(session_, project_, run_, ui_, "1,2,3", false);
  EXPECT_EQ(w.result, ProcedureResult::Failed);
  EXPECT_EQ(w.written, (std::vector<int>{1}));
  EXPECT_EQ(link::WriteSummary(ui_, w), "Written: 1\nFailed: 2\nNot written: 3");
}

TEST_F(LinkProcedures, HorsepowerMismatchIsRefused)
{
  // Station 2 reports horsepower 201, not the project's model; station 1 keeps the default.
  Start({"--stations", "1", "--station", "2:201"});
  ASSERT_EQ(link::LinkStations(session_, run_, ui_, "1-2", false), ProcedureResult::Done);
  NewProject(false);
  ui_.continues = {true};
  // Station 2 is refused with HorsepowerErrorText naming it, then the plain continue dialog, not
  // the time-out one, is asked; Yes still leaves only station 1 written.
  const link::WriteReport w = link::WriteTransfer(session_, project_, run_, ui_, "1-2", false);
  EXPECT_EQ(w.written, (std::vector<int>{1}));
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].id, lui::HorsepowerErrorText);
  EXPECT_EQ(ui_.messages[0].station, 2);
  EXPECT_EQ(ui_.continueAsked, (std::vector<std::pair<int, bool>>{{lui::ContinueDialog, false}}));
  EXPECT_EQ(ui_.continueStations, (std::vector<int>{2}));
}

TEST_F(LinkProcedures, DoubleUsedTimerIsRefusedAndNothingWritten)
{
  StartLinked({"--stations", "1"});
  NewProject(true);
  test::Coil(project_.Ladder, 0, "T1");
  test::Coil(project_.Ladder, 4, "T1");
  const link::WriteReport w = link::WriteTransfer(session_, project_, run_, ui_, "1", false);
  EXPECT_EQ(w.result, ProcedureResult::Failed);
  EXPECT_TRUE(w.written.empty());
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Double Used !!\nT1 "}));
  EXPECT_TRUE(ui_.progress.empty());
  EXPECT_EQ(DriveRegister(1, reg::LadderFrame(0)), 0);
}

TEST_F(LinkProcedures, RunStopAndClearRegisters)
{
  StartLinked({"--stations", "1-2"}, "1-2");
  NewProject(true);
  SampleLadder(project_);
  // Only station 2 receives the ladder.
  ASSERT_EQ(link::WriteTransfer(session_, project_, run_, ui_, "2", false).result, ProcedureResult::Done);

  // The picker answers station 2; Run sets that station's RunState register to 1 while station 1
  // stays 0.
  ui_.stationPicks = {2};
  ASSERT_EQ(link::RunLadder(session_, project_, run_, ui_), ProcedureResult::Done);
  EXPECT_EQ(ui_.pickAsked, (std::vector<int>{lui::RunText}));
  EXPECT_EQ(DriveRegister(2, reg::RunState), 1);
  EXPECT_EQ(DriveRegister(1, reg::RunState), 0);

  ui_.stationPicks = {2};
  ASSERT_EQ(link::StopLadder(session_, project_, run_, ui_), ProcedureResult::Done);
  EXPECT_EQ(ui_.pickAsked.back(), lui::StopText);
  EXPECT_EQ(DriveRegister(2, reg::RunState), 0);

  ui_.stationPicks = {std::nullopt};  // Cancel sends nothing
  EXPECT_EQ(link::RunLadder(session_, project_, run_, ui_), ProcedureResult::Cancelled);
  EXPECT_EQ(DriveRegister(2, reg::RunState), 0);

  // Station 2 holds the written ladder before the Clear; LadderClear acts on the current station,
  // set here to 2.
  ASSERT_NE(DriveRegister(2, reg::LadderFrame(0)), 0);
  session_.SetStation(2);
  ASSERT_EQ(link::LadderClear(session_, run_, ui_), ProcedureResult::Done);
  // The three picks so far are Run, Stop and the cancelled Run; Clear added none.
  EXPECT_TRUE(ui_.pickAsked.size() == 3u);  // no picker, no question
  // Every ladder frame of station 2 reads 0.
  for (int f = 0; f < reg::LadderFrames; ++f) EXPECT_EQ(DriveRegister(2, reg::LadderFrame(f)), 0) << f;
  EXPECT_TRUE(ui_.messages.empty());

  // A broadcast Write leaves address 0 current; a Clear after it erases station 1 only.
  ASSERT_EQ(link::WriteTransfer(session_, project_, run_, ui_, ",", false).result, ProcedureResult::Done);
  ASSERT_EQ(session_.Station(), link::kBroadcastStation);
  ASSERT_EQ(link::LadderClear(session_, run_, ui_), ProcedureResult::Done);
  EXPECT_EQ(DriveRegister(1, reg::LadderFrame(0)), 0);
  EXPECT_NE(DriveRegister(2, reg::LadderFrame(0)), 0);
}

TEST_F(LinkProcedures, PasswordSetAndClear)
{
  StartLinked({"--stations", "1"});
  // No password yet: asked once, no confirmation.
  ui_.passwords = {77};
  ASSERT_EQ(link::PasswordSet(session_, run_, ui_), ProcedureResult::Done);
  EXPECT_EQ(ui_.passwordAsked, (std::vector<int>{lui::PasswordDialog}));
  EXPECT_EQ(DriveRegister(1, reg::Password), 77);

  // With one: the old one must match (a wrong try is told and retried), the new one confirmed.
  ui_.passwordAsked.clear();
  // Old-password tries are 12, which is wrong and is shown and retried, then 77; the new password
  // is 9999, and passwords supplies the matching confirmation 9999.
  ui_.passwordChanges = {test::ScriptedLinkUi::PasswordChange{{12, 77}, 9999}};
  ui_.passwords = {9999};
  ASSERT_EQ(link::PasswordSet(session_, run_, ui_), ProcedureResult::Done);
  EXPECT_EQ(ui_.passwordAsked, (std::vector<int>{lui::WritePasswordDialog, lui::ConfirmPasswordDialog}));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Password Error!!"}));
  EXPECT_EQ(DriveRegister(1, reg::Password), 9999);

  // A confirmation that differs writes nothing.
  ui_.messages.clear();
  // The old 9999 matches and the new one is 1111, but the confirmation 2222 differs.
  ui_.passwordChanges = {test::ScriptedLinkUi::PasswordChange{{9999}, 1111}};
  ui_.passwords = {2222};
  EXPECT_EQ(link::PasswordSet(session_, run_, ui_), ProcedureResult::Failed);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Password Error!!"}));
  EXPECT_EQ(DriveRegister(1, reg::Password), 9999);

  // Clear: a wrong password writes nothing, the right one clears.
  ui_.messages.clear();
  // Wrong password 1: Clear fails and 9999 stays.
  ui_.passwords = {1};
  EXPECT_EQ(link::PasswordClear(session_, run_, ui_), ProcedureResult::Failed);
  EXPECT_EQ(DriveRegister(1, reg::Password), 9999);
  ui_.passwords = {9999};
  ASSERT_EQ(link::PasswordClear(session_, run_, ui_), ProcedureResult::Done);
  EXPECT_EQ(DriveRegister(1, reg::Password), 0);

  // Clear on a drive without one: nothing asked, nothing shown.
  ui_.messages.clear();
  ui_.passwordAsked.clear();
  EXPECT_EQ(link::PasswordClear(session_, run_, ui_), ProcedureResult::Done);
  EXPECT_TRUE(ui_.passwordAsked.empty());
  EXPECT_TRUE(ui_.messages.empty());
  // Every dialog of the test was answered from the script.
  EXPECT_EQ(ui_.unscripted, 0);
}

TEST_F(LinkProcedures, CommandsNeedTheLink)
{
  // No Start: nothing is linked, so each command stops before using the line and shows "dialog 9",
  // five in all.
  NewProject(true);
  EXPECT_EQ(link::ReadTransfer(session_, project_, run_, ui_, {1, true}).result, ProcedureResult::NotLinked);
  EXPECT_EQ(link::WriteTransfer(session_, project_, run_, ui_, "1", false).result, ProcedureResult::NotLinked);
  EXPECT_EQ(link::RunLadder(session_, project_, run_, ui_), ProcedureResult::NotLinked);
  EXPECT_EQ(link::LadderClear(session_, run_, ui_), ProcedureResult::NotLinked);
  EXPECT_EQ(link::PasswordSet(session_, run_, ui_), ProcedureResult::NotLinked);
  EXPECT_EQ(Shown(), std::vector<std::string>(5, "dialog 9"));
}

// --- Faults at the k-th request ----------------------------------------------------------

struct FaultAt {
  // Suffix of the test name, returned by PrintFault.
  const char* name;
  // true for a ladder Read, false for a parameter Read; it also decides the drive's password.
  bool ladder;
  int k;             // request of the Read (1 = the first after the link)
  int stepsBefore;   // progress steps of the requests that succeeded before it
  std::string kind;  // no-reply, bad-lrc, exception
  // The one message the failed Read must show; the table pairs "dialog 5" with no-reply, "dialog
  // 6" with bad-lrc and "Address Error !" with exception.
  std::string shown;
};

std::string PrintFault(const ::testing::TestParamInfo<FaultAt>& info) { return info.param.name; }

// Uses LinkProcedures' fixture, so each row starts its own drive.
class ReadFault : public LinkProcedures, public ::testing::WithParamInterface<FaultAt> {};

// Requests of a ladder Read: 1 password, 2 version, 3 horsepower code, 4..13 ladder frames,
// 14..21 timers, 22..25 counters, 26 frequency limits, 27..30 analog, 31..34 encoder,
// 35..42 control blocks. Of a parameter Read: 1 version, 2 horsepower code, 3..158 parameters.
TEST_P(ReadFault, LeavesTheProjectAsItWas)
{
  const FaultAt& f = GetParam();
  // The link takes three requests (run state, version, horsepower code).
  const int at = f.k + 3;
  // An exception is injected once, the other kinds three times in a row (a single no-reply is
  // carried by the retry, see OneLostReplyIsRetriedAndTheReadSucceeds); k = 8 with no-reply gives
  // "no-reply#11+3".
  const std::string fault = f.kind + "#" + std::to_string(at) + "+" + (f.kind == "exception" ? "1" : "3");
  // A ladder Read starts with a password request, so its drive holds 12 and the script answers 12;
  // parameter rows pass 0, and their Read makes no password request.
  StartLinked({"--stations", "1", "--fault", fault, "--password", f.ladder ? "12" : "0"});
  // The positions count parameters read one by one (blocks have tests of their own).
  session_.allowBlockReads = false;
  // The project is of the other kind, so a page switch, which would rename and mark it, is caught
  // by the checks below.
  NewProject(!f.ladder);  // the other page kind: a switch would show too
  project_.ProjectFileName = "Pump.plc";
  project_.ProjectModified = false;
  const std::string before = EncodeProject(project_);
  const ProjectData copy = project_;
  ui_.passwords = {12};

  EXPECT_EQ(link::ReadTransfer(session_, project_, run_, ui_, {1, f.ladder}).result, ProcedureResult::Failed);
  EXPECT_EQ(Shown(), (std::vector<std::string>{f.shown}));
  EXPECT_FALSE(ui_.progressOpen);
  // stepsBefore counts finished steps: for the ladder, requests 1..3 and the frequency limits (26)
  // add none, so k = 28 gives 22 for 4..25 plus one for 27 = 23; for parameters k = 80 gives 77
  // for 3..79.
  EXPECT_EQ(ui_.StepsTotal(), f.stepsBefore);  // it stopped exactly at the k-th request
  // Nothing of the partial Read reaches the project: encoding, modified flag, page and file name
  // stay as before.
  EXPECT_EQ(EncodeProject(project_), before);
  EXPECT_FALSE(project_.ProjectModified);
  EXPECT_EQ(project_.LadderPage, copy.LadderPage);
  EXPECT_EQ(project_.ProjectFileName, "Pump.plc");
  EXPECT_TRUE(session_.Linked());  // a failed transfer leaves the line open
}

INSTANTIATE_TEST_SUITE_P(
    AtRequestK, ReadFault,
    ::testing::Values(FaultAt{"LadderTimeOutAtPassword", true, 1, 0, "no-reply", "dialog 5"},
                      FaultAt{"LadderTimeOutInFrames", true, 8, 4, "no-reply", "dialog 5"},
                      FaultAt{"LadderTimeOutAtLimits", true, 26, 22, "no-reply", "dialog 5"},
                      FaultAt{"LadderBadLrcAtVersion", true, 2, 0, "bad-lrc", "dialog 6"},
                      FaultAt{"LadderBadLrcInTimers", true, 17, 13, "bad-lrc", "dialog 6"},
                      FaultAt{"LadderBadLrcAtLastBlock", true, 42, 37, "bad-lrc", "dialog 6"},
                      FaultAt{"LadderExceptionAtHorsepower", true, 3, 0, "exception", "Address Error !"},
                      FaultAt{"LadderExceptionInAnalog", true, 28, 23, "exception", "Address Error !"},
                      FaultAt{"LadderExceptionAtLastBlock", true, 42, 37, "exception", "Address Error !"},
                      FaultAt{"ParametersTimeOutAtVersion", false, 1, 0, "no-reply", "dialog 5"},
                      FaultAt{"ParametersTimeOutMidway", false, 80, 77, "no-reply", "dialog 5"},
                      FaultAt{"ParametersBadLrcAtFirst", false, 3, 0, "bad-lrc", "dialog 6"},
                      FaultAt{"ParametersBadLrcAtLast", false, 158, 155, "bad-lrc", "dialog 6"},
                      FaultAt{"ParametersExceptionAtHorsepower", false, 2, 0, "exception", "Address Error !"},
                      FaultAt{"ParametersExceptionMidway", false, 100, 97, "exception", "Address Error !"},
                      FaultAt{"ParametersExceptionAtLast", false, 158, 155, "exception", "Address Error !"}),
    PrintFault);

TEST_F(LinkProcedures, OneLostReplyIsRetriedAndTheReadSucceeds)
{
  // The third parameter's request goes unanswered once; the retry carries it.
  StartLinked({"--stations", "1", "--fault", "no-reply#8+1"});
  NewProject(false);
  // Request 8 is link 3 + version + horsepower, then the third parameter; faulted once (+1), the
  // Read still ends Done with no message and the project marked modified.
  EXPECT_EQ(link::ReadTransfer(session_, project_, run_, ui_, {1, false}).result, ProcedureResult::Done);
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_TRUE(project_.ProjectModified);
}

TEST_F(LinkProcedures, WriteCutByAFaultLeavesTheProjectAlone)
{
  // Link 3 + version 1 + horsepower 1, then the 40th parameter write times out for good.
  StartLinked({"--stations", "1", "--fault", "no-reply#45+3"});
  NewProject(false);
  project_.ParameterTable[3][11].Setting = 250;
  project_.ProjectModified = false;
  const std::string before = EncodeProject(project_);
  const link::WriteReport w = link::WriteTransfer(session_, project_, run_, ui_, "1", false);
  // The Write fails at the 40th parameter with "dialog 5" shown last; the station is not listed as
  // written and the project, with its 250, encodes as before.
  EXPECT_EQ(w.result, ProcedureResult::Failed);
  EXPECT_TRUE(w.written.empty());
  EXPECT_EQ(Shown().back(), "dialog 5");
  EXPECT_EQ(EncodeProject(project_), before);
  EXPECT_FALSE(project_.ProjectModified);
}

TEST_F(LinkProcedures, CancelledReadChangesNothingCancelledWriteNamesWrittenStations)
{
  Start({"--stations", "1-3"});
  ASSERT_EQ(link::LinkStations(session_, run_, ui_, "1-3", false), ProcedureResult::Done);
  NewProject(false);
  project_.ProjectModified = false;
  const std::string before = EncodeProject(project_);

  ui_.cancelAfterSteps = 3 + 20;  // the link's three steps, then 20 parameters
  EXPECT_EQ(link::ReadTransfer(session_, project_, run_, ui_, {1, false}).result, ProcedureResult::Cancelled);
  EXPECT_EQ(EncodeProject(project_), before);
  EXPECT_FALSE(project_.ProjectModified);
  EXPECT_TRUE(ui_.messages.empty());

  ui_.progress.clear();
  ui_.cancelAfterSteps = 145 + 10;  // station 1 whole, station 2 cut after ten parameters
  const link::WriteReport w = link::WriteTransfer(session_, project_, run_, ui_, "1-3", false);
  EXPECT_EQ(w.result, ProcedureResult::Cancelled);
  // Station 1 completed before the cancel and station 2 was cut, so only 1 is listed as written
  // and the progress dialog is closed.
  EXPECT_EQ(w.written, (std::vector<int>{1}));
  EXPECT_FALSE(ui_.progressOpen);
}

}  // namespace
}  // namespace fv::e2e
