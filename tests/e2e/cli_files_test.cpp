// fvcli info and show on files written by the core writer: parameter, comparison and ladder
// files, an upgraded 1.00 file, the error exits and the help texts.
#include <gtest/gtest.h>

#include "cli_support.h"
#include "project/ParameterTable.h"
#include "tests/unit/ladder/ProgramBuilder.h"

namespace fv::e2e {
namespace {

using fv::test::Coil;
using fv::test::Join;
using fv::test::Rung;

class CliFiles : public ::testing::Test {
 protected:
  // Settings are stored as scaled integers: 5000 shows as 50.00 on 3-00 and 25 shows as 2.5 on
  // 0-02. The expected CSV below gives both the scale and the text.
  std::string ParameterFile() {
    auto p = NewProject(false);
    p->HorsepowerCode = 201;
    ApplyDefaults(*p, false);
    p->ParameterTable[3][0].Setting = 5000;   // 3-00 50.00 Hz
    p->ParameterTable[0][2].Setting = 25;     // 0-02 2.5 A
    p->ParameterTable[15][0].Setting = 201;   // 15-00
    p->ParameterTable[15][1].Setting = 123;   // 15-01 shown only while linked
    return Save(*p, dir_.File("drive.qpr"));
  }

  // `rfind(..., 0) == 0` is a prefix test. The trailing comma keeps a code from matching a longer
  // code that starts with it. A marker string is returned instead of failing, so a missing row
  // shows up by name in the assertion message.
  std::string Row(const std::string& csv, const std::string& code) {
    for (const std::string& line : Lines(csv))
      if (line.rfind(code + ",", 0) == 0) return line;
    return "(no row " + code + ")";
  }

  TempFolder dir_;
};

TEST_F(CliFiles, ParameterFileInfo) {
  const CliResult r = RunCli({"info", ParameterFile()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The 156 rows are the full table of the model, and "upgraded: no" means the file was read as
  // written.
  EXPECT_EQ(r.out,
            "kind: parameter\nheader-version: 1.70\nmodel: 0201\nmodel-name: ZUTHA*200075\nrows: 156\n"
            "upgraded: no\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(CliFiles, ParameterFileAsCsvOnBothBases) {
  const std::string file = ParameterFile();
  const CliResult r60 = RunCli({"show", file});
  ASSERT_EQ(r60.exitCode, 0) << r60.err;
  const auto lines = Lines(r60.out);
  // 157 lines are the header plus one line per row of the 156-row table.
  ASSERT_EQ(lines.size(), 157u);
  EXPECT_EQ(lines[0], "code,description,range,default,setting");
  EXPECT_EQ(lines[1], "0-00,Control Mode,0~2,0,0");
  EXPECT_EQ(Row(r60.out, "0-02"), "0-02,Motor Rated Current (Amps AC),-----------,3.4,2.5");
  EXPECT_EQ(Row(r60.out, "0-04"), "0-04,Motor Rated Speed (RPM*100),-----------,14/16.80,16.80");
  EXPECT_EQ(Row(r60.out, "3-00"), "3-00,Frequency Upper Limit (Hz),0.01~650.00,50/60.00,50.00");
  // A field holding a comma is put in double quotes, as in CSV.
  EXPECT_EQ(Row(r60.out, "7-02"), "7-02,AIN Bias Selection,\"0:+, 1:-\",0,0");
  EXPECT_EQ(Row(r60.out, "10-05"), "10-05,Maximum Frequency Voltage Ratio (%),0.0~100.0,100.0,100.0");
  EXPECT_EQ(Row(r60.out, "15-00"), "15-00,Drive Horsepower Code,-----------,0201,0201");
  // 15-01 has setting 123, yet its setting column is empty.
  EXPECT_EQ(Row(r60.out, "15-01"), "15-01,Software Version,-----------,x.xx,");
  EXPECT_EQ(lines.back(), "15-06,Reset Drive to Factory Settings,\"0,1110-1112\",0,0");
  // Lines end in "\n" only, with no carriage returns.
  EXPECT_EQ(r60.out.find('\r'), std::string::npos);

  const CliResult r50 = RunCli({"show", file, "--50hz"});
  ASSERT_EQ(r50.exitCode, 0) << r50.err;
  // The basis changes the default text of 0-04 from 14/16.80 to 14/17.00, while the stored setting
  // 16.80 stays the same.
  EXPECT_EQ(Row(r50.out, "0-04"), "0-04,Motor Rated Speed (RPM*100),-----------,14/17.00,16.80");
  // The default text of a frequency row is the same on both bases.
  EXPECT_EQ(Row(r50.out, "3-00"), Row(r60.out, "3-00"));
}

// An old file is made by rewriting the bytes of a freshly encoded project. The header text is
// swapped for the 1.00 one, the three-character row count becomes "150", and the 90 bytes after
// the first 450 bytes of the row list are cut. Reading it back must report version 1.00, 156 rows
// and "upgraded: yes".
TEST_F(CliFiles, FileOfVersion100IsUpgraded) {
  auto p = NewProject(false);
  std::string bytes = EncodeProject(*p);
  // A 1.00 file lists 150 rows: header, model, count "150", 450 bytes of row list.
  bytes.replace(0, kHeaderLength, "VZUTH Ver:1.00");
  bytes.replace(kHeaderLength + 4, 3, "150");
  bytes.erase(kHeaderLength + 7 + 450, 90);
  const std::string file = dir_.Write("old.qpr", bytes);
  const CliResult r = RunCli({"info", file});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "kind: parameter\nheader-version: 1.00\nmodel: 1205\nmodel-name: ZUTHA*200040\nrows: 156\n"
            "upgraded: yes\n");
}

TEST_F(CliFiles, ComparisonFileInfoAndCsv) {
  auto p = NewProject(false, true);
  p->CompareKind = 3;
  // Only the second source is present, so the value1 and value3 columns stay empty in the CSV
  // below.
  p->CompareSourcePresent = {false, true, false};
  p->CompareSourceNames = {"", "b.qpr", ""};
  for (auto& group : p->ParameterTable)
    for (auto& r : group) r.SecondValue = r.DefaultValue;
  p->ParameterTable[3][0].SecondValue = 5500;
  p->ParameterTable[15][1].SecondValue = 0;
  p->ParameterTable[15][1].ThirdValue = 77;  // source 3 is absent: not shown
  // Rows are hidden through the row list, not the table. `RowOfSlot` maps a group and an index to
  // the row list position. `ParameterRowCount` must match the two rows left shown, since info
  // reports "rows: 2".
  for (auto& row : p->ParameterRowList[0]) row.Shown = 0;
  p->ParameterRowList[0][RowOfSlot(3, 0)].Shown = 1;
  p->ParameterRowList[0][RowOfSlot(15, 1)].Shown = 1;
  p->ParameterRowCount = 2;
  const std::string file = Save(*p, dir_.File("diff.cmp"));

  const CliResult info = RunCli({"info", file});
  EXPECT_EQ(info.exitCode, 0) << info.err;
  EXPECT_EQ(info.out,
            "kind: comparison\nheader-version: 1.70\nrows: 2\ncompare-kind: 3\nsources: |b.qpr|\n"
            "upgraded: no\n");

  const CliResult show = RunCli({"show", file, "--50hz"});
  EXPECT_EQ(show.exitCode, 0) << show.err;
  // 3-00 prints its second value 5500 as 55.00, with the default text 50/60.00 even on 50 Hz.
  // 15-01 prints no value at all.
  EXPECT_EQ(show.out,
            "code,description,default,value1,value2,value3\n"
            "3-00,Frequency Upper Limit (Hz),50/60.00,,55.00,\n"
            "15-01,Software Version,x.xx,,,\n");
}

TEST_F(CliFiles, LadderFileInfoAndListing) {
  auto p = NewProject(true);
  LadderProgram& lp = p->Ladder;
  p->HorsepowerCode = 405;
  Rung(lp, 0, "I1", "t3", "--", "Q1");
  Join(lp, 1, 0);
  Rung(lp, 1, "  ", "  ", "  ", "  ");
  lp.Line(1)[kCoilTypeOffset] = ' ';
  Rung(lp, 2, "D-", "mA", "  ", "M2", OutputType::Set);
  Coil(lp, 3, "T1", OutputType::Pulse);
  // The comment line goes in at position 1, so the listing numbers it 002 and moves the program
  // lines below it down one number.
  lp.InsertCommentLine(1);
  SetFixedText(lp.LineComments[1].text[0], "first text   ");
  SetFixedText(lp.LineComments[1].text[1], "second");
  SetFixedText(lp.LineComments[1].text[3], "fourth");
  auto& t1 = lp.TimerTable[1].d;
  t1[0] = 0x20;  // mode 2
  fv::test::SetBcd(&t1[1], 5);
  fv::test::SetRef(&t1[5], "i2");
  // The listing shows this byte as base1=0 base2=3.
  lp.TimerTable[2].d[7] = 0x30;  // hundredths for preset 1 (listed as stored), minutes for preset 2
  auto& g2 = lp.AnalogCompareTable[2].d;
  g2[0] = 0x25;  // mode 2, V5
  fv::test::SetBcd(&g2[1], 2345);
  // Byte 5 adds the ten-thousands digit that the four BCD digits at byte 1 lack: 1 with 2345 gives
  // upper=12345.
  g2[5] = 0x10;  // upper 12345
  g2[6] = 3;
  auto& f2 = lp.ControlBlockTable[2].d;
  // The listing reads 0x12 as setsrc=1 segsrc=2.
  f2[0] = 0x12;
  fv::test::SetBcd(&f2[1], 6000);
  fv::test::SetBcd(&f2[7], 5000);
  // Bytes 13 and 14 carry the ten-thousands digits of the BCD values at bytes 1 and 7. 3 with 6000
  // gives acc=36000, and 6 with 5000 gives segfreq=65000.
  f2[13] = 0x30;  // acceleration 36000
  f2[14] = 0x06;  // segment frequency 65000
  // A blank reference is listed as "..", as in fwdrev=.. below.
  fv::test::SetRef(&f2[9], "  ");
  SetFixedText(lp.Symbols.label[SymbolIndexOf(ElementKind::I, 1)], "Start");
  SetFixedText(lp.Symbols.label[SymbolIndexOf(ElementKind::M, 10)], "Hold, on");
  lp.RebuildJunctions();
  const std::string file = Save(*p, dir_.File("prog.plc"));

  const CliResult info = RunCli({"info", file});
  EXPECT_EQ(info.exitCode, 0) << info.err;
  EXPECT_EQ(info.out,
            "kind: ladder\nheader-version: 1.00\nmodel: 0405\nmodel-name: ZUTHB3400370\n"
            "comment-lines: 1\nfree-space: " + std::to_string(160 - 4 - 3 - 1) + "\n");

  const CliResult show = RunCli({"show", file});
  ASSERT_EQ(show.exitCode, 0) << show.err;
  const auto lines = Lines(show.out);
  // The listing is 41 numbered lines, one blank line, 28 function-block lines and the 2 symbol
  // lines.
  ASSERT_EQ(lines.size(), 41u + 1u + 28u + 2u);
  // Cells are separated by " . ", and a join shows as " | ". Empty cells show as "..", and the
  // coil carries a type mark: "[" normal, "^" Set, "P" Pulse.
  EXPECT_EQ(lines[0], "001  I1 . t3 . -- . [Q1");
  EXPECT_EQ(lines[1], "002  # first text | second |  | fourth");
  EXPECT_EQ(lines[2], "003  .. | .. . .. . ...");
  EXPECT_EQ(lines[3], "004  D- . mA . .. . ^M2");
  EXPECT_EQ(lines[4], "005  .. . .. . .. . PT1");
  EXPECT_EQ(lines[40], "041  .. . .. . .. . ...");
  EXPECT_EQ(lines[41], "");
  EXPECT_EQ(lines[42], "T1 mode=2 base1=1 base2=1 preset1=5 preset2=0 reset=i2");
  EXPECT_EQ(lines[43], "T2 mode=1 base1=0 base2=3 preset1=0 preset2=0 reset=..");
  EXPECT_EQ(lines[50], "C1 mode=1 dir=I1 reset=I1 preset=0");
  EXPECT_EQ(lines[54], "G1 mode=1 quantity=1 unit=0 upper=0 lower=0");
  EXPECT_EQ(lines[55], "G2 mode=2 quantity=5 unit=3 upper=12345 lower=0");
  EXPECT_EQ(lines[58], "H1 mode=1 dir=I1 reset=I1 a2=0 c=1");
  EXPECT_EQ(lines[62], "F1 setsrc=0 segsrc=0 acc=1 dec=1 setfreq=0 segfreq=0 fwdrev=I1 term=I1");
  EXPECT_EQ(lines[63], "F2 setsrc=1 segsrc=2 acc=36000 dec=1 setfreq=0 segfreq=65000 fwdrev=.. term=I1");
  EXPECT_EQ(lines[69], "F8 setsrc=0 segsrc=0 acc=1 dec=1 setfreq=0 segfreq=0 fwdrev=I1 term=I1");
  EXPECT_EQ(lines[70], "SYM I1 Start");
  EXPECT_EQ(lines[71], "SYM MA Hold, on");
}

TEST_F(CliFiles, FileErrorsExitTwoWithTheProgramsMessage) {
  const CliResult missing = RunCli({"info", dir_.File("none.qpr")});
  // File errors exit with 2, write nothing on stdout, and report on stderr.
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("Error opening file !!"), std::string::npos) << missing.err;

  const std::string text = dir_.Write("notes.qpr", "just some notes, not a project\n");
  const CliResult foreign = RunCli({"show", text});
  EXPECT_EQ(foreign.exitCode, 2);
  EXPECT_EQ(foreign.out, "");
  // One line, naming the file.
  EXPECT_EQ(foreign.err, text + ": Error opening file !! It is not ZUTH Ferrovane(Ver 1.9)'s file format !!\n");
}

struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  int exitCode;
  // A null-terminated prefix. `*outStart` being zero selects the empty-output check in the test
  // body.
  const char* outStart;  // stdout starts with this; "" when it must be empty
};

class CliUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(CliUsage, ExitCodeAndOutput) {
  const UsageCase& c = GetParam();
  const CliResult r = RunCli(c.args);
  EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
  if (*c.outStart) {
    // This checks that stdout starts with the prefix, because `rfind` at position 0 only matches
    // there.
    EXPECT_EQ(r.out.rfind(c.outStart, 0), 0u) << r.out;
  } else {
    EXPECT_EQ(r.out, "");
  }
  if (c.exitCode != 0) {
    // Any non-zero exit must leave some message on stderr.
    EXPECT_NE(r.err, "");
  }
}

// The case name becomes the test name, so each name must be unique and a valid identifier.
// "ShowHelp" shows that --help after a file still prints help with exit 0, and "UnknownOption"
// shows that show knows --50hz but not --60hz.
INSTANTIATE_TEST_SUITE_P(
    Cli, CliUsage,
    ::testing::Values(UsageCase{"Help", {"--help"}, 0, "Usage: fvcli COMMAND"},
                      UsageCase{"InfoHelp", {"info", "--help"}, 0, "Usage: fvcli info FILE"},
                      UsageCase{"ShowHelp", {"show", "x.qpr", "--help"}, 0, "Usage: fvcli show FILE"},
                      UsageCase{"SimulateHelp", {"simulate", "--help"}, 0, "Usage: fvcli simulate"},
                      UsageCase{"NoCommand", {}, 1, ""},
                      UsageCase{"UnknownCommand", {"convert", "a.qpr"}, 1, ""},
                      UsageCase{"InfoWithoutFile", {"info"}, 1, ""},
                      UsageCase{"InfoTwoFiles", {"info", "a.qpr", "b.qpr"}, 1, ""},
                      UsageCase{"UnknownOption", {"show", "a.qpr", "--60hz"}, 1, ""},
                      UsageCase{"OptionOfAnotherCommand", {"info", "a.qpr", "--trace"}, 1, ""},
                      UsageCase{"SimulateWithoutFile", {"simulate"}, 1, ""},
                      UsageCase{"SimulateTooMany", {"simulate", "a.plc", "s.txt", "t.txt"}, 1, ""}),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fv::e2e
