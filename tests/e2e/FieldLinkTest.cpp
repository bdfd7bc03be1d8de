// A technician's line: the adapter unplugged in the middle of a transfer (a pseudo-terminal
// whose far end closes, a TCP gateway that drops the connection) and linked again after
// re-plugging; ports this user may not open, or that another program holds.
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <thread>

#include "DriveProcess.h"
#include "cli_support.h"
#include "link/LinkProcedures.h"
#include "link/LinkSupport.h"
#include "link/SerialLine.h"
#include "project/ProjectFile.h"
#include "project/ProjectReset.h"
#include "tests/support/FakeSerialTree.h"
#include "tests/support/ScriptedLinkUi.h"

namespace fv::e2e {
namespace {

using link::ProcedureResult;
using namespace std::chrono_literals;

// `name` becomes the test-name suffix; `tcp` makes the drive listen on a TCP port and the session
// connect there instead of to the pseudo-terminal.
struct Unplug {
  const char* name;
  bool tcp;
};

class UnplugMidTransfer : public ::testing::TestWithParam<Unplug> {
protected:
  void SetUp() override
  {
    // The link takes three requests and the Read two before the parameters: the 40th is the
    // 35th parameter. The line goes away once; afterwards the drive answers again.
    std::vector<std::string> args{"--stations", "1", "--model", "1205", "--fault", "hangup#40+1"};
    // The port number is derived from the pid to keep parallel runs apart, e.g. pid 12345 gives
    // 30000 + 12345 = 42345.
    const std::string port = std::to_string(30000 + getpid() % 20000);
    if (GetParam().tcp) args.insert(args.end(), {"--tcp", port});
    drive_ = std::make_unique<DriveProcess>(args);
    ASSERT_TRUE(drive_->Started());
    path_ = GetParam().tcp ? "tcp://127.0.0.1:" + port : drive_->Link();
    if (GetParam().tcp) std::this_thread::sleep_for(100ms);
    session_.SetPorts(link::PortTable({path_}));
  }
  // Resets the project to an empty parameter project and clears `ProjectModified`, so the checks
  // after a transfer show whether it touched the project.
  void NewParameterProject()
  {
    project_.LadderPage = false;
    ResetForNew(project_, run_);
    ReinitialiseDocumentTables(project_);
    project_.ProjectModified = false;
  }

  std::unique_ptr<DriveProcess> drive_;
  std::string path_;
  link::LinkSession session_;
  ProjectData project_;
  RunState run_;
  test::ScriptedLinkUi ui_;
};

TEST_P(UnplugMidTransfer, EndsAtOnceKeepsTheProjectAndLinksAgainAfterReplugging)
{
  ASSERT_EQ(link::LinkStations(session_, run_, ui_, "1", false), ProcedureResult::Done);
  NewParameterProject();
  // The encoded project taken before the transfer lets a failed transfer be checked for leaving it
  // byte for byte unchanged.
  const std::string before = EncodeProject(project_);

  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(link::ReadTransfer(session_, project_, run_, ui_, {1, false}).result, ProcedureResult::Failed);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  // The time from the start of the Read to its failure is recorded as a test property, not
  // asserted.
  RecordProperty("unplug_to_end_ms", static_cast<int>(took.count()));

  // The port's own message, not the time-out that three more attempts would have given.
  EXPECT_EQ(ui_.Shown(), (std::vector<std::string>{"The port went away: " + path_ +
                                                   ". The link is closed; plug the adapter in again and link again."}));
  EXPECT_EQ(EncodeProject(project_), before);
  EXPECT_FALSE(project_.ProjectModified);
  EXPECT_FALSE(session_.IsOpen());
  EXPECT_FALSE(session_.Linked());
  EXPECT_FALSE(run_.StationLinked);

  // Re-plugged (a pseudo-terminal comes back behind the same name 300 ms later): Link and Read
  // work again in the same program run.
  ui_.messages.clear();
  // 600 ms is longer than the 300 ms after which the pseudo-terminal returns under the same name.
  std::this_thread::sleep_for(600ms);
  ASSERT_EQ(link::LinkStations(session_, run_, ui_, "1", false), ProcedureResult::Done) << testing::PrintToString(ui_.Shown());
  EXPECT_EQ(link::ReadTransfer(session_, project_, run_, ui_, {1, false}).result, ProcedureResult::Done);
  EXPECT_TRUE(ui_.messages.empty()) << testing::PrintToString(ui_.Shown());
  // Only a successful Read marks the project modified, which the failed one above did not.
  EXPECT_TRUE(project_.ProjectModified);
}

TEST_P(UnplugMidTransfer, WriteStopsAndTheLinkDrops)
{
  ASSERT_EQ(link::LinkStations(session_, run_, ui_, "1", false), ProcedureResult::Done);
  NewParameterProject();
  const std::string before = EncodeProject(project_);
  // With the line gone partway through, `written` lists no station, and the project encoding is
  // checked unchanged below.
  const link::WriteReport w = link::WriteTransfer(session_, project_, run_, ui_, "1", false);
  EXPECT_EQ(w.result, ProcedureResult::Failed);
  EXPECT_TRUE(w.written.empty());
  ASSERT_FALSE(ui_.Shown().empty());
  // `rfind(prefix, 0) == 0` tests that the last message starts with the port-went-away text.
  EXPECT_EQ(ui_.Shown().back().rfind("The port went away: " + path_, 0), 0u) << ui_.Shown().back();
  EXPECT_EQ(EncodeProject(project_), before);
  EXPECT_FALSE(session_.Linked());
  EXPECT_FALSE(run_.StationLinked);
}

INSTANTIATE_TEST_SUITE_P(Lines, UnplugMidTransfer,
                         ::testing::Values(Unplug{"PseudoTerminal", false}, Unplug{"TcpGateway", true}),
                         [](const ::testing::TestParamInfo<Unplug>& info) { return std::string(info.param.name); });

TEST(UnplugCli, ReadSaysThePortWentAwayAndWritesNoFile)
{
  // The line goes away at the 20th request, during the Read. The CLI ends with exit code 5 and
  // creates no output file.
  DriveProcess drive({"--stations", "1", "--fault", "hangup#20+1"});
  ASSERT_TRUE(drive.Started());
  TempFolder dir;
  const std::string out = dir.File("read.qpr");
  const CliResult r = RunCli({"read", drive.Link(), "--station", "1", "--parameters", "-o", out, "--quiet"});
  EXPECT_EQ(r.exitCode, 5);
  EXPECT_EQ(Lines(r.err), (std::vector<std::string>{"fvcli: The port went away: " + drive.Link() +
                                                    ". The link is closed; plug the adapter in again and link "
                                                    "again. Station: 001"}));
  EXPECT_FALSE(std::filesystem::exists(out));
}

// The line goes away while several stations are being asked whether they are there: each
// command says so and fails, instead of taking the silence that follows for stations that
// answered (or did not).
TEST(UnplugWhileAskingStations, LinkMonitorAndScanSayThePortWentAwayAndFail)
{
  // The line goes away at the 2nd request, while the three stations are still being asked whether
  // they are there.
  const std::vector<std::string> drive{"--stations", "1-3", "--model", "1205", "--fault", "hangup#2+1"};
  {
    DriveProcess d(drive);
    ASSERT_TRUE(d.Started());
    link::LinkSession session;
    session.SetPorts(link::PortTable({d.Link()}));
    RunState run;
    test::ScriptedLinkUi ui;
    EXPECT_EQ(link::LinkStations(session, run, ui, "1-3", false), ProcedureResult::Failed);
    ASSERT_EQ(ui.Shown().size(), 1u) << testing::PrintToString(ui.Shown());
    EXPECT_EQ(ui.Shown()[0].rfind("The port went away: " + d.Link(), 0), 0u) << ui.Shown()[0];
    EXPECT_FALSE(session.Linked());
    EXPECT_FALSE(run.StationLinked);
  }
  // Index 1 of each command is an empty slot that is filled with the link of the drive started for
  // that command.
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"monitor", "", "--stations", "1-3", "--count", "1", "--quiet"},
        std::vector<std::string>{"scan", "", "--stations", "1-3"}}) {
    SCOPED_TRACE(command[0]);
    DriveProcess d(drive);
    ASSERT_TRUE(d.Started());
    std::vector<std::string> args = command;
    args[1] = d.Link();
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.exitCode, 5) << r.out << r.err;
    EXPECT_NE(r.err.find("The port went away: " + d.Link()), std::string::npos) << r.err;
    // Neither the time-out text nor the not-linked text may stand in for the port message.
    EXPECT_EQ(r.err.find("TIME-OUT"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Not Link"), std::string::npos) << r.err;
  }
}

// --- Ports this user may not open -----------------------------------------------------------

// fvcli run as `user` through runuser, as a technician without root runs it.
CliResult RunCliAs(const std::string& user, const std::vector<std::string>& args)
{
  // The arguments form `runuser -u <user> -- <bin>/fvcli <args>`.
  std::vector<std::string> all{"-u", user, "--", std::string(FV_BIN_DIR) + "/fvcli"};
  all.insert(all.end(), args.begin(), args.end());
  TempFolder io;
  // Standard input is an empty file, and output and error go to files that are read back after the
  // child exits.
  const std::string in = io.Write("stdin", ""), out = io.File("stdout"), err = io.File("stderr");
  const pid_t pid = fork();
  if (pid == 0) {
    // In the child, the three file descriptors are replaced before exec, so fvcli's output lands
    // in the files read below.
    dup2(open(in.c_str(), O_RDONLY), 0);
    dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
    dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
    std::vector<char*> argv{const_cast<char*>("runuser")};
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv("/usr/sbin/runuser", argv.data());
    // Reached only if the first path fails to exec; if neither exists the child exits with 127.
    execv("/sbin/runuser", argv.data());
    _exit(127);
  }
  CliResult r;
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal reports exit code -1.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadAll(out);
  r.err = ReadAll(err);
  return r;
}

// Skips unless the test runs as root and `runuser`, user `nobody` and group `dialout` all exist.
// `device_` is the pseudo-terminal behind the drive's symlink, so `chown` and `chmod` change the
// device rather than the link.
class Permissions : public ::testing::Test {
protected:
  void SetUp() override
  {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run fvcli as another user";
    if (!std::filesystem::exists("/usr/sbin/runuser") && !std::filesystem::exists("/sbin/runuser"))
      GTEST_SKIP() << "no runuser";
    const group* g = getgrnam("dialout");
    if (!getpwnam("nobody") || !g) GTEST_SKIP() << "no user nobody or group dialout";
    dialout_ = g->gr_gid;
    drive_ = std::make_unique<DriveProcess>(std::vector<std::string>{"--stations", "1"});
    ASSERT_TRUE(drive_->Started());
    device_ = std::filesystem::canonical(drive_->Link()).string();
  }
  // The pseudo-terminal as udev leaves an adapter: owner root, group dialout, this mode.
  void Mode(mode_t mode)
  {
    // Owner root and group dialout, so the mode decides what a user outside the group may do.
    ASSERT_EQ(chown(device_.c_str(), 0, dialout_), 0);
    ASSERT_EQ(chmod(device_.c_str(), mode), 0);
  }

  std::unique_ptr<DriveProcess> drive_;
  std::string device_;
  gid_t dialout_ = 0;
};

TEST_F(Permissions, UserOutsideTheGroupIsToldToJoinItAndLogInAgain)
{
  // 0660 keeps `nobody`, who is outside `dialout`, from opening the port.
  Mode(0660);
  const CliResult r = RunCliAs("nobody", {"scan", drive_->Link(), "--stations", "1", "--quiet"});
  EXPECT_EQ(r.exitCode, 5);
  EXPECT_EQ(Lines(r.err), (std::vector<std::string>{"fvcli: " + drive_->Link() +
                                                    " belongs to group dialout, which you are not in. Add yourself "
                                                    "to that group and log in again (sudo usermod -aG dialout "
                                                    "nobody)."}));
}

TEST_F(Permissions, PortHeldByAnotherProgramSaysSo)
{
  // 0666 rules out permissions, so the only obstacle is the line this process holds open.
  Mode(0666);
  auto held = link::OpenSerialLine(drive_->Link());
  ASSERT_NE(held, nullptr);
  const CliResult r = RunCliAs("nobody", {"scan", drive_->Link(), "--stations", "1", "--quiet"});
  EXPECT_EQ(r.exitCode, 5);
  EXPECT_EQ(Lines(r.err), (std::vector<std::string>{"fvcli: " + drive_->Link() +
                                                    " is in use by another program (a terminal program, a modem "
                                                    "manager, another fvstudio). Close that program and link "
                                                    "again."}));
  // Let go, and the same user links.
  held.reset();
  const CliResult again = RunCliAs("nobody", {"scan", drive_->Link(), "--stations", "1", "--quiet"});
  EXPECT_EQ(again.exitCode, 0) << again.err;
}


// --- Ports by name, the latency timer, RS-485 mode ----------------------------------------

// The test's own /sys, /dev and configuration folder for fvcli, and no FV_PORTS.
class OwnSystem {
public:
  // Saves and unsets `FV_PORTS`, and points `FV_SYS_ROOT`, `FV_DEV_ROOT` and `XDG_CONFIG_HOME` at
  // the fake tree. The destructor unsets the three and puts `FV_PORTS` back only if it had been
  // set.
  OwnSystem()
  {
    if (const char* p = std::getenv("FV_PORTS")) savedPorts_ = p;
    unsetenv("FV_PORTS");
    setenv("FV_SYS_ROOT", tree.Sys().c_str(), 1);
    setenv("FV_DEV_ROOT", tree.Dev().c_str(), 1);
    setenv("XDG_CONFIG_HOME", tree.Config().c_str(), 1);
  }
  ~OwnSystem()
  {
    unsetenv("FV_SYS_ROOT");
    unsetenv("FV_DEV_ROOT");
    unsetenv("XDG_CONFIG_HOME");
    if (savedPorts_) setenv("FV_PORTS", savedPorts_->c_str(), 1);
  }
  test::FakeSerialTree tree;

private:
  std::optional<std::string> savedPorts_;
};

// The by-id name of the FTDI adapter, shared by the tests below.
constexpr const char* kFtdi = "usb-FTDI_FT232R_USB_UART_A10KXYZ1-if00-port0";

TEST(PortsCli, ListsTheAdaptersByStableNameWithWhatTheSystemSays)
{
  OwnSystem sys;
  // The FTDI adapter has latency 16 and shows it; the other adapter has -1 and gets an empty
  // latency column. `ttyS1` does not appear in the expected list.
  sys.tree.AddUsb("ttyUSB0", "1-1", "FTDI", "FT232R USB UART", "A10KXYZ1", "ftdi_sio", 16, kFtdi);
  sys.tree.AddUsb("ttyUSB1", "1-2", "", "USB Serial", "", "ch341-uart", -1, "usb-1a86_USB_Serial-if00-port0");
  sys.tree.AddNative("ttyS0", 4);
  sys.tree.AddNative("ttyS1", 0);
  const std::string dev = sys.tree.Dev();
  const CliResult r = RunCli({"ports"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Port numbers follow neither the device names nor the order of adding: `ttyUSB1` is 1,
  // `ttyUSB0` is 2 and `ttyS0` is 3. After `ttyUSB1` is unplugged, the remaining two keep 2 and 3.
  EXPECT_EQ(Lines(r.out),
            (std::vector<std::string>{
                "port,device,stable-name,maker,product,serial,latency-ms",
                "1," + dev + "/ttyUSB1," + dev + "/serial/by-id/usb-1a86_USB_Serial-if00-port0,,USB Serial,,",
                "2," + dev + "/ttyUSB0," + dev + "/serial/by-id/" + kFtdi + ",FTDI,FT232R USB UART,A10KXYZ1,16",
                "3," + dev + "/ttyS0,,,,,"}));
  // The numbers stay when the first adapter is away.
  sys.tree.Unplug("ttyUSB1", "usb-1a86_USB_Serial-if00-port0");
  const CliResult later = RunCli({"ports"});
  ASSERT_EQ(Lines(later.out).size(), 3u);
  EXPECT_EQ(Lines(later.out)[1].substr(0, 2), "2,");
  EXPECT_EQ(Lines(later.out)[2].substr(0, 2), "3,");
}

TEST(PortsCli, SlowLatencyTimerIsNamedOnceWithTheUdevRule)
{
  OwnSystem sys;
  DriveProcess drive({"--stations", "1"});
  ASSERT_TRUE(drive.Started());
  sys.tree.AddUsb("ttyUSB0", "1-1", "FTDI", "FT232R USB UART", "A10KXYZ1", "ftdi_sio", 16, kFtdi);
  // The adapter's device is the drive's pseudo-terminal; its driver cannot lower the timer.
  sys.tree.PointAt("ttyUSB0", std::filesystem::canonical(drive.Link()).string());
  const CliResult r = RunCli({"scan", "1", "--stations", "1", "--quiet"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Lines(r.out).size(), 1u);
  EXPECT_EQ(Lines(r.err), (std::vector<std::string>{
                              "fvcli: The latency timer of " + sys.tree.Dev() + "/serial/by-id/" + kFtdi +
                              " is 16 ms and could not be lowered, so every reply waits that long. The udev rule "
                              "/usr/lib/udev/rules.d/60-fvstudio-serial.rules sets it to 1 ms when the adapter is "
                              "plugged in."}));
}

TEST(PortsCli, RefusedRs485ModeIsSaidAndTheLineWorksAsBefore)
{
  DriveProcess drive({"--stations", "1"});
  ASSERT_TRUE(drive.Started());
  // A pseudo-terminal has no RS-485 mode.
  const CliResult r = RunCli({"scan", drive.Link(), "--stations", "1", "--rs485", "--quiet"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Lines(r.out).size(), 1u);
  ASSERT_EQ(Lines(r.err).size(), 1u);
  const std::string refused = "fvcli: " + drive.Link() + " refused RS-485 mode (";
  EXPECT_EQ(Lines(r.err)[0].rfind(refused, 0), 0u) << r.err;
  EXPECT_NE(Lines(r.err)[0].find("): the line stays as it was."), std::string::npos) << r.err;
}

TEST(PortsCli, Rs485ChoiceIsKeptWithThePortNumber)
{
  OwnSystem sys;
  DriveProcess drive({"--stations", "1"});
  ASSERT_TRUE(drive.Started());
  sys.tree.AddUsb("ttyUSB0", "1-1", "", "USB Serial", "", "ch341-uart", -1, "usb-1a86_USB_Serial-if00-port0");
  sys.tree.PointAt("ttyUSB0", std::filesystem::canonical(drive.Link()).string());
  // This scan with `--rs485` stores the choice for port 1 in the ports file under the fake
  // configuration folder.
  EXPECT_EQ(RunCli({"scan", "1", "--stations", "1", "--rs485", "--quiet"}).exitCode, 0);
  // The next command on port 1 asks for the mode without being told.
  const CliResult r = RunCli({"scan", "1", "--stations", "1", "--quiet"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("refused RS-485 mode"), std::string::npos) << r.err;
  // The stored entry carries a tab-separated `rs485` field.
  EXPECT_NE(ReadAll(sys.tree.Config() + "/fvstudio/ports").find("\trs485"), std::string::npos);
}

}  // namespace
}  // namespace fv::e2e
