// fvcli monitor against fvdrive on pseudo-terminals: rows per station and poll with the drive's
// ramping frequency, stations that do not answer, two buses at once, and Ctrl+C ending cleanly.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <thread>

#include "DriveProcess.h"
#include "cli_support.h"

namespace fv::e2e {
namespace {

std::unique_ptr<DriveProcess> StartDrive(std::vector<std::string> args)
{
  args.insert(args.end(), {"--model", "1205"});
  auto drive = std::make_unique<DriveProcess>(std::move(args));
  EXPECT_TRUE(drive->Started());
  return drive;
}

std::vector<std::string> Fields(const std::string& row)
{
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t comma = row.find(',', start);
    out.push_back(row.substr(start, comma - start));
    if (comma == std::string::npos) return out;
    start = comma + 1;
  }
}

constexpr const char* kHeader = "time,station,run,dir,set_hz,out_hz,out_v,out_a,power_w,torque_pct,bus_v,fault";

TEST(CliMonitor, ThreePollsGiveThreeRowsPerStationWithTheRampingFrequency)
{
  // Both drives run forward towards 30.00 Hz (10 Hz a second); station 2 shows fault 34.
  auto drive = StartDrive({"--stations", "1-2", "--set", "257=1", "--set", "258=3000", "--fault-code", "34@2"});
  TempFolder dir;
  const std::string csv = dir.File("log.csv");
  const CliResult r = RunCli({"monitor", drive->Link(), "--stations", "1-2", "--count", "3", "--interval", "300",
                              "-o", csv, "--quiet"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.out.empty());
  EXPECT_FALSE(std::filesystem::exists(csv + ".part"));
  const std::vector<std::string> lines = Lines(ReadAll(csv));
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], kHeader);
  std::vector<double> outHz;
  for (size_t i = 1; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    const auto f = Fields(lines[i]);
    ASSERT_EQ(f.size(), 12u);
    EXPECT_EQ(f[0].size(), 24u);  // 2026-01-02T03:04:05.678Z
    EXPECT_EQ(f[0][10], 'T');
    EXPECT_EQ(f[0].back(), 'Z');
    EXPECT_EQ(f[1], i % 2 ? "1" : "2");
    EXPECT_EQ(f[3], "fwd");
    EXPECT_EQ(f[4], "30.00");
    EXPECT_EQ(f[10], "310");
    if (f[1] == "1") {
      EXPECT_EQ(f[2], "run");
      EXPECT_EQ(f[11], "");
      outHz.push_back(std::stod(f[5]));
    } else {
      // A faulted drive does not run.
      EXPECT_EQ(f[2], "stop");
      EXPECT_EQ(f[5], "0.00");
      EXPECT_EQ(f[11], "b.b.");
    }
  }
  ASSERT_EQ(outHz.size(), 3u);
  EXPECT_LT(outHz[0], outHz[2]);
  EXPECT_LE(outHz[0], outHz[1]);
  EXPECT_LE(outHz[2], 30.0);
}

TEST(CliMonitor, StationsThatDoNotAnswerAreLeftOut)
{
  auto drive = StartDrive({"--stations", "3"});
  const CliResult r = RunCli({"monitor", drive->Link(), "--stations", "2-3", "--count", "2", "--interval", "50", "--quiet"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 3u);
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(Fields(lines[i])[1], "3");

  const CliResult none = RunCli({"monitor", drive->Link(), "--stations", "1,2", "--count", "1", "--quiet"});
  EXPECT_EQ(none.exitCode, 5);
  EXPECT_NE(none.err.find("no station"), std::string::npos);
}

TEST(CliMonitor, AStationFallingSilentDoesNotStopTheOthersOfItsPage)
{
  // Station 1 stops answering after the link tests; fvcli answers Continue and keeps polling 2.
  auto drive = StartDrive({"--stations", "1,2", "--fault", "no-reply@1#5"});
  const CliResult r = RunCli({"monitor", drive->Link(), "--stations", "1,2", "--count", "3", "--interval", "50", "--quiet"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  int station2 = 0;
  for (const std::string& line : Lines(r.out))
    if (Fields(line)[1] == "2") ++station2;
  EXPECT_EQ(station2, 3) << r.out;
}

TEST(CliMonitor, AStationOwingAnAnswerIsPassedOverWhileTheOthersArePolled)
{
  // Station 1's second poll read (the 4th request on the line, after both link tests) goes
  // unanswered and its retry is answered: station 1 may still answer the first attempt late,
  // so its next different read waits; station 2 is asked meanwhile instead of the whole poll
  // waiting, and station 1 comes back once its late window is over.
  TempFolder dir;
  const std::string log = dir.File("drive.log");
  auto drive = StartDrive({"--stations", "1,2", "--fault", "no-reply@1#4+1", "--log", log});
  const CliResult r = RunCli({"monitor", drive->Link(), "--stations", "1,2", "--count", "8", "--interval", "500", "--quiet"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> frames;  // "001 rx :01..." per line, without the time
  for (const std::string& line : Lines(ReadAll(log)))
    if (const size_t space = line.find(' '); space != std::string::npos) frames.push_back(line.substr(space + 1));
  // The dropped request is the only one received twice in a row without an answer between.
  size_t retry = 0;
  for (size_t i = 1; i < frames.size() && !retry; ++i)
    if (frames[i] == frames[i - 1] && frames[i].rfind("001 rx ", 0) == 0) retry = i;
  ASSERT_GT(retry, 0u) << ReadAll(log);
  ASSERT_LT(retry + 2, frames.size());
  EXPECT_EQ(frames[retry + 1].rfind("001 tx ", 0), 0u);
  EXPECT_EQ(frames[retry + 2].rfind("002 rx ", 0), 0u) << "after the retry: " << frames[retry + 2];
  int rows1 = 0, rows2 = 0;
  for (const std::string& line : Lines(r.out)) {
    const auto f = Fields(line);
    if (f[1] == "1") ++rows1;
    if (f[1] == "2") ++rows2;
  }
  EXPECT_EQ(rows2, 8) << r.out;
  EXPECT_GE(rows1, 1) << r.out;
  EXPECT_LT(rows1, 8) << r.out;
}

TEST(CliMonitor, TwoBusesAtOnce)
{
  auto a = StartDrive({"--stations", "1"});
  auto b = StartDrive({"--stations", "2"});
  const CliResult r = RunCli({"monitor", "--on", a->Link() + ":1", "--on", b->Link() + ":2", "--count", "2",
                              "--interval", "50", "--quiet"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 5u);
  int rows[3] = {};
  for (size_t i = 1; i < lines.size(); ++i) ++rows[std::stoi(Fields(lines[i])[1])];
  EXPECT_EQ(rows[1], 2);
  EXPECT_EQ(rows[2], 2);
}

TEST(CliMonitor, InterruptEndsCleanlyWithTheFileComplete)
{
  auto drive = StartDrive({"--stations", "1"});
  TempFolder dir;
  const std::string csv = dir.File("log.csv");
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    std::string cli = std::string(FV_BIN_DIR) + "/fvcli", cmd = "monitor", port = drive->Link(), st = "--stations",
                list = "1", o = "-o", quiet = "--quiet", path = csv;
    char* argv[] = {cli.data(), cmd.data(), port.data(), st.data(), list.data(), o.data(), path.data(), quiet.data(), nullptr};
    execv(argv[0], argv);
    _exit(127);
  }
  // Wait for a few rows, then Ctrl+C.
  for (int i = 0; i < 100 && Lines(ReadAll(csv + ".part")).size() < 3; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  kill(pid, SIGINT);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(std::filesystem::exists(csv + ".part"));
  const std::string all = ReadAll(csv);
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.back(), '\n');
  const auto lines = Lines(all);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], kHeader);
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(Fields(lines[i]).size(), 12u);
}

TEST(CliMonitor, HelpAndUsage)
{
  const CliResult help = RunCli({"monitor", "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("Usage: fvcli monitor PORT --stations LIST"), std::string::npos);
  EXPECT_NE(help.out.find(kHeader), std::string::npos);
  EXPECT_NE(RunCli({"--help"}).out.find("monitor PORT --stations LIST"), std::string::npos);
  EXPECT_EQ(RunCli({"monitor", "/dev/null"}).exitCode, 1);  // no --stations
  EXPECT_EQ(RunCli({"monitor", "/dev/null", "--stations", "1", "--count", "0"}).exitCode, 1);
}

}  // namespace
}  // namespace fv::e2e
