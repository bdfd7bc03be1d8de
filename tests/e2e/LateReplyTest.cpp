// Every command that reads from a drive, against a station that answers every request exactly
// once and in order but late for a few of them (fvdrive's late fault: the station takes its
// requests up one after another). Each result must be the clean run's, or the command fails and
// writes nothing: an answer to an earlier attempt is never taken for another request's.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <mutex>

#include "DriveProcess.h"
#include "cli_support.h"
#include "link/LinkProcedures.h"
#include "link/TransferEncoding.h"
#include "monitor/Monitor.h"
#include "parameters/Comparison.h"
#include "project/ProjectReset.h"
#include "tests/support/ScriptedLinkUi.h"
#include "tests/unit/ladder/ProgramBuilder.h"

namespace fv::e2e {
namespace {

enum class Command { ReadParameters, ReadLadder, Get, WriteVerify, Monitor, CompareWithDrive };

const char* Name(Command c)
{
  switch (c) {
    case Command::ReadParameters: return "ReadParameters";
    case Command::ReadLadder: return "ReadLadder";
    case Command::Get: return "Get";
    case Command::WriteVerify: return "WriteVerify";
    case Command::Monitor: return "Monitor";
    case Command::CompareWithDrive: return "CompareWithDrive";
  }
  return "?";
}

// A program whose lines all differ, so a frame read in another frame's place shows.
LadderProgram DistinctProgram()
{
  auto p = NewProject(true);
  const char* contacts[] = {"I1", "I2", "I3", "I4", "I5", "I6", "I7", "M1", "M2", "M3", "M4", "M5"};
  const char* coils[] = {"Q1", "Q2", "M6", "M7", "M8", "M9", "MA", "MB", "MC", "MD", "ME", "MF"};
  for (int line = 0; line < 12; ++line) test::Rung(p->Ladder, line, contacts[line], "--", "--", coils[line]);
  test::Rung(p->Ladder, 12, "M1", "i2", "--", "T1");
  p->Ladder.RebuildJunctions();
  return p->Ladder;
}

// fvdrive's options that make a station hold the program, as a Write would have left it.
std::vector<std::string> ProgramPresets()
{
  std::vector<std::string> args;
  for (const link::RegisterBlock& b : link::EncodeProgram(DistinctProgram(), 6000))
    for (size_t k = 0; k < b.values.size(); ++k)
      args.insert(args.end(), {"--set", std::to_string(b.first + k) + "=" + std::to_string(b.values[k])});
  return args;
}

// What a command left: ok when it succeeded, and what it produced (a file, its output).
struct Outcome {
  bool ok = false;
  std::string result;
  std::string log;  // what went wrong, for the failure message
};

// The single-station monitor as the program runs it: its start, then four polls; each poll
// that went through records every value it put in the station's table.
Outcome MonitorPolls(const DriveProcess& drive)
{
  link::LinkSession session;
  session.SetPorts(link::PortTable({drive.Link()}));
  Outcome o;
  if (session.Open() != link::OpenResult::Ok) return o;
  session.SetLinked(true);
  RunState run;
  run.StationLinked = true;
  LiveState live;
  monitor::MonitorState state;
  test::ScriptedLinkUi ui;  // a failed poll is answered with Abort
  if (!monitor::StartSingleStationMonitor(session, run, state, ui, 1)) return o;
  o.result = "version " + std::to_string(session.driveVersion) + " model " + std::to_string(state.Table(1).horsepower) +
             " ladder " + (run.LadderRunning ? "run" : "stop") + "\n";
  state.Table(1).selectedCode = 1501;
  int done = 0;
  for (int poll = 0; poll < 4 && run.MonitorMode; ++poll) {
    if (monitor::MonitorPollStep(session, run, live, state, ui).result != monitor::StepResult::Done) continue;
    const monitor::StationTable& t = state.Table(1);
    std::string row = "limits " + std::to_string(t.upperLimit) + "," + std::to_string(t.lowerLimit) + " status " +
                      std::to_string(t.status) + "," + std::to_string(t.faultCode) + "," + std::to_string(t.terminals) +
                      " 15-01 " + std::to_string(t.selectedValue) + " values";
    for (int v : t.w) row += " " + std::to_string(v);
    o.result += row + "\n";
    ++done;
  }
  session.Close();
  o.ok = done == 4;
  return o;
}

Outcome CompareRows(const DriveProcess& drive)
{
  link::LinkSession session;
  session.SetPorts(link::PortTable({drive.Link()}));
  RunState run;
  test::ScriptedLinkUi ui;
  Outcome o;
  if (link::LinkStations(session, run, ui, "1", false) != link::ProcedureResult::Done) return o;
  ProjectData project;
  const link::ReadReport read = link::ReadTransfer(session, project, run, ui, {1, false});
  link::Unlink(session, run);
  if (read.result != link::ProcedureResult::Done) return o;
  // As Compare Inverter with Default does with what the station held.
  ProjectData compare;
  compare.HorsepowerCode = session.driveHorsepower;
  ReinitialiseDocumentTables(compare);
  parameters::SetStationSource(compare, 1, "Station");
  parameters::ApplyStationValues(compare, read.staging.parameters);
  parameters::CompareTexts texts;
  parameters::BuildCompareTexts(compare, texts);
  for (const auto& row : texts) {
    if (row.Group < 0) continue;
    o.result += row.Code;
    for (const auto& v : row.Values) o.result += "|" + v;
    o.result += "\n";
  }
  o.ok = true;
  return o;
}

Outcome RunCommand(Command command, std::vector<std::string> driveArgs)
{
  TempFolder dir;
  driveArgs.insert(driveArgs.end(), {"--stations", "1", "--model", "1205", "--set", "258=3000"});
  if (command == Command::ReadLadder) {
    const auto presets = ProgramPresets();
    driveArgs.insert(driveArgs.end(), presets.begin(), presets.end());
  }
  DriveProcess drive(driveArgs);
  EXPECT_TRUE(drive.Started());
  const std::string port = drive.Link();
  Outcome o;
  auto fromFile = [&](const CliResult& r, const std::string& file) {
    o.ok = r.exitCode == 0;
    o.log = r.err;
    if (o.ok) {
      o.result = ReadAll(file);
      return;
    }
    // A failed read writes nothing: neither the file nor a part of it beside it.
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(file).parent_path()))
      o.result += "left behind: " + e.path().filename().string() + "\n";
  };
  switch (command) {
    case Command::ReadParameters: {
      const std::string file = dir.File("p.qpr");
      fromFile(RunCli({"read", port, "--station", "1", "--parameters", "-o", file, "--quiet"}), file);
      break;
    }
    case Command::ReadLadder: {
      const std::string file = dir.File("l.plc");
      fromFile(RunCli({"read", port, "--station", "1", "--ladder", "-o", file, "--quiet"}), file);
      break;
    }
    case Command::Get: {
      const CliResult r = RunCli({"get", port, "--station", "1", "0-01", "0-02", "0-03", "3-00", "15-00", "15-01"});
      o.ok = r.exitCode == 0;
      o.result = r.out;
      o.log = r.err;
      break;
    }
    case Command::WriteVerify: {
      auto p = NewProject(false);
      p->ParameterTable[3][11].Setting = 120;
      p->ParameterTable[0][2].Setting = 57;
      const CliResult r =
          RunCli({"write", port, Save(*p, dir.File("w.qpr")), "--stations", "1", "--verify", "--quiet"});
      o.ok = r.exitCode == 0;
      // A failed write reports why; what counts is that it never reports a value that differs.
      o.result = o.ok ? r.out : (r.out.find("verify-mismatch") != std::string::npos ? r.out : std::string());
      o.log = r.out + r.err;
      break;
    }
    case Command::Monitor: o = MonitorPolls(drive); break;
    case Command::CompareWithDrive: o = CompareRows(drive); break;
  }
  return o;
}

const Outcome& Clean(Command command)
{
  static std::mutex mutex;
  static std::map<Command, Outcome> cache;
  std::lock_guard lock(mutex);
  auto it = cache.find(command);
  if (it == cache.end()) it = cache.emplace(command, RunCommand(command, {})).first;
  return it->second;
}

struct LateCase {
  Command command;
  int delayMs;
  int position;  // the first late request, counted on the line from 1
  int span;      // how many requests from there are late
};

std::string CaseName(const LateCase& c)
{
  return std::string(Name(c.command)) + "_" + std::to_string(c.delayMs) + "ms_at" + std::to_string(c.position) + "x" +
         std::to_string(c.span);
}

void PrintTo(const LateCase& c, std::ostream* os) { *os << CaseName(c); }

class LateReplies : public ::testing::TestWithParam<LateCase> {};

TEST_P(LateReplies, GiveTheCleanResultOrNone)
{
  const LateCase& c = GetParam();
  const Outcome& clean = Clean(c.command);
  ASSERT_TRUE(clean.ok) << clean.log;
  ASSERT_FALSE(clean.result.empty());
  const Outcome late = RunCommand(c.command, {"--fault", "late=" + std::to_string(c.delayMs) + "@1#" +
                                                      std::to_string(c.position) + "+" + std::to_string(c.span)});
  if (c.command == Command::Monitor) {
    // The start and every poll that went through hold the drive's values; a failed poll
    // leaves no row.
    const std::vector<std::string> cleanRows = Lines(clean.result), rows = Lines(late.result);
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], cleanRows[i == 0 ? 0 : 1]) << late.log;
    return;
  }
  if (late.ok)
    EXPECT_EQ(late.result, clean.result) << late.log;
  else
    EXPECT_EQ(late.result, "") << late.log;
}

// Request sequences (1-based, as fvdrive counts them):
// - read --parameters: link 1-3 (run state, version, model), version 4, model 5, 0-00..15-06 6-161;
// - read --ladder: link 1-3, password 4, version 5, model 6, frames 7-16, timers 17-24,
//   counters 25-28, limits 29, analog 30-33, encoder 34-37, control 38-45;
// - get: link 1-3, the six reads 4-9;
// - write --verify: link 1-3, version 4, model 5, writes 6-150, read-back 151-295;
// - monitor (single station): version 1, model 2, run state 3, then limits, values, status and
//   the chosen parameter per poll;
// - compare with a drive: as read --parameters.
// Delays of 450 ms are answered within the attempt; 800-1200 ms make a retry take the first
// attempt's answer while its own is still on its way; 1600 ms and more outlast three attempts.
INSTANTIATE_TEST_SUITE_P(
    Table, LateReplies,
    ::testing::Values(LateCase{Command::ReadParameters, 450, 4, 3}, LateCase{Command::ReadParameters, 800, 4, 3},
                      LateCase{Command::ReadParameters, 1200, 2, 1}, LateCase{Command::ReadParameters, 800, 40, 1},
                      LateCase{Command::ReadParameters, 1600, 100, 3}, LateCase{Command::ReadParameters, 2000, 161, 1},
                      LateCase{Command::ReadLadder, 800, 4, 3}, LateCase{Command::ReadLadder, 1200, 7, 3},
                      LateCase{Command::ReadLadder, 450, 16, 1}, LateCase{Command::ReadLadder, 800, 28, 3},
                      LateCase{Command::ReadLadder, 1600, 29, 1}, LateCase{Command::ReadLadder, 2000, 44, 3},
                      LateCase{Command::Get, 800, 4, 1}, LateCase{Command::Get, 800, 1, 3},
                      LateCase{Command::Get, 1200, 5, 3}, LateCase{Command::Get, 450, 6, 3},
                      LateCase{Command::Get, 1600, 8, 1}, LateCase{Command::Get, 2000, 2, 3},
                      LateCase{Command::WriteVerify, 800, 3, 3}, LateCase{Command::WriteVerify, 1200, 150, 1},
                      LateCase{Command::WriteVerify, 800, 151, 3}, LateCase{Command::WriteVerify, 450, 200, 3},
                      LateCase{Command::WriteVerify, 1600, 230, 1}, LateCase{Command::WriteVerify, 2000, 294, 3},
                      LateCase{Command::Monitor, 800, 1, 3}, LateCase{Command::Monitor, 1200, 2, 1},
                      LateCase{Command::Monitor, 800, 5, 3}, LateCase{Command::Monitor, 450, 7, 3},
                      LateCase{Command::Monitor, 1600, 9, 1}, LateCase{Command::Monitor, 2000, 12, 3},
                      LateCase{Command::CompareWithDrive, 800, 4, 3}, LateCase{Command::CompareWithDrive, 1200, 3, 3},
                      LateCase{Command::CompareWithDrive, 450, 5, 1}, LateCase{Command::CompareWithDrive, 800, 90, 1},
                      LateCase{Command::CompareWithDrive, 1600, 60, 3},
                      LateCase{Command::CompareWithDrive, 2000, 150, 1}),
    [](const auto& info) { return CaseName(info.param); });

// The issue's reproductions, as a user typed them; each gave another request's values.
class LateReproduction : public ::testing::Test {
protected:
  std::unique_ptr<DriveProcess> Drive(const std::string& fault)
  {
    auto d = std::make_unique<DriveProcess>(
        std::vector<std::string>{"--stations", "1", "--model", "1205", "--fault", fault});
    EXPECT_TRUE(d->Started());
    return d;
  }
  TempFolder dir_;
};

// The version was taken for the horsepower code and each parameter for the one after it.
TEST_F(LateReproduction, ParameterReadKeepsTheModelAndEveryValue)
{
  const std::string clean = dir_.File("clean.qpr"), late = dir_.File("late.qpr");
  {
    auto drive = Drive("no-reply#100000");
    ASSERT_EQ(RunCli({"read", drive->Link(), "--station", "1", "--parameters", "-o", clean, "--quiet"}).exitCode, 0);
  }
  auto drive = Drive("late=800@1#4+3");
  const CliResult r = RunCli({"read", drive->Link(), "--station", "1", "--parameters", "-o", late, "--quiet"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(RunCli({"info", late}).out.find("model: 1205\n"), std::string::npos);
  EXPECT_EQ(RunCli({"show", late}).out, RunCli({"show", clean}).out);
}

// Every value came one parameter late.
TEST_F(LateReproduction, GetPrintsEachParametersOwnValue)
{
  const std::vector<std::string> codes = {"0-01", "0-02", "3-00", "15-00", "15-01"};
  auto args = [&](const std::string& port) {
    std::vector<std::string> a{"get", port, "--station", "1"};
    a.insert(a.end(), codes.begin(), codes.end());
    return a;
  };
  std::string clean;
  {
    auto drive = Drive("no-reply#100000");
    clean = RunCli(args(drive->Link())).out;
  }
  ASSERT_EQ(clean, "0-01,220.0\n0-02,1.9\n3-00,60.00\n15-00,1205\n15-01,2.30\n");
  auto drive = Drive("late=800@1#4");
  const CliResult r = RunCli(args(drive->Link()));
  if (r.exitCode == 0)
    EXPECT_EQ(r.out, clean);
  else
    EXPECT_EQ(r.out, "");
}

// A ladder written, then read back with three of its frames late: lines 1-8 came back as 5-12.
TEST_F(LateReproduction, LadderReadKeepsEveryLineInItsPlace)
{
  auto p = NewProject(true);
  p->Ladder = DistinctProgram();
  const std::string source = Save(*p, dir_.File("source.plc")), back = dir_.File("back.plc");
  auto drive = Drive("late=800@1#50+3");
  ASSERT_EQ(RunCli({"write", drive->Link(), source, "--stations", "1", "--quiet"}).out, "1,ok,\n");
  const CliResult r = RunCli({"read", drive->Link(), "--station", "1", "--ladder", "-o", back, "--quiet"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(RunCli({"show", back}).out, RunCli({"show", source}).out);
}

}  // namespace
}  // namespace fv::e2e
