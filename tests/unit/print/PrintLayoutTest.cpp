// Print range rules, page counts, the printed pages' texts and positions, and the block texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "app/TextTable.h"
#include "ladder/BlockPrintTexts.h"
#include "parameters/Comparison.h"
#include "print/PageLayout.h"
#include "project/ProjectFile.h"
#include "project/ProjectReset.h"
#include "../ladder/ProgramBuilder.h"

namespace fv::print {
namespace {

// Tests the print layout: how the dialog and preview turn requested line numbers into a print
// range, how many pages a job takes with and without the title block and the function-block page,
// and which texts, fonts, pens and positions BuildPage emits on each page. Most tests build a
// LadderProgram or ProjectData, often through Fixture, make a PrintJob with MakePrintJob and the
// PrintTexts from Texts(), then render single pages under a PrinterStyle or PreviewStyle and
// search the page's DrawOp list. The helpers filter those ops by text, by font role or, for rail
// wires, by pen and height. Texts() parses the string table once and keeps it in function statics,
// so every job in the file shares the same table.
const PrintTexts& Texts() {
  static const PrintTexts texts = [] {
    // Binary mode hands TextTable::Parse the file's bytes unchanged.
    std::ifstream in(FV_SOURCE_DIR "/resources/fvtexts/strings/strings.txt", std::ios::binary);
    static const TextTable table = TextTable::Parse(
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    return PrintTexts([](int id) { return table.Text(id); });
  }();
  return texts;
}

// Each line gets contact I1 and coil Q1, so LastUsedLine reports `count`; junctions are rebuilt
// once after all rungs, as the other tests do before printing.
void UseLines(LadderProgram& p, int count) {
  for (int line = 0; line < count; ++line) test::Rung(p, line, "I1", "  ", "  ", "Q1");
  p.RebuildJunctions();
}

// Keeps the text ops in drawing order; line and rectangle ops are skipped.
std::vector<std::string> TextsOf(const Page& page) {
  std::vector<std::string> out;
  for (const DrawOp& op : page.ops)
    if (op.kind == DrawOp::Kind::Text) out.push_back(op.text);
  return out;
}

bool HasText(const Page& page, const std::string& text) {
  const auto all = TextsOf(page);
  return std::find(all.begin(), all.end(), text) != all.end();
}

// Returns the first matching text op, or nullptr; the pointer points into page.ops and is valid
// only while `page` lives.
const DrawOp* FindText(const Page& page, const std::string& text) {
  for (const DrawOp& op : page.ops)
    if (op.kind == DrawOp::Kind::Text && op.text == text) return &op;
  return nullptr;
}

// Line numbers printed on a page ("001", "002", ...).
int NumberedLines(const Page& page) {
  int n = 0;
  for (const DrawOp& op : page.ops)
    if (op.kind == DrawOp::Kind::Text && op.font == FontRole::Number) ++n;
  return n;
}

// LadderPage is set so MakePrintJob paginates the ladder program; the parameter tests use their
// own ProjectData with it false.
struct Fixture {
  ProjectData project;
  Fixture() { project.LadderPage = true; }
  PrintJob Job(PrintOptions o, PrintRange r) { return MakePrintJob(project, o, r, Texts()); }
};

// ---- the Print dialog's range rule ------------------------------------------------------

TEST(PrintRange, DialogRuleOnLinesOneToSevenUsed) {
  LadderProgram p;
  UseLines(p, 7);
  const int last = LastUsedLine(p, false);
  EXPECT_EQ(last, 7);  // the dialog proposes 1 .. 7
  // Cases: 5..3 is swapped to 3..5; 0..99 and 9..12 both fall back to the proposal 1..7; 4..0
  // gives 1..4; 0..0 gives 1..0, an empty range.
  struct Case { int from, to, wantFrom, wantTo; };
  for (const Case& c : {Case{1, 7, 1, 7}, Case{5, 3, 3, 5}, Case{0, 99, 1, 7}, Case{9, 12, 1, 7},
                        Case{4, 0, 1, 4}, Case{0, 0, 1, 0}}) {
    const PrintRange r = DialogRange(c.from, c.to, last);
    EXPECT_EQ(r.From, c.wantFrom) << c.from << ".." << c.to;
    EXPECT_EQ(r.To, c.wantTo) << c.from << ".." << c.to;
  }
}

// With nothing used LastUsedLine is 0 and the proposed 1..40 stands; at 16 numbered lines a page,
// 40 lines split as 16, 16, 8, so page index 2 shows eight line numbers.
TEST(PrintRange, EmptyProgramProposesFortyAndPrintsFortyEmptyLines) {
  Fixture f;
  EXPECT_EQ(LastUsedLine(f.project.Ladder, false), 0);
  const PrintRange r = DialogRange(1, 40, 0);
  EXPECT_EQ(r, (PrintRange{1, 40}));
  const PrintJob job = f.Job({}, r);
  ASSERT_EQ(job.pages.Pages, 3);
  EXPECT_EQ(NumberedLines(BuildPage(job, PrinterStyle(kPrinterSets.back()), 2)), 8);
}

TEST(PrintRange, CommentLinesCountAsDisplayLinesWhenPrinted) {
  LadderProgram p;
  UseLines(p, 3);
  // Comment lines raise only the display count: with comments shown the last line is 3 + 10 = 13,
  // without them it stays 3.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(p.InsertCommentLine(1));
  EXPECT_EQ(LastUsedLine(p, false), 3);
  EXPECT_EQ(LastUsedLine(p, true), 13);
  EXPECT_EQ(ProgramLineOfDisplay(p, true, 11), 1);
  // A display line that holds a comment has no program line and gives -1; with comments hidden
  // display and program numbers are the same.
  EXPECT_EQ(ProgramLineOfDisplay(p, true, 5), -1);
  EXPECT_EQ(ProgramLineOfDisplay(p, false, 5), 5);
}

TEST(PrintRange, PreviewRuleCutsWithoutSwapping) {
  // LimitRange only cuts To to the limit and never swaps: {30, 10} becomes 1..10, not 10..30, and
  // a zero limit with {0, 160} gives 1..40.
  EXPECT_EQ(LimitRange({1, 160}, 20), (PrintRange{1, 20}));
  EXPECT_EQ(LimitRange({5, 10}, 20), (PrintRange{5, 10}));
  EXPECT_EQ(LimitRange({30, 10}, 20), (PrintRange{1, 10}));
  EXPECT_EQ(LimitRange({0, 160}, 0), (PrintRange{1, 40}));
}

// ---- page counts and headings -------------------------------------------------------------

TEST(PrintPages, FortyLinesGiveThreeOrFourPagesWithTheirHeadings) {
  Fixture f;
  UseLines(f.project.Ladder, 40);
  struct Case { bool title, blocks; int pages; std::vector<int> lines; const char* label; };
  // Without the title 16 lines a page: 40 = 16 + 16 + 8; with it 12 a page: 12 + 12 + 12 + 4; the
  // function-block page adds one page with no line numbers, and the heading label differs by title
  // mode.
  for (const Case& c : {Case{false, false, 3, {16, 16, 8}, "  Page:"},
                        Case{false, true, 4, {16, 16, 8, 0}, "  Page:"},
                        Case{true, false, 4, {12, 12, 12, 4}, "  Page "},
                        Case{true, true, 5, {12, 12, 12, 4, 0}, "  Page "}}) {
    PrintOptions o;
    o.Title = c.title;
    o.FunctionBlocks = c.blocks;
    const PrintJob job = f.Job(o, {1, 40});
    ASSERT_EQ(job.pages.Pages, c.pages);
    // BlockPage is the 1-based number of the block page, which is the last page, or 0 when blocks
    // are off.
    EXPECT_EQ(job.pages.BlockPage, c.blocks ? c.pages : 0);
    for (int p = 0; p < c.pages; ++p) {
      const Page page = BuildPage(job, PrinterStyle(kPrinterSets.back()), p);
      EXPECT_EQ(NumberedLines(page), c.lines[static_cast<size_t>(p)]) << "page " << p + 1;
      EXPECT_TRUE(HasText(page, c.label));
      EXPECT_TRUE(HasText(page, std::to_string(p + 1) + "/" + std::to_string(c.pages)));
    }
  }
}

TEST(PrintPages, EmptyRangePrintsOnlyTheBlockPage) {
  Fixture f;
  PrintOptions o;
  o.FunctionBlocks = true;
  // DialogRange(0, 0, 0) yields an empty range, yet the job still holds the block page as page 1;
  // with blocks off nothing is left and the job has 0 pages.
  const PrintJob job = f.Job(o, DialogRange(0, 0, 0));
  EXPECT_EQ(job.pages.Pages, 1);
  EXPECT_EQ(job.pages.BlockPage, 1);
  EXPECT_TRUE(HasText(BuildPage(job, PrinterStyle(kPrinterSets.back()), 0), "FUN.BLOCK"));
  o.FunctionBlocks = false;
  EXPECT_EQ(f.Job(o, DialogRange(0, 0, 0)).pages.Pages, 0);
}

TEST(PrintPages, ParameterRowsPerPage) {
  ProjectData project;
  project.LadderPage = false;
  project.ParameterRowCount = 156;
  PrintOptions o;
  // 156 rows at 27 a page: five pages hold 135, the 21 left need a sixth; at 24 a page six hold
  // 144 and 12 are left, so seven.
  EXPECT_EQ(Paginate(project, o, {}).Pages, 6);  // 27 rows a page
  o.Title = true;
  EXPECT_EQ(Paginate(project, o, {}).Pages, 7);  // 24 rows a page
}

// ---- resolution sets ------------------------------------------------------------------------

TEST(PrintResolution, SetSelectionOrderAndFallback) {
  struct Case { int x, y, dpi; bool exact; };
  // Listed resolutions, including unequal ones such as 360x180, pick their set exactly; 720x720
  // and 96x96 have no set and fall back to the 600 dpi set with `exact` false.
  for (const Case& c : {Case{600, 600, 600, true}, Case{1200, 1200, 1200, true}, Case{300, 300, 300, true},
                        Case{360, 180, 360, true}, Case{300, 180, 180, true}, Case{1200, 300, 1200, true},
                        Case{720, 720, 600, false}, Case{96, 96, 600, false}}) {
    // Starts false so each exact case shows the call itself set the flag to true.
    bool exact = false;
    EXPECT_EQ(SelectResolutionSet(c.x, c.y, &exact).dpi, c.dpi) << c.x << "x" << c.y;
    EXPECT_EQ(exact, c.exact) << c.x << "x" << c.y;
  }
}

TEST(PrintResolution, ScaleAndLinePitch) {
  Fixture f;
  UseLines(f.project.Ladder, 2);
  const PrintJob job = f.Job({}, {1, 2});
  struct Case { int dpi; double scale; double pitchUnits; };
  for (const Case& c : {Case{300, 2.5, 72}, Case{360, 3.0, 64}, Case{600, 5.0, 72}}) {
    const ResolutionSet& set = SelectResolutionSet(c.dpi, c.dpi);
    EXPECT_DOUBLE_EQ(set.S, c.scale);
    const Page page = BuildPage(job, PrinterStyle(set), 0);
    EXPECT_DOUBLE_EQ(page.unitPixels, c.scale);
    const DrawOp* first = FindText(page, "001");
    const DrawOp* second = FindText(page, "002");
    ASSERT_TRUE(first && second);
    // The pitch is the vertical distance between the "001" and "002" line numbers, in layout
    // units.
    EXPECT_NEAR(second->y1 - first->y1, c.pitchUnits, 1e-9) << c.dpi;
  }
  // 0.6 inch at 300 dpi: 72 units of 1/120 inch.
  EXPECT_NEAR(72 * 2.5 / 300, 0.6, 1e-12);
}

// ---- ladder cells and wires ---------------------------------------------------------------

// Horizontal wire-pen lines at the wire height of the line numbered `number`.
std::vector<const DrawOp*> RailWires(const Page& page, const std::string& number) {
  // The wire of a line runs 12 units below its number text's y1; positions are doubles, so they
  // are matched within 1e-9.
  const DrawOp* label = FindText(page, number);
  std::vector<const DrawOp*> out;
  // Without the label the list stays empty, so the callers' size checks fail instead of
  // dereferencing nullptr.
  if (!label) return out;
  for (const DrawOp& op : page.ops)
    if (op.kind == DrawOp::Kind::Line && op.pen == PenRole::Wire && std::abs(op.y1 - (label->y1 + 12)) < 1e-9)
      out.push_back(&op);
  return out;
}

TEST(PrintLadder, RailWiresOnlyWithAFirstContactOrACoil) {
  Fixture f;
  LadderProgram& p = f.project.Ladder;
  test::Rung(p, 0, "I1", "  ", "  ", "Q1");  // both wires
  test::Rung(p, 1, "  ", "I2", "  ", "Q2");  // no first contact: right wire only
  test::Contact(p, 2, 0, "I3");                // no coil: left wire only
  p.RebuildJunctions();
  const Page page = BuildPage(f.Job({}, {1, 3}), PrinterStyle(kPrinterSets.back()), 0);
  const ResolutionSet& set = kPrinterSets.back();
  // The x of a wire that starts at the left rail; the 5 / S term turns 5 device pixels into units,
  // which is 1 unit in the 600 dpi set where S is 5.
  const double leftRail = 24 * (set.margin + 2) + 5 / set.S;
  auto starts = [&](const std::string& n) {
    std::vector<double> xs;
    for (const DrawOp* op : RailWires(page, n)) xs.push_back(op->x1);
    return xs;
  };
  ASSERT_EQ(starts("001").size(), 2u);
  ASSERT_EQ(starts("002").size(), 1u);
  EXPECT_GT(starts("002")[0], leftRail + 1);  // the right rail's wire, from cell 25
  ASSERT_EQ(starts("003").size(), 1u);
  EXPECT_NEAR(starts("003")[0], leftRail, 1e-9);
  // The frame verticals stand on every line: four per line, 72 units long.
  int verticals = 0;
  // Frame verticals are picked by pen and by a length of 72 units, one line pitch, so three
  // printed lines give 3 * 4.
  for (const DrawOp& op : page.ops)
    if (op.kind == DrawOp::Kind::Line && op.pen == PenRole::Frame && std::abs(op.y2 - op.y1 - 72) < 1e-9) ++verticals;
  EXPECT_EQ(verticals, 3 * 4);
}

TEST(PrintLadder, CellCharactersCommentsAndSymbols) {
  Fixture f;
  LadderProgram& p = f.project.Ladder;
  // A lower-case contact and the edge contact "D-" are printed too; T3's coil later gets a symbol
  // label.
  test::Rung(p, 0, "i1", "D-", "  ", "T3");
  test::Rung(p, 1, "M1", "  ", "  ", "Q1", OutputType::Pulse);
  ASSERT_TRUE(p.InsertCommentLine(1));
  SetFixedText(p.LineComments[1].text[0], "start the pump");
  SetFixedText(p.Symbols.label[SymbolIndexOf(ElementKind::T, 3)], "Delay");
  p.RebuildJunctions();
  PrintOptions o;
  o.Symbol = true;
  // Symbol is on but CommentLines is off, so the comment text must be absent from this page.
  const Page without = BuildPage(f.Job(o, {1, 40}), PrinterStyle(kPrinterSets.back()), 0);
  EXPECT_FALSE(HasText(without, "start the pump"));
  o.CommentLines = true;
  const Page page = BuildPage(f.Job(o, {1, 40}), PrinterStyle(kPrinterSets.back()), 0);
  const DrawOp* comment = FindText(page, "start the pump");
  ASSERT_TRUE(comment);
  EXPECT_EQ(comment->colour, kCommentColour);
  const DrawOp* symbol = FindText(page, "Delay");
  ASSERT_TRUE(symbol);
  EXPECT_EQ(symbol->colour, kSymbolColour);
  // Cell contents are printed one character per text op, so each character is looked up by itself.
  for (const char* ch : {"i", "1", "D", "T", "3", "M", "Q", "P"}) EXPECT_TRUE(HasText(page, ch)) << ch;
  EXPECT_FALSE(HasText(page, "-"));  // the edge contact's '-' is not printed
  EXPECT_TRUE(HasText(page, "003"));  // program line 2 is display line 3
}

TEST(PrintLadder, VerticalLinksPassThroughPrintedCommentLines) {
  LadderProgram p;
  test::Rung(p, 0, "I1", "  ", "  ", "Q1");
  test::Rung(p, 1, "I2", "  ", "  ", "  ");
  test::Join(p, 1, 0);
  test::Join(p, 1, 2);
  p.RebuildJunctions();
  ASSERT_TRUE(p.InsertCommentLine(1));
  ASSERT_TRUE(p.InsertCommentLine(1));
  // After two comment lines are inserted at display 1, rows 1 and 2 carry a vertical link through
  // in columns 0 and 2 but not 1, matching the two joins; row 0 is a program line and has no
  // pass-through.
  const PassThroughFlags through = CommentPassThrough(p);
  for (int d : {1, 2}) {
    EXPECT_TRUE(through[static_cast<size_t>(d)][0]);
    EXPECT_FALSE(through[static_cast<size_t>(d)][1]);
    EXPECT_TRUE(through[static_cast<size_t>(d)][2]);
  }
  EXPECT_FALSE(through[0][0]);
}

TEST(PrintLadder, UsedElementFlags) {
  LadderProgram p;
  test::Rung(p, 0, "t2", "H1", "C4", "F8");
  test::Rung(p, 1, "  ", "  ", "  ", "H2");
  // Flags are indexed by block kind and then block number; the lower-case "t2" still marks T2.
  const UsedElementFlags used = UsedElements(p);
  EXPECT_TRUE(used[static_cast<size_t>(BlockKindIndex(ElementKind::T))][2]);
  EXPECT_TRUE(used[static_cast<size_t>(BlockKindIndex(ElementKind::C))][4]);
  EXPECT_TRUE(used[static_cast<size_t>(BlockKindIndex(ElementKind::F))][8]);
  EXPECT_FALSE(used[static_cast<size_t>(BlockKindIndex(ElementKind::H))][1]);  // H counts coils only
  EXPECT_TRUE(used[static_cast<size_t>(BlockKindIndex(ElementKind::H))][2]);
  EXPECT_FALSE(used[static_cast<size_t>(BlockKindIndex(ElementKind::T))][1]);
}

// ---- function-block page ------------------------------------------------------------------

TEST(PrintBlocks, PresetTextsFromTheStoredDigits) {
  // The formatters get their word texts from `w`; the expected strings show its default words.
  BlockPrintWords w;
  FunctionBlockEntry timer;
  timer.d[0] = 0x70;                  // mode 7
  test::SetBcd(&timer.d[1], 125);     // 12.5 s on a 0.1 s base
  test::SetBcd(&timer.d[3], 100);     // 100 s on a 1 s base
  timer.d[5] = timer.d[6] = ' ';
  timer.d[7] = 0x21;
  // Each preset is padded to four digits: 125 on a 0.1 s base prints as 012.5 and 100 on a 1 s
  // base prints as 0100.
  EXPECT_EQ(TimerPresetPrintText(DecodeTimer(timer), w), "012.5 S 0100 S");
  timer.d[7] = 0x31;                  // second preset in minutes
  test::SetBcd(&timer.d[3], 1234);
  EXPECT_EQ(TimerPresetPrintText(DecodeTimer(timer), w), "012.5 S 1234 M");
  timer.d[0] = 0x20;                  // mode 2: one preset and the reset input
  timer.d[7] = 0x12;
  test::SetRef(&timer.d[5], "i3");
  EXPECT_EQ(TimerPresetPrintText(DecodeTimer(timer), w), "0125 sec Reset:i3");

  FunctionBlockEntry counter;
  counter.d[0] = 0x10;
  test::SetBcd(&counter.d[1], 10);
  test::SetRef(&counter.d[3], "I1");
  test::SetRef(&counter.d[5], "I2");
  // Preset 10 is padded to 0010 and followed by its direct and reset inputs.
  EXPECT_EQ(CounterPresetPrintText(DecodeCounter(counter), w), "0010 Direct:I1,Reset:I2");

  FunctionBlockEntry analog;
  analog.d[0] = 0x31;                 // mode 3 on V1: two decimals
  test::SetBcd(&analog.d[1], 5000);
  analog.d[5] = 0x10;                 // upper 15000 -> 150.00
  test::SetBcd(&analog.d[3], 2500);
  EXPECT_EQ(AnalogPresetPrintText(DecodeAnalog(analog), w), "150.00 025.00,Select:V1");

  FunctionBlockEntry encoder;
  test::SetBcd(&encoder.d[1], 5535);
  test::SetBcd(&encoder.d[3], 12);
  encoder.d[9] = 0x60;                // A2 65535
  test::SetRef(&encoder.d[5], "I4");
  test::SetRef(&encoder.d[7], "m2");
  // The two encoder presets print as five digits each, so 12 appears as 00012.
  EXPECT_EQ(EncoderPresetPrintText(DecodeEncoder(encoder), w), "65535 00012 Dir:I4,Re:m2");

  FunctionBlockEntry control;
  control.d[0] = 0x01;                // set frequency here, segment from V3
  test::SetBcd(&control.d[1], 5);
  test::SetBcd(&control.d[3], 6000);
  control.d[13] = 0x01;               // deceleration 16000 -> 1600.0 s
  test::SetBcd(&control.d[5], 6000);  // 60.00 Hz
  test::SetRef(&control.d[9], "I1");
  test::SetRef(&control.d[11], "M5");
  // A control block prints as three rows: acceleration and deceleration, frequency and segment,
  // then the two inputs.
  const auto rows = ControlPresetPrintTexts(DecodeControl(control), w);
  EXPECT_EQ(rows[0], "Acc/Dec:0000.5/1600.0 S");
  EXPECT_EQ(rows[1], "Set/Seg:060.00/V3");
  EXPECT_EQ(rows[2], "FWD/REV:I1,TM Ctrl:M5");
}

TEST(PrintRange, TickingCommentLinesKeepsThePrintedProgramLines) {
  // conveyor.plc: program lines 1..9 under five comments, display lines 1..14
  // (comments at 1, 4, 6, 9 and 12).
  ProjectData project;
  RunState run;
  // The expected numbers depend on this example project's contents, described in the comment
  // above.
  ASSERT_EQ(ReadProject(FV_SOURCE_DIR "/examples/conveyor.plc", project, run).Status, ReadStatus::Ok);
  const LadderProgram& p = project.Ladder;
  ASSERT_EQ(LastUsedLine(p, false), 9);
  ASSERT_EQ(LastUsedLine(p, true), 14);
  struct Case { PrintRange program, display; };
  for (const Case& c : {Case{{1, 9}, {1, 14}},   // the proposal: lines 10..14 are not dropped
                        Case{{3, 5}, {4, 8}},    // the comment above line 3 comes with it
                        Case{{1, 1}, {1, 2}}, Case{{2, 2}, {3, 3}}, Case{{0, 0}, {0, 0}}}) {
    // RenumberRange with true maps program lines to display lines, and with false maps back; each
    // case must survive the round trip.
    const PrintRange shown = RenumberRange(p, c.program, true);
    EXPECT_EQ(shown, c.display) << c.program.From << ".." << c.program.To;
    EXPECT_EQ(RenumberRange(p, shown, false), c.program) << c.program.From << ".." << c.program.To;
  }
  // Display lines that are comments take the program lines beside them.
  EXPECT_EQ(RenumberRange(p, {6, 9}, false), (PrintRange{4, 5}));
  // An empty program: the proposed 40 stays 40.
  EXPECT_EQ(RenumberRange(LadderProgram{}, {1, 40}, true), (PrintRange{1, 40}));
}

TEST(PrintBlocks, BlockPageListsEveryBlockWithModeAndUse) {
  Fixture f;
  LadderProgram& p = f.project.Ladder;
  test::Rung(p, 0, "I1", "  ", "  ", "C1");
  FunctionBlockEntry& c1 = p.CounterTable[1];
  test::SetBcd(&c1.d[1], 10);
  test::SetRef(&c1.d[3], "I1");
  test::SetRef(&c1.d[5], "I2");
  p.TimerTable[2].d[0] = 0x00;  // a mode 0 reads "No mode"
  p.RebuildJunctions();
  PrintOptions o;
  o.FunctionBlocks = true;
  const PrintJob job = f.Job(o, {1, 1});
  // BlockPage is 1-based while BuildPage takes a 0-based page index.
  const Page page = BuildPage(job, PrinterStyle(kPrinterSets.back()), job.pages.BlockPage - 1);
  for (const char* t : {"FUN.BLOCK", "Timer", "Counter", "Analog", "Encoder", "Control", "T1", "T8", "C4",
                        "G4", "H4", "F8", "0010 Direct:I1,Reset:I2", "1: On-delay timer 1",
                        "1: without overtaking", "Preset Value", "Used"})
    EXPECT_TRUE(HasText(page, t)) << t;
  const DrawOp* c1Label = FindText(page, "C1");
  ASSERT_TRUE(c1Label);
  int yes = 0, noMode = 0;
  for (const DrawOp& op : page.ops) {
    if (op.kind != DrawOp::Kind::Text) continue;
    if (op.text == "Yes") {
      ++yes;
      // The one "Yes" must sit on C1's row, at the same height as its label.
      EXPECT_DOUBLE_EQ(op.y1, c1Label->y1);
    }
    if (op.text == "No mode") ++noMode;
  }
  EXPECT_EQ(yes, 1);
  EXPECT_EQ(noMode, 8 + 1);  // the eight control blocks and T2
}

// ---- parameter and comparison pages ----------------------------------------------------------

TEST(PrintParameters, TwoFileComparisonNamesCutToTwentyOne) {
  ProjectData project;
  project.LadderPage = false;
  project.CompareDocument = true;
  project.CompareKind = 2;
  // Names are cut to 21 characters: "first_pump_station_se" is the first 21 of the first name.
  project.CompareSourceNames = {"first_pump_station_settings.qpr", "second_pump_station_settings.qpr", ""};
  project.CompareSourcePresent = {true, true, false};
  project.ParameterRowCount = 30;
  for (int i = 0; i < 30; ++i) project.ParameterRowList[0][static_cast<size_t>(i)] = ParameterRow::Make(true, 0, i);
  // 30 rows at 27 a page make 27 + 3, so two pages.
  const PrintJob job = MakePrintJob(project, {}, {}, Texts());
  EXPECT_EQ(job.pages.Pages, 2);
  const Page page = BuildPage(job, PrinterStyle(kPrinterSets.back()), 0);
  EXPECT_TRUE(HasText(page, "first_pump_station_se"));
  EXPECT_TRUE(HasText(page, "second_pump_station_s"));
  // Comparison pages have no Range column.
  EXPECT_FALSE(HasText(page, "Range"));
  EXPECT_TRUE(HasText(page, "Description"));
  EXPECT_TRUE(HasText(page, "Function"));
}

TEST(PrintParameters, ComparisonListsTheRowsThatDifferNotTheFirstRows) {
  // File 2 differs from file 1 in 1-00, 5-03 and 12-02 only, rows far apart in the table.
  ProjectData project;
  project.LadderPage = false;
  ReinitialiseDocumentTables(project);
  // Copying each setting into SecondValue makes both files agree everywhere before the three rows
  // are changed.
  for (auto& group : project.ParameterTable)
    for (ParameterRecord& r : group) r.SecondValue = r.Setting;
  project.ParameterTable[1][0].Setting = 3;
  project.ParameterTable[1][0].SecondValue = 1;
  project.ParameterTable[5][3].Setting = 3;
  project.ParameterTable[5][3].SecondValue = 5;
  project.ParameterTable[12][2].Setting = 10;  // 1.0 s
  project.ParameterTable[12][2].SecondValue = 25;
  project.CompareDocument = true;
  project.CompareKind = 2;
  project.CompareSourceNames = {"a.qpr", "b.qpr", ""};
  project.CompareSourcePresent = {true, true, false};
  // MarkDifferingRows returns how many rows differ; only those rows are printed.
  ASSERT_EQ(parameters::MarkDifferingRows(project, 2), 3);
  const PrintJob job = MakePrintJob(project, {}, {}, Texts());
  ASSERT_EQ(job.pages.Pages, 1);
  // The printer and the preview must list the same rows.
  for (const LayoutStyle& style : {PrinterStyle(kPrinterSets.back()), PreviewStyle(false)}) {
    const Page page = BuildPage(job, style, 0);
    std::vector<std::string> codes;
    for (const std::string& t : TextsOf(page))
      if (t.size() == 5 && t[2] == '-' && t != "Code ") codes.push_back(t);
    EXPECT_EQ(codes, (std::vector<std::string>{" 1-00", " 5-03", "12-02"}));
    // Each row with its two values beside its code.
    for (const auto& [code, first, second] :
         {std::tuple{" 1-00", "3       ", "1       "}, std::tuple{" 5-03", "3       ", "5       "},
          std::tuple{"12-02", "1.0     ", "2.5     "}}) {
      const DrawOp* c = FindText(page, code);
      ASSERT_TRUE(c) << code;
      int same = 0;
      for (const DrawOp& op : page.ops)
        if (op.kind == DrawOp::Kind::Text && op.y1 == c->y1 && (op.text == first || op.text == second)) ++same;
      EXPECT_EQ(same, 2) << code;
    }
    // 0-00 is the table's first row and does not differ, so it must not be listed.
    EXPECT_FALSE(HasText(page, " 0-00"));
  }
}

TEST(PrintParameters, PreviewDrawsDescriptionsInTheModeFont) {
  ProjectData project;
  project.LadderPage = false;
  const PrintJob job = MakePrintJob(project, {}, {}, Texts());
  const Page printed = BuildPage(job, PrinterStyle(kPrinterSets.back()), 0);
  const Page shown = BuildPage(job, PreviewStyle(false), 0);
  EXPECT_STREQ(printed.fonts[static_cast<size_t>(FontRole::Description)].face, "Times New Roman");
  // Font height times unitPixels gives device pixels: 94 on the printer page, 9.6 on the preview.
  EXPECT_NEAR(printed.fonts[static_cast<size_t>(FontRole::Description)].height * printed.unitPixels, 94, 1e-9);
  EXPECT_NEAR(shown.fonts[static_cast<size_t>(FontRole::Description)].height * shown.unitPixels, 9.6, 1e-9);
  // The screen page has its outline first.
  ASSERT_FALSE(shown.ops.empty());
  EXPECT_EQ(shown.ops[0].kind, DrawOp::Kind::Rect);
  // The screen outline's top-left corner lies 120 pixels across and 10 pixels down.
  EXPECT_NEAR(shown.ops[0].x1 * shown.unitPixels, 120, 1e-9);
  EXPECT_NEAR(shown.ops[0].y1 * shown.unitPixels, 10, 1e-9);
}

TEST(PrintPreviewPage, OutlineHoldsEveryPage) {
  Fixture f;
  UseLines(f.project.Ladder, 40);
  PrintOptions o;
  o.FunctionBlocks = true;
  for (bool title : {false, true}) {
    o.Title = title;
    const PrintJob job = f.Job(o, {1, 40});
    for (int p = 0; p < job.pages.Pages; ++p) {
      const Page page = BuildPage(job, PreviewStyle(false), p);
      const DrawOp& outline = page.ops[0];
      ASSERT_EQ(outline.kind, DrawOp::Kind::Rect);
      // No op may reach below the outline's bottom edge, on any page or in either title mode.
      for (const DrawOp& op : page.ops) EXPECT_LE(std::max(op.y1, op.y2), outline.y2) << "page " << p + 1;
      // A ladder page fits the screen's page outline as it stands, 465 pixels down.
      if (p + 1 < job.pages.BlockPage) {
        EXPECT_NEAR(outline.y2 * page.unitPixels, 465, 1e-9);
      }
    }
  }
}

TEST(PrintTitle, TitleBlockCarriesTheTitlesAndThePageNumber) {
  Fixture f;
  UseLines(f.project.Ladder, 20);
  f.project.PrintTitles = {"Conveyor", "Acme", "J. Doe", "1.2", "2026-12-15", "r1", "r2", "r3"};
  PrintOptions o;
  o.Title = true;
  const PrintJob job = f.Job(o, {1, 20});
  // 20 lines at 12 a page need two pages, so page index 1 is the last one and shows "2/2" along
  // with the title block.
  const Page page = BuildPage(job, PrinterStyle(kPrinterSets.back()), 1);
  for (const char* t : {"Title", "Company name", "Programer", "Remark", "Version", "  Date ", "  Page ",
                        "Conveyor", "Acme", "J. Doe", "1.2", "2026-12-15", "r1", "r2", "r3", "2/2"})
    EXPECT_TRUE(HasText(page, t)) << t;
  // Title texts sit 6 units below the row's upper line (208 units above T0 + 120 at 600 dpi).
  const ResolutionSet& set = kPrinterSets.back();
  EXPECT_NEAR(FindText(page, "Title")->y1, (set.t0Title + 120) / set.S - 208 + 6, 1e-9);
}

}  // namespace
}  // namespace fv::print
