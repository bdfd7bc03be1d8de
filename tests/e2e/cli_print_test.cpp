// fvcli print: ladder, parameter and comparison files as PDF, checked by their text
// (pdftotext) and page count (pdfinfo), with the range rule and the error exits.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include "cli_support.h"
#include "project/ParameterTable.h"
#include "tests/unit/ladder/ProgramBuilder.h"

namespace fv::e2e {
namespace {

// Output of a shell command line (the PDF tools).
std::string Capture(const std::string& command) {
  // The command's stdout is read to the end of the pipe. If popen fails the result is empty, and
  // the command's exit status is not looked at.
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

int PdfPages(const std::string& pdf) {
  std::smatch m;
  // stderr is merged into the output. A missing file or tool leaves no "Pages:" line, so the
  // result is -1 and any page-count assertion fails.
  const std::string info = Capture("pdfinfo '" + pdf + "' 2>&1");
  return std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : -1;
}

// The text of page p (1-based), layout kept.
std::string PdfText(const std::string& pdf, int p) {
  const std::string n = std::to_string(p);
  // `-f` and `-l` name the same page, so only that page is extracted, and "-" sends the text to
  // stdout.
  return Capture("pdftotext -layout -f " + n + " -l " + n + " '" + pdf + "' - 2>&1");
}

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

class CliPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test is skipped, not failed, when the tool lookup prints nothing.
    if (Capture("command -v pdftotext pdfinfo").empty()) GTEST_SKIP() << "poppler-utils missing";
  }

  // Lines 1..count used; line 1 holds a counter preset 10 (I1/I2), line 2 a mode-7 timer.
  std::string LadderFile(int count) {
    auto p = NewProject(true);
    LadderProgram& l = p->Ladder;
    for (int line = 0; line < count; ++line) test::Rung(l, line, "I1", "  ", "  ", "M1");
    test::Rung(l, 0, "I3", "  ", "  ", "C1");
    test::Rung(l, 1, "I4", "  ", "  ", "T1");
    FunctionBlockEntry& c1 = l.CounterTable[1];
    // The BCD preset 10 and the references I1 and I2 are printed on the block page as "0010
    // Direct:I1,Reset:I2".
    test::SetBcd(&c1.d[1], 10);
    test::SetRef(&c1.d[3], "I1");
    test::SetRef(&c1.d[5], "I2");
    FunctionBlockEntry& t1 = l.TimerTable[1];
    t1.d[0] = 0x70;
    // Presets 125 and 100 print as "012.5 S 0100 S".
    test::SetBcd(&t1.d[1], 125);
    test::SetBcd(&t1.d[3], 100);
    t1.d[7] = 0x21;
    SetFixedText(l.Symbols.label[SymbolIndexOf(ElementKind::I, 3)], "StartButton");
    l.RebuildJunctions();
    p->PrintTitles = {"Conveyor Line", "Works", "Pat", "V2", "2026-12-15", "remark one", "", ""};
    return Save(*p, dir_.File("line.plc"));
  }

  TempFolder dir_;
};

TEST_F(CliPrint, FortyLinesWithTitleSymbolsAndBlocks) {
  const std::string file = LadderFile(40), pdf = dir_.File("out.pdf");
  const CliResult r = RunCli({"print", file, "-o", pdf, "--title", "--symbols", "--blocks"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // On success stdout names the PDF and its page count.
  EXPECT_EQ(r.out, pdf + ": 5 pages\n");
  EXPECT_EQ(r.err, "");  // no platform chatter on a headless run
  ASSERT_EQ(PdfPages(pdf), 5);  // 12 + 12 + 12 + 4 lines, then the block page
  const std::string first = PdfText(pdf, 1);
  for (const char* t : {"Conveyor Line", "Company name", "Programer", "remark one", "1/5", "Line", "Program",
                        "001", "012", "StartButton"})
    EXPECT_TRUE(Has(first, t)) << t << "\n" << first;
  EXPECT_FALSE(Has(first, "013"));
  EXPECT_TRUE(Has(PdfText(pdf, 4), "040"));
  EXPECT_TRUE(Has(PdfText(pdf, 4), "4/5"));
  const std::string blocks = PdfText(pdf, 5);
  // "No mode" is expected among the listed blocks alongside the one timer and the one counter that
  // are set.
  for (const char* t : {"FUN.BLOCK", "5/5", "Preset Value", "012.5 S 0100 S", "0010 Direct:I1,Reset:I2",
                        "7: Flash timer 3", "No mode"})
    EXPECT_TRUE(Has(blocks, t)) << t << "\n" << blocks;
}

TEST_F(CliPrint, RangeRuleOfThePrintDialog) {
  const std::string file = LadderFile(7), pdf = dir_.File("range.pdf");
  struct Case { std::vector<std::string> range; const char* firstLine; const char* lastLine; const char* after; };
  for (const Case& c : {Case{{}, "001", "007", "008"}, Case{{"--from", "5", "--to", "3"}, "003", "005", "006"},
                        Case{{"--from", "0", "--to", "99"}, "001", "007", "008"}}) {
    std::vector<std::string> args{"print", file, "-o", pdf};
    args.insert(args.end(), c.range.begin(), c.range.end());
    const CliResult r = RunCli(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(PdfPages(pdf), 1);
    const std::string text = PdfText(pdf, 1);
    EXPECT_TRUE(Has(text, c.firstLine) && Has(text, c.lastLine)) << text;
    EXPECT_FALSE(Has(text, c.after)) << text;
    EXPECT_TRUE(Has(text, "1/1"));
  }
}

TEST_F(CliPrint, EmptyProgramPrintsFortyLinesOnThreePages) {
  auto p = NewProject(true);
  const std::string file = Save(*p, dir_.File("empty.plc")), pdf = dir_.File("empty.pdf");
  const CliResult r = RunCli({"print", file, "-o", pdf});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Without --title the 40 lines fit on 3 pages, against 4 pages with the title block in the first
  // test.
  ASSERT_EQ(PdfPages(pdf), 3);
  EXPECT_TRUE(Has(PdfText(pdf, 3), "040"));
  EXPECT_TRUE(Has(PdfText(pdf, 3), "3/3"));
}

TEST_F(CliPrint, ParameterAndComparisonTables) {
  auto p = NewProject(false);
  p->HorsepowerCode = 201;
  ApplyDefaults(*p, false);
  const std::string qpr = Save(*p, dir_.File("drive.qpr")), pdf = dir_.File("param.pdf");
  CliResult r = RunCli({"print", qpr, "-o", pdf});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Five full pages hold 135 rows, which leaves 21 rows for the sixth.
  EXPECT_EQ(PdfPages(pdf), 6);  // 156 rows, 27 a page
  const std::string first = PdfText(pdf, 1);
  for (const char* t : {"Function", "Description", "Code", "Range", "Default", "Setting", "Control Mode", "0-00", "1/6"})
    EXPECT_TRUE(Has(first, t)) << t;

  auto c = NewProject(false, true);
  c->CompareKind = 2;
  c->CompareSourceNames = {"north_pump_station_settings.qpr", "south_pump_station_settings.qpr", ""};
  c->CompareSourcePresent = {true, true, false};
  const std::string cmp = Save(*c, dir_.File("two.cmp"));
  r = RunCli({"print", cmp, "-o", pdf, "--title"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(PdfPages(pdf), 7);  // 24 rows a page with the title block
  const std::string compared = PdfText(pdf, 1);
  // Source names are cut to 21 characters: "north_pump_station_se" is 21 long and must appear,
  // while the 22-character "north_pump_station_set" must not.
  EXPECT_TRUE(Has(compared, "north_pump_station_se")) << compared;
  EXPECT_TRUE(Has(compared, "south_pump_station_se")) << compared;
  EXPECT_FALSE(Has(compared, "north_pump_station_set"));
}

TEST_F(CliPrint, Errors) {
  const std::string file = LadderFile(3), pdf = dir_.File("x.pdf");
  struct Case { std::vector<std::string> args; int exit; const char* message; };
  // Bad arguments exit with 1 and file errors with 2. --from 1000 is rejected here, while --to 99
  // was accepted and held to the used lines in the range test. An unwritable output path also
  // exits with 2.
  for (const Case& c : {Case{{"print", file}, 1, "no output file"},
                        Case{{"print", "-o", pdf}, 1, "no FILE"},
                        Case{{"print", file, "-o", pdf, "--from", "x"}, 1, "--from needs"},
                        Case{{"print", file, "-o", pdf, "--from", "1000"}, 1, "--from needs"},
                        Case{{"print", file, "-o", pdf, "--colour"}, 1, "unknown option --colour"},
                        Case{{"print", dir_.File("missing.plc"), "-o", pdf}, 2, "Error opening file !!"},
                        Case{{"print", file, "-o", dir_.File("no/such/dir/x.pdf")}, 2, "cannot write"}}) {
    const CliResult r = RunCli(c.args);
    EXPECT_EQ(r.exitCode, c.exit) << r.err;
    EXPECT_TRUE(Has(r.err, c.message)) << r.err;
  }
  const CliResult help = RunCli({"print", "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(Has(help.out, "--blocks"));
}

}  // namespace
}  // namespace fv::e2e
