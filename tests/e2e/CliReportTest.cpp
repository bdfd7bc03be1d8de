// What fvcli tells a user about each drive, byte for byte: exceptions in hex with their text,
// one line per error naming what it is about, scan rows and exit statuses, set's row per
// parameter, refused station numbers, password problems, and an unknown model.
#include <gtest/gtest.h>

#include <csignal>

#include "DriveProcess.h"
#include "cli_support.h"

namespace fv::e2e {
namespace {

// One row of the table: the drive's options, fvcli's arguments, and the exit status, stdout and
// stderr expected, the outputs compared byte for byte.
struct ReportCase {
  const char* name;
  std::vector<std::string> drive;  // fvdrive's options beyond --model 1205
  std::vector<std::string> args;   // {port} and {dir} stand for the drive's line and a folder
  int exitCode;
  std::string out;  // {dir} as above
  std::string err;
  // Name and content pairs; the test writes them two at a time, so a trailing name without content
  // is skipped.
  std::vector<std::string> files = {};  // written into {dir} first: name, then content
};

// gtest prints a parameter through PrintTo in failure messages, so a failing row shows its case
// name instead of a dump of its fields.
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

// Replaces every {port} and {dir} in the text with the drive's line and the folder; each search
// starts again from the beginning, so {dir}pw becomes the folder path with pw right after it.
std::string Filled(std::string text, const std::string& port, const std::string& dir)
{
  for (const auto& [key, value] : {std::pair<std::string, std::string>{"{port}", port}, {"{dir}", dir}})
    for (size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), value);
  return text;
}

class CliReport : public ::testing::TestWithParam<ReportCase> {};

// Each row gets its own drive, folder and files, so no state from one row reaches the next.
TEST_P(CliReport, WhatTheUserSees)
{
  const ReportCase& c = GetParam();
  TempFolder dir;
  // The folder path that {dir} stands for; the rows put file names straight after {dir}, as in
  // {dir}p.qpr.
  const std::string folder = dir.File("");
  std::vector<std::string> driveArgs = c.drive;
  // --model 1205 goes after the row's own options, matching the model name the scan rows expect.
  driveArgs.insert(driveArgs.end(), {"--model", "1205"});
  DriveProcess drive(driveArgs);
  ASSERT_TRUE(drive.Started());
  // Case files are written before fvcli runs, so the password files and the non-project notes.qpr
  // exist when it reads them.
  for (size_t i = 0; i + 1 < c.files.size(); i += 2) dir.Write(c.files[i], c.files[i + 1]);
  auto p = NewProject(false);
  // Every row gets p.qpr with 3-11 set to 120. A fault on register 35, which is 3-11, refuses it
  // when written; as 3-11 is the 38th of 145 written, the report says 37/145 parameters written.
  p->ParameterTable[3][11].Setting = 120;
  Save(*p, dir.File("p.qpr"));
  std::vector<std::string> args;
  // Arguments get their placeholders filled; the expected stdout and stderr are filled the same
  // way before the comparison.
  for (const std::string& a : c.args) args.push_back(Filled(a, drive.Link(), folder));
  const CliResult r = RunCli(args);
  // A wrong status is shown together with stderr, which says why.
  EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
  EXPECT_EQ(r.out, Filled(c.out, drive.Link(), folder));
  EXPECT_EQ(r.err, Filled(c.err, drive.Link(), folder));
}

// 3-11 is register 35, written 38th of the 145 parameters; the drive values start at register
// 291; the horsepower code is register 134.
INSTANTIATE_TEST_SUITE_P(
    Table, CliReport,
    ::testing::Values(
        ReportCase{"SetNamesEachParameter",
                   {"--stations", "1", "--fault", "exception=35:0x54"},
                   {"set", "{port}", "--station", "1", "0-02=2.0", "3-11=12.5", "3-00=50.00", "--quiet"},
                   5,
                   "0-02,written,\n3-11,failed,exception 54 Data Over Range !\n3-00,not-sent,\n",
                   "fvcli: exception 54 Data Over Range ! Station: 001\n"},
        ReportCase{"SetAfterATimeOut",
                   {"--stations", "1", "--fault", "no-reply#5"},
                   {"set", "{port}", "--station", "1", "0-02=2.0", "3-11=12.5", "--quiet"},
                   5,
                   "0-02,written,\n3-11,failed,time-out\n",
                   "fvcli: TIME-OUT !! Station: 001\n"},
        ReportCase{"SetToAnAbsentStationSendsNothing",
                   {"--stations", "1"},
                   {"set", "{port}", "--station", "2", "0-02=2.0", "3-11=12.5", "--quiet"},
                   5,
                   "0-02,not-sent,\n3-11,not-sent,\n",
                   "fvcli: TIME-OUT !! Station: 002\n"},
        ReportCase{"WriteExceptionInHexWithWhatWasWritten",
                   {"--stations", "1", "--fault", "exception=35:0x54"},
                   {"write", "{port}", "{dir}p.qpr", "--stations", "1", "--quiet"},
                   5,
                   "1,exception,exception 54 Data Over Range !; 37/145 parameters written\n",
                   "fvcli: exception 54 Data Over Range ! Station: 001\n"},
        ReportCase{"WriteOfAnUnknownCodeIsItsNumber",
                   {"--stations", "1", "--fault", "exception=35:0x5A"},
                   {"write", "{port}", "{dir}p.qpr", "--stations", "1", "--quiet"},
                   5,
                   "1,exception,exception 5A; 37/145 parameters written\n",
                   "fvcli: exception 5A Station: 001\n"},
        ReportCase{"WriteStopOnErrorLeavesTheRestNotStarted",
                   {"--stations", "1,3"},
                   {"write", "{port}", "{dir}p.qpr", "--stations", "1-3", "--stop-on-error", "--quiet"},
                   5,
                   "1,ok,\n2,time-out,\n3,not-started,\n",
                   "fvcli: TIME-OUT !! Station: 002\n"},
        ReportCase{"MonitorExceptionIsNamed",
                   {"--stations", "1", "--fault", "exception=291:0x54"},
                   {"monitor", "{port}", "--stations", "1", "--count", "1", "--quiet"},
                   0,
                   "time,station,run,dir,set_hz,out_hz,out_v,out_a,power_w,torque_pct,bus_v,fault\n",
                   "fvcli: exception 54 Data Over Range ! Station: 001\n"},
        ReportCase{"ScanOfOneAbsentStation",
                   {"--stations", "1"},
                   {"scan", "{port}", "--stations", "5", "--quiet"},
                   5,
                   "",
                   "fvcli: TIME-OUT !! No answer: 5\n"},
        ReportCase{"ScanOfSomeStations",
                   {"--stations", "2,5"},
                   {"scan", "{port}", "--stations", "1-6", "--quiet"},
                   0,
                   "2,Ver: 2.30,ZUTHA*200040,stop\n5,Ver: 2.30,ZUTHA*200040,stop\n",
                   ""},
        ReportCase{"ScanStationAbove254",
                   {"--stations", "1"},
                   {"scan", "{port}", "--stations", "300"},
                   1,
                   "",
                   "fvcli scan: no station 300 (stations are 1..254)\n'fvcli scan --help' describes it.\n"},
        ReportCase{"WriteToStation0",
                   {"--stations", "1"},
                   {"write", "{port}", "{dir}p.qpr", "--stations", "0"},
                   1,
                   "",
                   "fvcli write: no station 0 (stations are 1..254)\n'fvcli write --help' describes it.\n"},
        ReportCase{"WriteOnABusWithStation255",
                   {"--stations", "1"},
                   {"write", "{dir}p.qpr", "--on", "{port}:1,255"},
                   1,
                   "",
                   "fvcli write: no station 255 (stations are 1..254)\n'fvcli write --help' describes it.\n"},
        ReportCase{"MonitorStation999",
                   {"--stations", "1"},
                   {"monitor", "{port}", "--stations", "1-999"},
                   1,
                   "",
                   "fvcli monitor: no station 999 (stations are 1..254)\n'fvcli monitor --help' describes it.\n"},
        ReportCase{"PasswordSetWithAWrongOldPassword",
                   {"--stations", "1", "--password", "4321"},
                   {"password-set", "{port}", "--station", "1", "--password-file", "{dir}pw", "--quiet"},
                   5,
                   "",
                   "fvcli: Password Error!! Station: 001\n",
                   {"pw", "1111\n5678\n"}},
        ReportCase{"PasswordFileThatCannotBeRead",
                   {"--stations", "1", "--password", "4321"},
                   {"password-clear", "{port}", "--station", "1", "--password-file", "{dir}none", "--quiet"},
                   5,
                   "",
                   "fvcli: cannot read the password file {dir}none: No such file or directory\n"},
        ReportCase{"PasswordFileWithoutAPassword",
                   {"--stations", "1", "--password", "4321"},
                   {"password-clear", "{port}", "--station", "1", "--password-file", "{dir}pw", "--quiet"},
                   5,
                   "",
                   "fvcli: {dir}pw: line 1 is not a password (1..9999)\n",
                   {"pw", "12345\n"}},
        ReportCase{"ParameterReadOfAnUnknownModel",
                   {"--stations", "1", "--set", "134=65535"},
                   {"read", "{port}", "--station", "1", "--parameters", "-o", "{dir}r.qpr", "--quiet"},
                   5,
                   "",
                   "fvcli: Drive Horsepower Code 65535 is unknown: nothing was read. Station: 001\n"},
        ReportCase{"LadderReadOfAnUnknownModel",
                   {"--stations", "1", "--set", "134=65535"},
                   {"read", "{port}", "--station", "1", "--ladder", "-o", "{dir}r.plc", "--quiet"},
                   5,
                   "",
                   "fvcli: Drive Horsepower Code 65535 is unknown: nothing was read. Station: 001\n"},
        ReportCase{"WriteOfAFileThatIsNoProject",
                   {"--stations", "1"},
                   {"write", "{port}", "{dir}notes.qpr", "--stations", "1", "--quiet"},
                   2,
                   "",
                   "{dir}notes.qpr: Error opening file !! It is not ZUTH Ferrovane(Ver 1.9)'s file format !!\n",
                   {"notes.qpr", "just some notes\n"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Ctrl+C during a scan of every address (separators only): the stations that answered keep
// their rows and the scan ends as one that found stations.
TEST(CliReportInterrupted, ScanOfEveryAddressKeepsItsRows)
{
  // Three stations answer, so the scan finds rows for 1, 2 and 3.
  DriveProcess drive({"--stations", "1-3", "--model", "1205"});
  ASSERT_TRUE(drive.Started());
  // Runs fvcli in the background with its output in a file; the list "," holds separators only,
  // which the comment above describes as every address.
  Background cli({"scan", drive.Link(), "--stations", ",", "--quiet"});
  // Waits until row 3 is in the output, so all three answering stations have reported before the
  // interrupt.
  ASSERT_TRUE(WaitFor(cli.OutPath(), "3,Ver"));
  // SIGINT is the signal Ctrl+C sends.
  cli.Signal(SIGINT);
  const CliResult r = cli.Wait();
  // The interrupted scan that found stations ends with status 0, keeps its three rows and writes
  // nothing to stderr.
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "1,Ver: 2.30,ZUTHA*200040,stop\n2,Ver: 2.30,ZUTHA*200040,stop\n3,Ver: 2.30,ZUTHA*200040,stop\n");
  EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace fv::e2e
