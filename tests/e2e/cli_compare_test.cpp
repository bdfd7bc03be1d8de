// fvcli compare on parameter files written by the core writer: file with file, files with
// default (a source left out), the written comparison file read back by `fvcli show`, a missing
// file and the usage errors.
#include <gtest/gtest.h>

#include "cli_support.h"
#include "project/ParameterTable.h"

namespace fv::e2e {
namespace {

class CliCompare : public ::testing::Test {
 protected:
  // A parameter file of the model's defaults on the basis, with changes.
  template <class Change>
  std::string File(const std::string& name, int model, bool base50Hz, Change change) {
    auto p = NewProject(false);
    p->HorsepowerCode = model;
    p->Base50Hz = base50Hz;
    ApplyDefaults(*p, false);
    change(*p);
    return Save(*p, dir_.File(name));
  }
  std::string File(const std::string& name, int model = 201, bool base50Hz = false) {
    return File(name, model, base50Hz, [](ProjectData&) {});
  }

  TempFolder dir_;
};

// The rows are changed in the order 6-00, 4-04, 2-03, but the expected output lists them as 2-03,
// 4-04, 6-00, so rows follow table order. Setting 5 on 6-00 prints as 0.05 because that row is
// shown with two decimals.
TEST_F(CliCompare, FileWithFileListsTheDifferingRowsInTableOrder) {
  const std::string a = File("a.qpr");
  const std::string b = File("b.qpr", 201, false, [](ProjectData& p) {
    p.ParameterTable[6][0].Setting = 5;        // 6-00 0.05
    p.ParameterTable[4][4].Setting = 7;        // 4-04 7
    p.ParameterTable[2][3].Setting = 3;        // 2-03 3
  });
  const CliResult r = RunCli({"compare", a, b});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // value3 stays empty because only two files are compared, and the default column repeats the
  // unchanged value of the first file.
  EXPECT_EQ(r.out,
            "code,description,default,value1,value2,value3\n"
            "2-03,Number of Auto Restart Attempts,0,0,3,\n"
            "4-04,Custom Units(Line Speed) Value,1800,1800,7,\n"
            "6-00,Keypad Frequency (Hz),5.00,5.00,0.05,\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(CliCompare, FilesWithDefaultLeavesOutASourceAndWritesAComparisonFile) {
  const std::string one = File("one.qpr", 401, true);
  const std::string three = File("three.qpr", 401, true, [](ProjectData& p) { p.ParameterTable[2][1].Setting = 10; });
  const std::string out = dir_.File("result.cmp");
  // The "-" keeps the second place empty, so value2 is blank and the two files fill value1 and
  // value3. The defaults come from model 0401 on the 50 Hz basis, the same model and basis the
  // files were written with, so only the changed row 2-01 differs.
  const CliResult r = RunCli({"compare", one, "-", three, "--default", "0401", "--50hz", "-o", out});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "code,description,default,value1,value2,value3\n"
            "2-01,Momentary Power Loss Ride-Thru Time (Seconds),0.5,0.5,,1.0\n");

  // The same rows from the saved file; its names are the files' names.
  const CliResult info = RunCli({"info", out});
  ASSERT_EQ(info.exitCode, 0) << info.err;
  // In the saved sources field the names are joined with "|", and the left-out source leaves an
  // empty name between them.
  EXPECT_NE(info.out.find("rows: 1\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("compare-kind: 3\n"), std::string::npos);
  EXPECT_NE(info.out.find("sources: one.qpr||three.qpr\n"), std::string::npos);
  const CliResult show = RunCli({"show", out, "--50hz"});
  ASSERT_EQ(show.exitCode, 0) << show.err;
  EXPECT_EQ(Lines(show.out).at(1), "2-01,Momentary Power Loss Ride-Thru Time (Seconds),0.5,0.5,,1.0");
}

TEST_F(CliCompare, ModelByNameAndAFileComparedWithItselfListsNothing) {
  const std::string f = File("same.qpr", 205, false);
  CliResult r = RunCli({"compare", f, f});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "code,description,default,value1,value2,value3\n");
  // The model is given by name, not by code. Because the file holds model 205 defaults and nothing
  // differs, only the header is printed.
  r = RunCli({"compare", f, "--default", "ZUTHB3200370"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "code,description,default,value1,value2,value3\n");
}

TEST_F(CliCompare, MissingFileIsReportedAndNothingIsWritten) {
  const std::string a = File("a.qpr");
  const std::string out = dir_.File("never.cmp");
  const CliResult r = RunCli({"compare", a, dir_.File("gone.qpr"), "-o", out});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, dir_.File("gone.qpr") + ": Error opening file !!\n");
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(CliCompare, UsageErrors) {
  const std::string a = File("a.qpr");
  const std::vector<std::vector<std::string>> bad = {
      {"compare", a},                                    // one file without --default
      {"compare", a, a, a},                              // three files without --default
      {"compare", a, "--default", "9999"},               // no such model
      {"compare", a, "--default"},                       // no value
      {"compare", a, a, a, a, "--default", "201"},       // four files
      {"compare", "-", "--default", "201"},              // no file at all
      {"compare", a, "--default", "201", "--50hz", "--60hz"},
      {"compare", a, a, "--bogus"},
  };
  // Every bad command line must exit with 1 and print the compare usage text on stderr.
  // `args.back()` labels the failure so the failing case can be found.
  for (const auto& args : bad) {
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.exitCode, 1) << args.back();
    EXPECT_NE(r.err.find("Usage: fvcli compare"), std::string::npos);
  }
  // Help is not an error: it exits with 0 and prints the usage on stdout.
  const CliResult help = RunCli({"compare", "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--default MODEL"), std::string::npos);
}

}  // namespace
}  // namespace fv::e2e
