// fvcli write beyond one plain bus: read-back verification against a drive that drops writes,
// several buses at once with --on, and Ctrl+C in the middle of a multi-station write.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "DriveProcess.h"
#include "cli_support.h"
#include "tests/unit/ladder/ProgramBuilder.h"

namespace fv::e2e {
namespace {

constexpr const char* kRegister311 = "35";  // parameter 3-11

std::unique_ptr<DriveProcess> StartDrive(std::vector<std::string> args)
{
  args.insert(args.end(), {"--model", "1205"});
  auto drive = std::make_unique<DriveProcess>(std::move(args));
  EXPECT_TRUE(drive->Started());
  return drive;
}

std::string ParameterFile(const TempFolder& dir, int32_t slip311)
{
  auto p = NewProject(false);
  p->ParameterTable[3][11].Setting = slip311;
  return Save(*p, dir.File("p" + std::to_string(slip311) + ".qpr"));
}

std::string LadderFile(const TempFolder& dir)
{
  auto p = NewProject(true);
  test::Rung(p->Ladder, 0, "I1", "i2", "--", "Q1");
  test::Rung(p->Ladder, 1, "M3", "--", "--", "T1");
  p->Ladder.RebuildJunctions();
  return Save(*p, dir.File("l.plc"));
}

TEST(CliWrite, VerifyOfAFaithfulDriveIsOk)
{
  TempFolder dir;
  auto drive = StartDrive({"--stations", "1"});
  const CliResult params = RunCli({"write", drive->Link(), ParameterFile(dir, 120), "--stations", "1", "--verify", "--quiet"});
  EXPECT_EQ(params.exitCode, 0) << params.err;
  EXPECT_EQ(params.out, "1,ok,\n");
  const CliResult ladder = RunCli({"write", drive->Link(), LadderFile(dir), "--stations", "1", "--verify", "--quiet"});
  EXPECT_EQ(ladder.exitCode, 0) << ladder.err;
  EXPECT_EQ(ladder.out, "1,ok,\n");
}

// 3-11 = 25.0 % goes to a 2.30 drive as 5.0 %: the read-back is compared with what was sent,
// not with the project's value.
TEST(CliWrite, VerifyComparesWithTheConvertedValue)
{
  TempFolder dir;
  auto drive = StartDrive({"--stations", "1", "--version", "230"});
  const CliResult r = RunCli({"write", drive->Link(), ParameterFile(dir, 250), "--stations", "1", "--verify", "--quiet"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "1,ok,\n");
}

TEST(CliWrite, VerifyFindsTheParameterADriveIgnored)
{
  TempFolder dir;
  auto drive = StartDrive({"--stations", "1,2", "--set", std::string(kRegister311) + "=30", "--ignore-write", kRegister311});
  const std::string file = ParameterFile(dir, 120);
  const CliResult r = RunCli({"write", drive->Link(), file, "--stations", "1,2", "--verify", "--quiet"});
  EXPECT_EQ(r.exitCode, 5);
  EXPECT_EQ(Lines(r.out), (std::vector<std::string>{"1,verify-mismatch,3-11 wrote 12.0 read 3.0",
                                                     "2,verify-mismatch,3-11 wrote 12.0 read 3.0"}));
  // Without --verify the drive's acknowledgement is all there is.
  EXPECT_EQ(RunCli({"write", drive->Link(), file, "--stations", "1", "--quiet"}).out, "1,ok,\n");
}

TEST(CliWrite, VerifyNamesTheLadderLinesAndBlocksThatDiffer)
{
  TempFolder dir;
  // The first ladder frame (lines 1-4) and timer 1's settings are dropped.
  auto drive = StartDrive({"--stations", "1", "--ignore-write", "512-521", "--ignore-write", "612-616"});
  auto p = NewProject(true);
  test::Rung(p->Ladder, 0, "I1", "i2", "--", "Q1");
  test::Rung(p->Ladder, 1, "M3", "--", "--", "T1");
  for (uint8_t& b : p->Ladder.TimerTable.entries[1].d) b = 3;  // settings the erased drive does not hold
  p->Ladder.RebuildJunctions();
  const CliResult r = RunCli({"write", drive->Link(), Save(*p, dir.File("t.plc")), "--stations", "1", "--verify", "--quiet"});
  EXPECT_EQ(r.exitCode, 5);
  EXPECT_EQ(r.out, "1,verify-mismatch,lines 1-4; T1\n");
}

TEST(CliWrite, SeveralBusesAtOnceEachWithItsOwnTable)
{
  TempFolder dir;
  auto a = StartDrive({"--stations", "1-3"});
  auto b = StartDrive({"--stations", "4,6"});
  const CliResult r = RunCli({"write", ParameterFile(dir, 120), "--on", a->Link() + ":1-3", "--on", b->Link() + ":4-6",
                              "--verify", "--quiet"});
  EXPECT_EQ(r.exitCode, 5);
  EXPECT_EQ(Lines(r.out), (std::vector<std::string>{"# " + a->Link(), "1,ok,", "2,ok,", "3,ok,", "# " + b->Link(), "4,ok,",
                                                     "5,time-out,", "6,ok,"}));
  const CliResult both = RunCli({"write", ParameterFile(dir, 120), "--on", a->Link() + ":2", "--on", b->Link() + ":6", "--quiet"});
  EXPECT_EQ(both.exitCode, 0) << both.err;
  EXPECT_EQ(Lines(both.out), (std::vector<std::string>{"# " + a->Link(), "2,ok,", "# " + b->Link(), "6,ok,"}));
  EXPECT_EQ(RunCli({"write", ParameterFile(dir, 120), "--on", a->Link()}).exitCode, 1);
  EXPECT_EQ(RunCli({"write", ParameterFile(dir, 120), "--on", a->Link() + ":1", "--stations", "1"}).exitCode, 1);
}

// The station under way says how much it took, as the drive's log counts it; the untouched
// one says it was not started.
TEST(CliWrite, CtrlCReportsThePartStationAndTheUntouchedOne)
{
  TempFolder dir;
  const std::string log = dir.File("drive.log");
  auto drive = StartDrive({"--stations", "1-3", "--wire-baud", "38400", "--log", log});
  Background cli({"write", drive->Link(), ParameterFile(dir, 120), "--stations", "1-3", "--quiet"});
  // Some parameters of station 2 are written: its write is under way.
  ASSERT_TRUE(WaitFor(log, "002 rx :02100003"));
  cli.Signal(SIGINT);
  const CliResult r = cli.Wait();
  EXPECT_EQ(r.exitCode, 5);
  // Every request that went out was answered, and station 3 was never asked anything.
  const std::vector<std::string> lines = Lines(ReadAll(log));
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find(" tx "), std::string::npos) << lines.back();
  int taken = 0;
  for (const std::string& l : lines) {
    EXPECT_EQ(l.find(" 003 "), std::string::npos) << l;
    if (l.find(" 002 tx :0210") != std::string::npos) ++taken;
  }
  ASSERT_GT(taken, 0);
  ASSERT_LT(taken, 145);
  EXPECT_EQ(r.out, "1,ok,\n2,partial," + std::to_string(taken) + "/145 parameters\n3,not-started,\n");
}

}  // namespace
}  // namespace fv::e2e
