// fvcli's online commands against fvdrive on pseudo-terminals: what the stations report, files
// that round-trip through a drive, the per-station write report and the drive password.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "DriveProcess.h"
#include "cli_support.h"
#include "link/LinkProcedures.h"
#include "tests/unit/ladder/ProgramBuilder.h"

namespace fv::e2e {
namespace {

// The model every drive in this file is started as; the read-back expecting HorsepowerCode 1205
// and get printing 1205 for 15-00 both follow from this option.
constexpr const char* kModel = "1205";
constexpr const char* kModelName = "ZUTHA*200040";  // the model table's name of 1205

// Starts fvdrive with the caller's options followed by --model 1205. A failed start is only an
// EXPECT failure, because gtest's ASSERT macros need a function returning void; the test then goes
// on and fails at its first online command.
std::unique_ptr<DriveProcess> StartDrive(std::vector<std::string> args)
{
  args.insert(args.end(), {"--model", kModel});
  auto drive = std::make_unique<DriveProcess>(std::move(args));
  EXPECT_TRUE(drive->Started());
  return drive;
}

// Builds a project with rung 0 from I1 and i2 to Q1 and rung 1 from M3 to T1, rebuilds the
// junctions once both rungs are placed, saves it into the folder and returns the path Save gives.
std::string LadderFile(const TempFolder& dir, const std::string& name)
{
  auto p = NewProject(true);
  test::Rung(p->Ladder, 0, "I1", "i2", "--", "Q1");
  test::Rung(p->Ladder, 1, "M3", "--", "--", "T1");
  p->Ladder.RebuildJunctions();
  return Save(*p, dir.File(name));
}

// Reads a saved file into a fresh project made by NewProject(false); a read that is not Ok fails
// the test with the path, but the project is still returned so later comparisons can report
// differences.
std::unique_ptr<ProjectData> Load(const std::string& path)
{
  auto p = NewProject(false);
  RunState run;
  EXPECT_EQ(ReadProject(path, *p, run).Status, ReadStatus::Ok) << path;
  return p;
}

// Sets FV_PASSWORD, overwriting any value, for the fvcli processes started while the object lives;
// the destructor removes the variable rather than restoring an earlier value, so with two objects
// alive the end of either leaves it unset.
class EnvPassword {
public:
  explicit EnvPassword(const char* value) { setenv("FV_PASSWORD", value, 1); }
  ~EnvPassword() { unsetenv("FV_PASSWORD"); }
};

TEST(CliLink, ScanListsExactlyTheStationsServed)
{
  // Stations 2 and 5 answer and 1, 3, 4 and 6 do not: rows come in station order as station,
  // version, model name and run state, and absent stations leave no row.
  auto drive = StartDrive({"--stations", "2,5"});
  const CliResult r = RunCli({"scan", drive->Link(), "--stations", "1-6", "--quiet"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Lines(r.out), (std::vector<std::string>{std::string("2,Ver: 2.30,") + kModelName + ",stop",
                                                     std::string("5,Ver: 2.30,") + kModelName + ",stop"}));
  // When none of the stations asked answers, scan ends with status 5 and writes nothing to stdout.
  const CliResult none = RunCli({"scan", drive->Link(), "--stations", "3,4", "--quiet"});
  EXPECT_EQ(none.exitCode, 5);
  EXPECT_TRUE(none.out.empty());
}

TEST(CliLink, ScanShowsTheLadderRunState)
{
  // The last field of a scan row follows the ladder run state: run after fvcli run, and stop again
  // after fvcli stop.
  auto drive = StartDrive({"--stations", "1"});
  ASSERT_EQ(RunCli({"run", drive->Link(), "--station", "1", "--quiet"}).exitCode, 0);
  EXPECT_EQ(RunCli({"scan", drive->Link(), "--stations", "1", "--quiet"}).out,
            std::string("1,Ver: 2.30,") + kModelName + ",run\n");
  ASSERT_EQ(RunCli({"stop", drive->Link(), "--station", "1", "--quiet"}).exitCode, 0);
  EXPECT_EQ(RunCli({"scan", drive->Link(), "--stations", "1", "--quiet"}).out,
            std::string("1,Ver: 2.30,") + kModelName + ",stop\n");
}

TEST(CliLink, ParameterFileRoundTripsThroughADrive)
{
  TempFolder dir;
  auto drive = StartDrive({"--stations", "1"});
  // ParameterTable is indexed [group][number], so [3][11] is parameter 3-11 and [5][10] is 5-10;
  // every other setting keeps the value NewProject(false) gives it.
  auto p = NewProject(false);
  p->ParameterTable[3][11].Setting = 120;
  p->ParameterTable[5][10].Setting = 500;
  const std::string source = Save(*p, dir.File("source.qpr"));

  const CliResult w = RunCli({"write", drive->Link(), source, "--stations", "1", "--quiet"});
  EXPECT_EQ(w.exitCode, 0) << w.err;
  // The write report has one line per station: station, status and a detail field that is empty on
  // success.
  EXPECT_EQ(w.out, "1,ok,\n");
  const std::string back = dir.File("back.qpr");
  // The read goes to a separate file, so the comparison below cannot pass by reading the source
  // file back.
  const CliResult r = RunCli({"read", drive->Link(), "--station", "1", "--parameters", "-o", back, "--quiet"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto read = Load(back);
  // HorsepowerCode comes from the drive, which was started as model 1205.
  EXPECT_EQ(read->HorsepowerCode, 1205);
  // Each code is group times 100 plus number, so code / 100 and code % 100 index the table: code
  // 311 gives [3][11], code 1510 gives [15][10].
  for (int code : link::WrittenParameterCodes())
    EXPECT_EQ(read->ParameterTable[code / 100][code % 100].Setting, p->ParameterTable[code / 100][code % 100].Setting)
        << code;
  // The two changed settings are also checked on their own, so they are tested whichever codes
  // WrittenParameterCodes lists.
  EXPECT_EQ(read->ParameterTable[3][11].Setting, 120);
  EXPECT_EQ(read->ParameterTable[5][10].Setting, 500);
}

TEST(CliLink, GetPrintsValuesAsThePageShowsThem)
{
  TempFolder dir;
  auto drive = StartDrive({"--stations", "1"});
  auto p = NewProject(false);
  p->ParameterTable[3][11].Setting = 120;  // 12.0 %
  ASSERT_EQ(RunCli({"write", drive->Link(), Save(*p, dir.File("p.qpr")), "--stations", "1", "--quiet"}).out, "1,ok,\n");
  // get prints one code,value line per parameter: the stored 120 comes back as 12.0, and 15-00
  // shows the drive's horsepower code.
  const CliResult r = RunCli({"get", drive->Link(), "--station", "1", "3-11", "15-00", "--quiet"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "3-11,12.0\n15-00,1205\n");
  // A parameter that does not exist, 3-99, makes get end with status 1.
  EXPECT_EQ(RunCli({"get", drive->Link(), "--station", "1", "3-99"}).exitCode, 1);
}

TEST(CliLink, SetChecksTheRangeBeforeSendingAndAsksBeforeAFactoryReset)
{
  auto drive = StartDrive({"--stations", "1"});
  const std::string port = drive->Link();
  // 12.5 lies inside the range and is written; the get after it shows that the drive now holds it.
  EXPECT_EQ(RunCli({"set", port, "--station", "1", "3-11=12.5", "--quiet"}).exitCode, 0);
  EXPECT_EQ(RunCli({"get", port, "--station", "1", "3-11"}).out, "3-11,12.5\n");

  // 3-11 ranges 0.0~20.0: the first value is fine, the second is not, and nothing is sent.
  const CliResult over = RunCli({"set", port, "--station", "1", "3-11=10.0", "3-11=20.1", "--quiet"});
  // One out-of-range value refuses the whole command with status 1 and an error naming 3-11, so
  // the valid 10.0 is not sent either and the drive still shows 12.5.
  EXPECT_EQ(over.exitCode, 1);
  EXPECT_NE(over.err.find("3-11"), std::string::npos) << over.err;
  EXPECT_EQ(RunCli({"get", port, "--station", "1", "3-11"}).out, "3-11,12.5\n");

  // Both of these assignments are refused with status 1.
  EXPECT_EQ(RunCli({"set", port, "--station", "1", "15-06=1113"}).exitCode, 1);
  EXPECT_EQ(RunCli({"set", port, "--station", "1", "15-00=1"}).exitCode, 1);
  // With --quiet and nothing answered, the question before 15-06=1111 goes unanswered: the command
  // fails with status 1 and exactly one stderr line mentioning no answer.
  const CliResult unanswered = RunCli({"set", port, "--station", "1", "15-06=1111", "--quiet"});
  EXPECT_EQ(unanswered.exitCode, 1);
  EXPECT_NE(unanswered.err.find("no answer"), std::string::npos) << unanswered.err;
  EXPECT_EQ(Lines(unanswered.err).size(), 1u) << unanswered.err;
  // With --no supplying the answer to the question, the command ends with status 0.
  EXPECT_EQ(RunCli({"set", port, "--station", "1", "15-06=1111", "--no", "--quiet"}).exitCode, 0);

  // 3-00 is read before 0-00 is set, so the check below shows that setting 0-00 leaves 3-00 as it
  // was.
  const std::string upperBefore = RunCli({"get", port, "--station", "1", "3-00"}).out;
  EXPECT_EQ(RunCli({"set", port, "--station", "1", "0-00=0", "--quiet"}).exitCode, 0);
  EXPECT_EQ(RunCli({"get", port, "--station", "1", "0-00", "3-00"}).out, "0-00,0\n" + upperBefore);
}

TEST(CliLink, LadderFileRoundTripsThroughADrive)
{
  TempFolder dir;
  auto drive = StartDrive({"--stations", "1"});
  const std::string source = LadderFile(dir, "source.plc");
  ASSERT_EQ(RunCli({"write", drive->Link(), source, "--stations", "1", "--quiet"}).out, "1,ok,\n");
  const std::string back = dir.File("back.plc");
  const CliResult r = RunCli({"read", drive->Link(), "--station", "1", "--ladder", "-o", back, "--quiet"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Both files are listed with fvcli show and the listings compared, rather than comparing the
  // files' bytes.
  const CliResult shownSource = RunCli({"show", source}), shownBack = RunCli({"show", back});
  EXPECT_EQ(shownBack.out, shownSource.out);
  // Makes sure the listing holds the ladder, so two empty or equally failed listings cannot pass.
  EXPECT_NE(shownBack.out.find("I1"), std::string::npos);
}

TEST(CliLink, WriteReportsEveryStationAndGoesOnAfterAnAbsentOne)
{
  TempFolder dir;
  // Stations 1 and 3 answer and station 2 does not.
  auto drive = StartDrive({"--stations", "1,3"});
  auto p = NewProject(false);
  const std::string source = Save(*p, dir.File("source.qpr"));
  const CliResult r = RunCli({"write", drive->Link(), source, "--stations", "1,2,3", "--quiet"});
  // One failed station makes the status 5, but the write goes on past it and station 3 is still
  // written.
  EXPECT_EQ(r.exitCode, 5);
  EXPECT_EQ(Lines(r.out), (std::vector<std::string>{"1,ok,", "2,time-out,", "3,ok,"}));

  // With --stop-on-error the first failure ends the run, and each later station is reported as
  // not-started rather than left out.
  const CliResult stop = RunCli({"write", drive->Link(), source, "--stations", "1,2,3", "--quiet", "--stop-on-error"});
  EXPECT_EQ(Lines(stop.out), (std::vector<std::string>{"1,ok,", "2,time-out,", "3,not-started,"}));
}

TEST(CliLink, WriteOfAnotherModelIsAModelMismatch)
{
  TempFolder dir;
  auto drive = StartDrive({"--stations", "1"});
  auto p = NewProject(false);
  // 15-00 holds the horsepower code, so a file saying 1207 written to the 1205 drive is reported
  // as model-mismatch with status 5.
  p->ParameterTable[15][0].Setting = 1207;
  const std::string source = Save(*p, dir.File("other.qpr"));
  const CliResult r = RunCli({"write", drive->Link(), source, "--stations", "1", "--quiet"});
  EXPECT_EQ(r.exitCode, 5);
  EXPECT_EQ(r.out, "1,model-mismatch,\n");
}

TEST(CliLink, ProtectedLadderReadTakesThePasswordFromTheEnvironment)
{
  TempFolder dir;
  auto drive = StartDrive({"--stations", "1", "--password", "4321"});
  const std::string source = LadderFile(dir, "source.plc");
  // Writing the ladder succeeds with no FV_PASSWORD set, although the drive has password 4321.
  ASSERT_EQ(RunCli({"write", drive->Link(), source, "--stations", "1", "--quiet"}).out, "1,ok,\n");
  const std::string back = dir.File("back.plc");

  {
    // With no password at all the read stops with status 1, an error mentioning Password, and no
    // output file.
    const CliResult none = RunCli({"read", drive->Link(), "--station", "1", "--ladder", "-o", back, "--quiet"});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.err.find("Password"), std::string::npos) << none.err;
    EXPECT_FALSE(std::filesystem::exists(back));
  }
  {
    EnvPassword env("1234");
    // A wrong password is refused with status 5; neither the tried password nor the drive's
    // appears in the error, and no file is written.
    const CliResult wrong = RunCli({"read", drive->Link(), "--station", "1", "--ladder", "-o", back, "--quiet"});
    EXPECT_EQ(wrong.exitCode, 5);
    EXPECT_NE(wrong.err.find("Password Error!!"), std::string::npos) << wrong.err;
    EXPECT_EQ(wrong.err.find("1234"), std::string::npos);
    EXPECT_EQ(wrong.err.find("4321"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(back));
  }
  {
    EnvPassword env("4321");
    const CliResult right = RunCli({"read", drive->Link(), "--station", "1", "--ladder", "-o", back, "--quiet"});
    EXPECT_EQ(right.exitCode, 0) << right.err;
    EXPECT_EQ(RunCli({"show", back}).out, RunCli({"show", source}).out);
  }
  // A password file gives the same result as FV_PASSWORD.
  const std::string file = dir.Write("password", "4321\n");
  const CliResult fromFile =
      RunCli({"read", drive->Link(), "--station", "1", "--ladder", "-o", back, "--quiet", "--password-file", file});
  EXPECT_EQ(fromFile.exitCode, 0) << fromFile.err;
  // A password given as a command-line option is refused with status 1.
  EXPECT_EQ(RunCli({"read", drive->Link(), "--station", "1", "--password", "4321"}).exitCode, 1);
}

TEST(CliLink, TraceShowsEveryFrameButNeverThePassword)
{
  TempFolder dir;
  auto drive = StartDrive({"--stations", "1", "--password", "4321"});  // 4321 is 10E1 on the wire
  EnvPassword env("4321");
  const CliResult r =
      RunCli({"read", drive->Link(), "--station", "1", "--ladder", "-o", dir.File("back.plc"), "--quiet", "--trace"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.err);
  // At least two request and reply pairs are needed for the checks below to mean anything.
  ASSERT_GE(lines.size(), 4u);
  bool passwordRead = false;
  // Trace lines are taken in pairs, a tx request then its rx reply, and an odd last line goes
  // unchecked; each line has a 12-character prefix before the direction, and each reply carries ok
  // and ends with its time in ms.
  for (size_t i = 0; i + 1 < lines.size(); i += 2) {
    EXPECT_EQ(lines[i].substr(12, 5), " tx :") << lines[i];
    EXPECT_EQ(lines[i + 1].substr(12, 4), " rx ") << lines[i + 1];
    EXPECT_NE(lines[i + 1].find(" ok "), std::string::npos) << lines[i + 1];
    EXPECT_EQ(lines[i + 1].substr(lines[i + 1].size() - 3), " ms") << lines[i + 1];
    // The request beginning :01030098 is the one this test takes as the password read; its reply
    // must show the frame start with the data digits masked, and never the wire form 10E1.
    if (lines[i].find("tx :01030098") != std::string::npos) {
      passwordRead = true;
      EXPECT_EQ(lines[i + 1].find("10E1"), std::string::npos) << lines[i + 1];
      EXPECT_NE(lines[i + 1].find(":010302******"), std::string::npos) << lines[i + 1];
    }
  }
  EXPECT_TRUE(passwordRead);
  // Nor may the typed password appear anywhere in stderr.
  EXPECT_EQ(r.err.find("4321"), std::string::npos);
}

// Reads a whole file as bytes; a file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// fvdrive --log shows what went over the wire, one line per frame: the password that fvcli set
// and changed goes out in a write of register 152 (0098), but its digits never show, neither
// as typed (4321, 5678) nor as sent (10E1, 162E).
TEST(CliLink, DriveLogShowsThePasswordFramesButNeverThePassword)
{
  TempFolder dir;
  const std::string log = dir.File("drive.log");
  // --log makes the drive write every frame it receives and sends to this file, which is checked
  // at the end.
  auto drive = StartDrive({"--stations", "1", "--log", log});
  {
    EnvPassword env("4321");
    // The first set, from no password to 4321, taken from FV_PASSWORD.
    const CliResult set = RunCli({"password-set", drive->Link(), "--station", "1", "--quiet"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
  }
  // Old, new, and the new one again as confirmation.
  const std::string change = dir.Write("change", "4321\n5678\n");
  // The change from 4321 to 5678, taken from the file instead of the environment.
  const CliResult changed =
      RunCli({"password-set", drive->Link(), "--station", "1", "--quiet", "--password-file", change});
  ASSERT_EQ(changed.exitCode, 0) << changed.err;
  const std::string back = dir.File("back.plc");
  {
    EnvPassword env("4321");
    // After the change the old password is refused with status 5, and only 5678 reads the ladder.
    const CliResult old = RunCli({"read", drive->Link(), "--station", "1", "--ladder", "-o", back, "--quiet"});
    EXPECT_EQ(old.exitCode, 5);
    EXPECT_NE(old.err.find("Password Error!!"), std::string::npos) << old.err;
  }
  {
    EnvPassword env("5678");
    EXPECT_EQ(RunCli({"read", drive->Link(), "--station", "1", "--ladder", "-o", back, "--quiet"}).exitCode, 0);
  }

  const std::string text = ReadFile(log);
  // The whole log is searched, so no line may hold either password in typed or sent form.
  for (const char* secret : {"4321", "5678", "10E1", "162E"}) EXPECT_EQ(text.find(secret), std::string::npos) << secret;
  int passwordWrites = 0, passwordReads = 0;
  const std::vector<std::string> lines = Lines(text);
  ASSERT_GE(lines.size(), 10u);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    // 2026-12-15T08:50:01.123 001 rx :01...
    ASSERT_GE(l.size(), 33u) << l;
    EXPECT_EQ(l[10], 'T') << l;
    EXPECT_EQ(l.substr(23, 5), " 001 ") << l;
    const std::string direction = l.substr(28, 3);
    EXPECT_TRUE(direction == "rx " || direction == "tx ") << l;
    EXPECT_EQ(l[31], ':') << l;
    // In the drive's log rx is what the drive received: each received write to 0098 must be
    // followed by the drive's tx echo, both with the value masked.
    if (l.find("rx :01060098****") != std::string::npos) {
      ++passwordWrites;
      ASSERT_LT(i + 1, lines.size());
      EXPECT_NE(lines[i + 1].find("tx :01060098****"), std::string::npos) << lines[i + 1];
    }
    // Each received read of 0098 must be followed by a reply with its data masked.
    if (l.find("rx :01030098") != std::string::npos) {
      ++passwordReads;
      ASSERT_LT(i + 1, lines.size());
      EXPECT_NE(lines[i + 1].find("tx :010302******"), std::string::npos) << lines[i + 1];
    }
  }
  // Two password writes, one from the set and one from the change.
  EXPECT_EQ(passwordWrites, 2);
  EXPECT_EQ(passwordReads, 4);  // before each set and each ladder read
}

TEST(CliLink, PasswordClearNeedsThePresentPassword)
{
  auto drive = StartDrive({"--stations", "1", "--password", "4321"});
  {
    // A wrong present password is refused with status 5, so the drive keeps 4321.
    EnvPassword env("1111");
    const CliResult wrong = RunCli({"password-clear", drive->Link(), "--station", "1", "--quiet"});
    EXPECT_EQ(wrong.exitCode, 5);
    EXPECT_NE(wrong.err.find("Password Error!!"), std::string::npos) << wrong.err;
  }
  EnvPassword env("4321");
  EXPECT_EQ(RunCli({"password-clear", drive->Link(), "--station", "1", "--quiet"}).exitCode, 0);
  // No password any more: a ladder read asks none, so a wrong one does no harm.
  EnvPassword wrong("1111");
  TempFolder dir;
  EXPECT_EQ(RunCli({"read", drive->Link(), "--station", "1", "--ladder", "-o", dir.File("b.plc"), "--quiet"}).exitCode, 0);
}

TEST(CliLink, UnopenablePortAndBadLineOptionsAreOneLine)
{
  TempFolder dir;
  // A port path that does not exist ends with status 5 and exactly one stderr line naming that
  // path.
  const CliResult missing = RunCli({"scan", dir.File("no-such-tty"), "--quiet"});
  EXPECT_EQ(missing.exitCode, 5);
  EXPECT_EQ(Lines(missing.err), (std::vector<std::string>{"fvcli: " + dir.File("no-such-tty") +
                                                           " is not there. Plug the adapter in, or choose another port."}));
  // Bad --baud or --format values end with status 1, the status these tests see for refused
  // command lines.
  EXPECT_EQ(RunCli({"scan", "/dev/null", "--baud", "1200"}).exitCode, 1);
  EXPECT_EQ(RunCli({"scan", "/dev/null", "--format", "9X1"}).exitCode, 1);
}

TEST(CliLink, EveryOnlineCommandHasHelp)
{
  // Each online command's help exits 0, begins with its usage line and documents --baud; rfind
  // with position 0 returning 0 means the output starts with that text.
  for (const std::string command :
       {"scan", "read", "write", "get", "set", "run", "stop", "clear", "password-set", "password-clear"}) {
    const CliResult r = RunCli({command, "--help"});
    EXPECT_EQ(r.exitCode, 0) << command;
    EXPECT_EQ(r.out.rfind("Usage: fvcli " + command + " PORT", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("--baud"), std::string::npos) << command;
  }
  // The top-level help lists scan with its PORT argument.
  EXPECT_NE(RunCli({"--help"}).out.find("scan PORT"), std::string::npos);
}

}  // namespace
}  // namespace fv::e2e
