// fvcli simulate: timer, counter, analog and encoder comparator and drive-control programs run
// from scripts with expect, the trace lines, and the refusal and error exits.
#include <gtest/gtest.h>

#include "cli_support.h"
#include "tests/unit/ladder/ProgramBuilder.h"

namespace fv::e2e {
namespace {

using fv::test::Rung;
using fv::test::SetBcd;
using fv::test::SetRef;

class CliSimulate : public ::testing::Test {
 protected:
  CliSimulate() : project_(NewProject(true)) {}

  LadderProgram& Program() { return project_->Ladder; }
  std::string SaveProgram() {
    Program().RebuildJunctions();
    return Save(*project_, dir_.File("prog.plc"));
  }
  CliResult Simulate(const std::string& script, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"simulate", SaveProgram()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunCli(args, script);
  }

  std::unique_ptr<ProjectData> project_;
  TempFolder dir_;
};

// On-delay timer T1, preset 0.5 s: elapsed grows by 4 tenths per scan and T1 is on in the third
// scan of its coil; Q1 follows T1 one scan later.
TEST_F(CliSimulate, OnDelayTimerWithTrace) {
  Rung(Program(), 0, "I1", "--", "--", "T1");
  Rung(Program(), 1, "T1", "--", "--", "Q1");
  SetBcd(&Program().TimerTable[1].d[1], 5);
  const CliResult r = Simulate(
      "# timer on delay\n"
      "print\n"
      "set I1 1\n"
      "scan 2   # two ticks\n"
      "expect T1 0\n"
      "scan\n"
      "expect T1 1\n"
      "expect Q1 0\n"
      "scan\n"
      "expect Q1 1\n"
      "print blocks\n",
      {"--trace"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 5u + 16u);
  EXPECT_EQ(lines[0], "scan=0 I=0000000 Q=00 M=000000000000000 T=00000000 C=0000 G=0000 H=0000 F=00000000 V1=0 REV=0");
  EXPECT_EQ(lines[1], "scan=1 I=1000000 Q=00 M=000000000000000 T=00000000 C=0000 G=0000 H=0000 F=00000000 V1=0 REV=0");
  EXPECT_EQ(lines[3], "scan=3 I=1000000 Q=00 M=000000000000000 T=10000000 C=0000 G=0000 H=0000 F=00000000 V1=0 REV=0");
  EXPECT_EQ(lines[4], "scan=4 I=1000000 Q=10 M=000000000000000 T=10000000 C=0000 G=0000 H=0000 F=00000000 V1=0 REV=0");
  EXPECT_EQ(lines[5], "T1 elapsed1=5 elapsed2=0");
  EXPECT_EQ(lines[12], "T8 elapsed1=0 elapsed2=0");
  EXPECT_EQ(lines[13], "C1 count=0");
  EXPECT_EQ(lines[17], "H1 a1=0 value=0");
}

// A timer on the one-second base counts second ticks, not scans, from its first reading of a
// running clock.
TEST_F(CliSimulate, SecondBaseTimerCountsSecondTicks) {
  Rung(Program(), 0, "--", "--", "--", "T2");
  auto& d = Program().TimerTable[2].d;
  SetBcd(&d[1], 3);
  d[7] = 0x12;
  const CliResult r = Simulate(
      "second\n"
      "scan 3\n"
      "second 2\n"
      "scan\n"
      "expect T2 0\n"
      "print blocks\n"
      "second\n"
      "scan\n"
      "expect T2 1\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("T2 elapsed1=2 elapsed2=0\n"), std::string::npos) << r.out;
}

// Counter C1 mode 1 up to 3: three rising edges of I2 set it, a fourth leaves the count at 3.
TEST_F(CliSimulate, CounterCountsRisingEdgesWithoutOvertaking) {
  Rung(Program(), 0, "I2", "--", "--", "C1");
  Rung(Program(), 1, "C1", "--", "--", "Q2");
  auto& d = Program().CounterTable[1].d;
  SetBcd(&d[1], 3);
  SetRef(&d[3], "MF");  // direction: off, counting up
  SetRef(&d[5], "ME");  // reset
  std::string script = "scan\n";
  for (int pulse = 1; pulse <= 4; ++pulse) {
    script += "set I2 1\nscan\nset I2 0\nscan\n";
    if (pulse == 2) script += "expect C1 0\n";
    if (pulse == 3) script += "expect C1 1\n";
  }
  script += "scan\nexpect Q2 1\nprint blocks\nset ME 1\nscan\nexpect C1 0\n";
  const CliResult r = Simulate(script);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("C1 count=3\n"), std::string::npos) << r.out;
}

// G1 in mode 3 on V3 in volts, band 200..500 hundredths of a volt; set by unit and by quantity.
TEST_F(CliSimulate, AnalogComparatorFollowsScriptedQuantities) {
  Rung(Program(), 0, "--", "--", "--", "G1");
  auto& d = Program().AnalogCompareTable[1].d;
  d[0] = 0x33;  // mode 3, V3
  SetBcd(&d[1], 500);
  SetBcd(&d[3], 200);
  d[6] = 0;  // Volt.
  const CliResult r = Simulate(
      "scan\n"
      "unit V3 volt 300\n"
      "scan\n"
      "expect G1 1\n"
      "unit V3 amp 1200   # 6.00 V\n"
      "scan\n"
      "expect G1 0\n"
      "value V3 2000      # 2.00 V, the lower limit\n"
      "scan\n"
      "expect G1 1\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

// H1 with C = 10 and A2 = 5: 49 pulses give 4, one more gives 5 and turns H1 on.
TEST_F(CliSimulate, EncoderComparatorTakesPulses) {
  Rung(Program(), 0, "--", "--", "--", "H1");
  auto& d = Program().EncoderCompareTable[1].d;
  SetBcd(&d[1], 5);
  SetBcd(&d[3], 10);
  SetRef(&d[5], "MF");
  SetRef(&d[7], "ME");
  const CliResult r = Simulate(
      "scan\n"
      "encoder 49\n"
      "pulse\n"
      "scan\n"
      "expect H1 0\n"
      "print blocks\n"
      "encoder 1\n"
      "pulse\n"
      "scan\n"
      "expect H1 1\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("H1 a1=49 value=4\n"), std::string::npos) << r.out;
}

// The drive-control block sets V1 from its set frequency and the reverse bit from FWD/REV.
TEST_F(CliSimulate, DriveControlBlockWritesFrequencyAndReverse) {
  Rung(Program(), 0, "I1", "--", "--", "F1");
  auto& d = Program().ControlBlockTable[1].d;
  SetBcd(&d[5], 1234);
  SetRef(&d[9], "I2");
  SetRef(&d[11], "MF");
  const CliResult r = Simulate("set I1 1\nset I2 1\nscan\nprint\nexpect F1 1\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "scan=1 I=1100000 Q=00 M=000000000000000 T=00000000 C=0000 G=0000 H=0000 F=10000000 V1=1234 REV=1\n");
}

TEST_F(CliSimulate, FailedExpectIsReportedAndTheRunGoesOn) {
  Rung(Program(), 0, "I1", "--", "--", "Q1");
  const CliResult r = Simulate("scan\nexpect Q1 1\nset I1 1\nscan\nexpect Q1 1\nexpect I1 0\nprint\n");
  EXPECT_EQ(r.exitCode, 4);
  EXPECT_EQ(r.err, "line 2: expected Q1=1, got 0\nline 6: expected I1=0, got 1\n");
  EXPECT_EQ(Lines(r.out).size(), 1u);
}

TEST_F(CliSimulate, DoubleUsedProgramIsRefusedWithoutOutput) {
  Rung(Program(), 0, "I1", "--", "--", "T3");
  Rung(Program(), 5, "I2", "--", "--", "T3");
  Rung(Program(), 6, "I2", "--", "--", "Q1");
  Rung(Program(), 7, "I3", "--", "--", "Q1");  // Q coils may repeat
  const CliResult r = Simulate("print\n");
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Double Used !!\nT3 \n");
}

TEST_F(CliSimulate, ScriptFromAFile) {
  Rung(Program(), 0, "I1", "--", "--", "Q1");
  const std::string script = dir_.Write("check.txt", "set I1 1\nscan\nexpect Q1 1\n");
  EXPECT_EQ(Simulate("", {script}).exitCode, 0);
  const CliResult missing = Simulate("", {dir_.File("none.txt")});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("Error opening file !!"), std::string::npos) << missing.err;
}

TEST_F(CliSimulate, ParameterFileIsNotAProgram) {
  auto p = NewProject(false);
  const CliResult r = RunCli({"simulate", Save(*p, dir_.File("a.qpr"))}, "scan\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
}

struct BadLine {
  const char* name;
  const char* line;
};

class CliScriptErrors : public CliSimulate, public ::testing::WithParamInterface<BadLine> {};

// A line that cannot be understood stops the run with a usage error naming the line.
TEST_P(CliScriptErrors, StopWithUsageError) {
  const CliResult r = Simulate(std::string("scan\n") + GetParam().line + "\nprint\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind("line 2: ", 0), 0u) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cli, CliScriptErrors,
    ::testing::Values(BadLine{"UnknownCommand", "press I1"}, BadLine{"SetOutput", "set Q1 1"},
                      BadLine{"SetInputEight", "set I8 1"}, BadLine{"SetTwo", "set I1 2"},
                      BadLine{"SetLowerCase", "set i1 1"}, BadLine{"SetMissingValue", "set M1"},
                      BadLine{"ValueOverLimit", "value V1 65001"}, BadLine{"ValueV8", "value V8 1"},
                      BadLine{"UnitOfV1", "unit V1 volt 100"}, BadLine{"UnitName", "unit V3 ohm 1"},
                      BadLine{"UnitOverLimit", "unit V4 volt 1001"},
                      BadLine{"EncoderOverLimit", "encoder 65536"}, BadLine{"PulseArgument", "pulse 3"},
                      BadLine{"NegativeScans", "scan -1"}, BadLine{"ScanWord", "scan many"},
                      BadLine{"PrintWhat", "print timers"}, BadLine{"ExpectEdge", "expect D1 0"},
                      BadLine{"ExpectT9", "expect T9 0"}, BadLine{"ExpectNoValue", "expect Q1"}),
    [](const ::testing::TestParamInfo<BadLine>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fv::e2e
