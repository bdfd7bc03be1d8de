// Ladder program model: reset state, junction codes, line and comment insert/delete, usage counts,
// double use and the element text form.
#include <gtest/gtest.h>

#include <string>

#include "ladder/LadderCommands.h"
#include "ladder/LadderProgram.h"
#include "tests/unit/ladder/ProgramBuilder.h"

namespace fv {
namespace {

using test::Coil;
using test::Contact;
using test::Join;

// A fresh program has no comment lines, every cell blank with zero flags, and 160 free positions.
// Entries 1..15 of each of the five tables are tagged 0x80 plus the entry number.
TEST(LadderProgramReset, NewProgramIsBlankWithResetBlocks) {
  LadderProgram p;
  EXPECT_EQ(p.CommentLineCount, 0);
  for (int i = 0; i < kCellPositions; ++i) {
    EXPECT_EQ(p.cells[static_cast<size_t>(i)], ' ') << i;
    EXPECT_EQ(p.flags[static_cast<size_t>(i)], 0) << i;
  }
  EXPECT_EQ(p.FreeSpace(), 160);
  for (int n = 1; n <= 15; ++n) {
    for (auto* t : {&p.TimerTable, &p.CounterTable, &p.AnalogCompareTable, &p.EncoderCompareTable,
                    &p.ControlBlockTable})
      EXPECT_EQ((*t)[n].tag, 0x80 | n);
  }
  // These are spot checks of the reset record bytes; the element fields read as blank or as the I1
  // pair.
  const auto& tm = p.TimerTable[3].d;
  EXPECT_EQ(tm[0], 0x10);
  EXPECT_EQ(tm[5], ' ');
  EXPECT_EQ(tm[6], ' ');
  EXPECT_EQ(tm[7], 0x11);
  const auto& ct = p.CounterTable[1].d;
  EXPECT_EQ(std::string(ct.begin() + 3, ct.begin() + 7), "I1I1");
  EXPECT_EQ(p.AnalogCompareTable[4].d[0], 0x11);
  const auto& en = p.EncoderCompareTable[2].d;
  EXPECT_EQ(en[0], 0);
  EXPECT_EQ(en[4], 0x01);
  EXPECT_EQ(std::string(en.begin() + 5, en.begin() + 9), "I1I1");
  const auto& cb = p.ControlBlockTable[8].d;
  EXPECT_EQ(cb[2], 0x01);
  EXPECT_EQ(cb[4], 0x01);
  EXPECT_EQ(std::string(cb.begin() + 9, cb.begin() + 13), "I1I1");
  EXPECT_EQ(cb[14], 0);
}

TEST(LadderProgramLayout, BytesSitWhereTheFileAndWireExpectThem) {
  // Contact columns take two bytes and link columns one, so column 2 starts at 3 and the coil
  // column at 9.
  EXPECT_EQ(CellOffsetOfColumn(0), 0);
  EXPECT_EQ(CellOffsetOfColumn(1), 2);
  EXPECT_EQ(CellOffsetOfColumn(2), 3);
  EXPECT_EQ(CellOffsetOfColumn(5), 8);
  EXPECT_EQ(CellOffsetOfColumn(6), 9);
  EXPECT_EQ(sizeof(LineComment), 4u * 52u);
  EXPECT_EQ(sizeof(SymbolTable), 52u * 13u);
  // Symbol slots run I1..I7, Q1..Q2, M1..MF, T1..T8, C1..C4, G1..G4, H1..H4, F1..F8.
  EXPECT_EQ(SymbolIndexOf(ElementKind::I, 1), 0);
  EXPECT_EQ(SymbolIndexOf(ElementKind::Q, 1), 7);
  EXPECT_EQ(SymbolIndexOf(ElementKind::M, 15), 23);
  EXPECT_EQ(SymbolIndexOf(ElementKind::T, 1), 24);
  EXPECT_EQ(SymbolIndexOf(ElementKind::F, 8), kSymbolCount - 1);
  EXPECT_EQ(SymbolIndexOf(ElementKind::T, 9), -1);
  EXPECT_EQ(SymbolIndexOf(ElementKind::D, 1), -1);
}

TEST(ElementKindTable, NumberCharactersAreUpperCaseHex) {
  // Digits run 1..F in upper case only, so 'a' and '-' give -1. KindOfLetter accepts the letter in
  // either case.
  for (int n = 1; n <= 15; ++n) EXPECT_EQ(NumberOfChar(CharOfNumber(n)), n);
  EXPECT_EQ(CharOfNumber(9), '9');
  EXPECT_EQ(CharOfNumber(10), 'A');
  EXPECT_EQ(CharOfNumber(15), 'F');
  EXPECT_EQ(NumberOfChar('a'), -1);
  EXPECT_EQ(NumberOfChar('-'), -1);
  EXPECT_EQ(KindOfLetter('m'), ElementKind::M);
  EXPECT_EQ(KindOfLetter('-'), std::nullopt);
  EXPECT_TRUE(IsFunctionBlockKind(ElementKind::F));
  EXPECT_FALSE(IsFunctionBlockKind(ElementKind::Q));
  EXPECT_FALSE(IsFunctionBlockKind(ElementKind::I));
  EXPECT_EQ(OutputTypeOfByte(0xEF), OutputType::Set);
  EXPECT_EQ(OutputTypeOfByte(0x00), OutputType::None);
}

// ---- Junction codes -------------------------------------------------------------------------

struct JunctionCase {
  const char* name;
  // Fills the cells and link flags the case needs before the rebuild.
  void (*build)(LadderProgram&);
  int line;
  std::array<uint8_t, 3> expected;  // link cells 1..3
};

class Junctions : public ::testing::TestWithParam<JunctionCase> {};

// test::Contact fills contact slot 0..2, and Join sets the flag of link 0..2. The checked link
// cells are bytes 2, 5 and 8 of the line.
TEST_P(Junctions, LinkCellCodes) {
  LadderProgram p;
  GetParam().build(p);
  p.RebuildJunctions();
  const uint8_t* c = p.Line(GetParam().line);
  EXPECT_EQ(c[2], GetParam().expected[0]);
  EXPECT_EQ(c[5], GetParam().expected[1]);
  EXPECT_EQ(c[8], GetParam().expected[2]);
}

const JunctionCase kJunctionCases[] = {
    {"BlankLine", [](LadderProgram&) {}, 7, {0, 0, 0}},
    {"ContactThenBlanks", [](LadderProgram& p) { Contact(p, 2, 0, "I1"); }, 2, {'-', 0, 0}},
    {"WireAndEdge", [](LadderProgram& p) { Contact(p, 2, 1, "--"); Contact(p, 2, 2, "D-"); }, 2, {0, '-', '-'}},
    {"LowerHalfAboveJoins", [](LadderProgram& p) { Join(p, 4, 0); Join(p, 5, 0); }, 3, {2, 0, 0}},
    {"ThroughInTheMiddle", [](LadderProgram& p) { Join(p, 4, 0); Join(p, 5, 0); }, 4, {1, 0, 0}},
    {"UpperHalfAtTheEnd", [](LadderProgram& p) { Join(p, 4, 0); Join(p, 5, 0); }, 5, {9, 0, 0}},
    {"VerticalBeatsWire",
     [](LadderProgram& p) { Contact(p, 5, 1, "I1"); Contact(p, 6, 1, "I2"); Join(p, 6, 1); }, 5, {0, 2, 0}},
    {"WireNotDrawnOverUpperHalf",
     [](LadderProgram& p) { Contact(p, 6, 1, "I2"); Join(p, 6, 1); }, 6, {0, 9, 0}},
    {"LastLineHasNoLineBelow", [](LadderProgram& p) { Contact(p, 39, 2, "M1"); Join(p, 39, 2); }, 39, {0, 0, 9}},
    {"LineZeroFlagIsCleared", [](LadderProgram& p) { Contact(p, 0, 0, "I1"); Join(p, 0, 0); }, 0, {'-', 0, 0}},
};

INSTANTIATE_TEST_SUITE_P(Table, Junctions, ::testing::ValuesIn(kJunctionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JunctionsRebuild, OccupancyFlagsFollowCellsAndLineZeroLinksGo) {
  LadderProgram p;
  Contact(p, 0, 0, "I1");
  Join(p, 0, 1);
  Coil(p, 0, "Q1");
  p.RebuildJunctions();
  const uint8_t* f = p.LineFlags(0);
  EXPECT_EQ(f[0], 1);
  EXPECT_EQ(f[1], 1);
  EXPECT_EQ(f[3], 0);
  EXPECT_EQ(f[5], 0);  // link flag of line 0 cleared
  EXPECT_EQ(f[9], 1);
  EXPECT_EQ(f[10], 1);
  EXPECT_EQ(f[11], 0);
  EXPECT_EQ(p.cells[480], ' ');
}

// ---- Display lines ------------------------------------------------------------------------

// Display layout from a pattern: 'c' comment line, 'p' program line; program lines fill the rest.
LadderProgram WithDisplay(const std::string& pattern) {
  // Only the comment layout is set. Cells stay blank, and every character other than 'c' counts as
  // a program line.
  LadderProgram p;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == 'c') {
      p.DisplayLineKind[i] = 1;
      ++p.CommentLineCount;
    }
  }
  return p;
}

TEST(ProgramIndexOf, CountsCommentLinesAbove) {
  // The program index is the display line minus the comment lines above it. The comment in "c"
  // itself gives -1, and display 41 under two comments gives 39.
  struct Case { const char* pattern; int display; int expected; };
  const Case cases[] = {
      {"", 0, 0}, {"", 39, 39}, {"c", 0, -1}, {"c", 1, 0}, {"pcp", 2, 1}, {"ppcc", 4, 2}, {"cc", 41, 39},
  };
  for (const auto& c : cases) {
    const LadderProgram p = WithDisplay(c.pattern);
    EXPECT_EQ(p.ProgramIndexOf(c.display), c.expected) << c.pattern << " @" << c.display;
  }
}

// Comment texts are indexed by display line, and only the first text row is used.
void Label(LadderProgram& p, int display, const char* text) { SetFixedText(p.LineComments[display].text[0], text); }
std::string LabelOf(const LadderProgram& p, int display) { return p.LineComments[display].text[0]; }

TEST(ProgramLineInsert, MovesLinesDownAndKeepsCommentsWithTheirLines) {
  // Display: 0 "A" comment, 1 line 0, 2 line 1, 3 "B" comment, 4 line 2, ...
  LadderProgram p = WithDisplay("cppc");
  Label(p, 0, "A");
  Label(p, 3, "B");
  Contact(p, 0, 0, "I1");
  Contact(p, 1, 0, "I2");
  Contact(p, 2, 0, "I3");
  Contact(p, 38, 0, "I4");
  ASSERT_TRUE(p.InsertProgramLine(2));  // at line 1
  EXPECT_EQ(ContactText(p.Line(0)), "I1");
  EXPECT_EQ(ContactText(p.Line(1)), "");
  EXPECT_EQ(ContactText(p.Line(2)), "I2");
  EXPECT_EQ(ContactText(p.Line(3)), "I3");
  EXPECT_EQ(ContactText(p.Line(39)), "I4");
  EXPECT_EQ(LabelOf(p, 0), "A");
  EXPECT_TRUE(p.IsCommentLine(4));
  EXPECT_EQ(LabelOf(p, 4), "B");
  EXPECT_FALSE(p.IsCommentLine(3));
  EXPECT_EQ(p.ProgramIndexOf(5), 3);  // "B" still stands above I3
  EXPECT_EQ(p.CommentLineCount, 2);
  EXPECT_EQ(p.Line(0)[2], '-');  // junctions rebuilt
}

TEST(ProgramLineInsert, AtACommentLinePutsTheNewLineAtTheCursor) {
  LadderProgram p = WithDisplay("pcp");
  Label(p, 1, "X");
  Contact(p, 1, 0, "I2");
  ASSERT_TRUE(p.InsertProgramLine(1));
  EXPECT_FALSE(p.IsCommentLine(1));
  EXPECT_TRUE(p.IsCommentLine(2));
  EXPECT_EQ(LabelOf(p, 2), "X");
  EXPECT_EQ(ContactText(p.Line(1)), "");
  EXPECT_EQ(ContactText(p.Line(2)), "I2");
}

TEST(ProgramLineInsert, RefusedCases) {
  struct Case { const char* name; void (*build)(LadderProgram&); int display; };
  const Case cases[] = {
      {"ElementOnLine39", [](LadderProgram& p) { Coil(p, 39, "M1"); }, 0},
      {"LinkFlagOnLine39", [](LadderProgram& p) { Join(p, 39, 1); }, 0},
      {"LastDisplayLineIsComment", [](LadderProgram& p) { p = WithDisplay(std::string(40, 'p') + "c"); }, 3},
      {"OutOfRange", [](LadderProgram&) {}, 40},
  };
  for (const auto& c : cases) {
    LadderProgram p;
    Contact(p, 5, 0, "I5");
    c.build(p);
    const LadderProgram before = p;
    EXPECT_FALSE(p.InsertProgramLine(c.display)) << c.name;
    EXPECT_EQ(p.cells, before.cells) << c.name;
    EXPECT_EQ(p.DisplayLineKind, before.DisplayLineKind) << c.name;
  }
}

TEST(ProgramLineInsert, LinkCellCodesOnLine39DoNotBlockIt) {
  LadderProgram p;
  Join(p, 39, 0);
  p.RebuildJunctions();
  p.LineFlags(39)[2] = 0;
  p.RebuildJunctions();  // line 38's code is gone again, line 39 holds code 0 only
  EXPECT_TRUE(p.InsertProgramLine(0));
}

TEST(ProgramLineDelete, MovesLinesUpAndKeepsComments) {
  LadderProgram p = WithDisplay("pcp");
  Label(p, 1, "X");
  Contact(p, 0, 0, "I1");
  Contact(p, 1, 0, "I2");
  Contact(p, 39, 0, "I7");
  ASSERT_TRUE(p.DeleteProgramLine(0));
  EXPECT_TRUE(p.IsCommentLine(0));
  EXPECT_EQ(LabelOf(p, 0), "X");
  EXPECT_EQ(ContactText(p.Line(0)), "I2");
  EXPECT_EQ(ContactText(p.Line(38)), "I7");
  EXPECT_EQ(ContactText(p.Line(39)), "");
  EXPECT_FALSE(p.IsCommentLine(40));
  EXPECT_EQ(p.CommentLineCount, 1);
  EXPECT_FALSE(p.DeleteProgramLine(0));  // a comment line is not a program line
}

TEST(CommentLines, InsertAndDelete) {
  // A new comment line takes the given display line and pushes the one there down, so "first"
  // moves from 3 to 4. Deleting pulls later texts up and leaves display 41 empty.
  LadderProgram p;
  ASSERT_TRUE(p.InsertCommentLine(3));
  Label(p, 3, "first");
  ASSERT_TRUE(p.InsertCommentLine(3));
  EXPECT_EQ(p.CommentLineCount, 2);
  EXPECT_EQ(LabelOf(p, 3), "");
  EXPECT_EQ(LabelOf(p, 4), "first");
  EXPECT_EQ(p.ProgramIndexOf(5), 3);
  EXPECT_FALSE(p.DeleteCommentLine(2));  // a program line
  ASSERT_TRUE(p.DeleteCommentLine(3));
  EXPECT_EQ(LabelOf(p, 3), "first");
  EXPECT_EQ(LabelOf(p, 41), "");
  EXPECT_EQ(p.CommentLineCount, 1);
  ASSERT_TRUE(p.DeleteCommentLine(3));
  EXPECT_FALSE(p.DeleteCommentLine(3));
  EXPECT_EQ(p.CommentLineCount, 0);
}

TEST(CommentLines, The121stIsRefused) {
  LadderProgram p;
  for (int i = 0; i < kMaxCommentLines; ++i) ASSERT_TRUE(p.InsertCommentLine(0));
  EXPECT_FALSE(p.InsertCommentLine(0));
  EXPECT_EQ(p.CommentLineCount, 120);
  EXPECT_EQ(p.DisplayLineCount(), 160);
  EXPECT_EQ(p.ProgramIndexOf(159), 39);
}

TEST(CommentLines, ClearCommentsAndClearProgram) {
  LadderProgram p;
  p.InsertCommentLine(0);
  Label(p, 0, "x");
  Contact(p, 0, 0, "I1");
  p.TimerTable[1].d[1] = 0x12;
  // ClearComments drops comment lines and their texts but keeps the program cells. ClearProgram
  // then empties the cells and zeroes the timer byte that was set.
  p.ClearComments();
  EXPECT_EQ(p.CommentLineCount, 0);
  EXPECT_FALSE(p.IsCommentLine(0));
  EXPECT_EQ(LabelOf(p, 0), "");
  EXPECT_EQ(ContactText(p.Line(0)), "I1");
  p.ClearProgram();
  EXPECT_EQ(ContactText(p.Line(0)), "");
  EXPECT_EQ(p.TimerTable[1].d[1], 0);
}

TEST(FixedText, LongTextsAreCut) {
  LadderProgram p;
  // Labels keep at most 12 characters, and the rest of the text is cut.
  SetFixedText(p.Symbols.label[0], "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(std::string(p.Symbols.label[0]), "ABCDEFGHIJKL");
}

// ---- Usage and double use -------------------------------------------------------------------

TEST(UsageCounts, ContactsCoilsEdgesAndWires) {
  LadderProgram p;
  // test::Rung fills three contact slots and the coil of a line. I1 is counted together with i1,
  // and mA and MA both count for M10. The two edge contacts are counted separately, and all eight
  // filled positions, wire included, come off the 160 free ones.
  test::Rung(p, 0, "I1", "i1", "D-", "Q1");
  test::Rung(p, 1, "--", "d-", "mA", "MA");
  p.RebuildJunctions();
  const ElementUsage u = p.UsageCounts();
  EXPECT_EQ(u.Of(ElementKind::I, 1), 2);
  EXPECT_EQ(u.Of(ElementKind::Q, 1), 1);
  EXPECT_EQ(u.Of(ElementKind::M, 10), 2);
  EXPECT_EQ(u.edgeContacts, 2);
  EXPECT_EQ(u.occupied, 8);
  EXPECT_EQ(u.FreeSpace, 152);
}

TEST(DoubleUse, FunctionBlockCoilsOnceBitCoilsFreely) {
  LadderProgram p;
  Coil(p, 0, "T3");
  Coil(p, 1, "Q1");
  Coil(p, 2, "C1");
  EXPECT_TRUE(p.IsDoubleUsed(ElementKind::T, 3, OutputType::Normal, 5));
  EXPECT_FALSE(p.IsDoubleUsed(ElementKind::T, 4, OutputType::Normal, 5));
  EXPECT_FALSE(p.IsDoubleUsed(ElementKind::Q, 1, OutputType::Normal, 5));
  // Re-confirming the same coil in its own cell, or changing only its output type.
  EXPECT_FALSE(p.IsDoubleUsed(ElementKind::T, 3, OutputType::Normal, 0));
  EXPECT_FALSE(p.IsDoubleUsed(ElementKind::C, 1, OutputType::Pulse, 2));
  EXPECT_EQ(DoubleUseMessage(ElementKind::T, 3, "Double Used !!"), "T3\n\nDouble Used !!");
}

TEST(DoubleUse, WholeProgramCheckListsOffendersInKindOrder) {
  LadderProgram p;
  EXPECT_EQ(DoubleUseList(p), "");
  // Names are reported in kind order, C before F, each followed by a space; Q1 is a bit coil and
  // is not listed.
  Coil(p, 0, "F2");
  Coil(p, 1, "F2");
  Coil(p, 2, "C4");
  Coil(p, 3, "C4");
  Coil(p, 4, "TA");  // out of the kind's range, never reported
  Coil(p, 5, "TA");
  Coil(p, 6, "Q1");
  Coil(p, 7, "Q1");
  EXPECT_EQ(DoubleUseList(p), "C4 F2 ");
  EXPECT_EQ(DoubleUseCheckMessage("Double Used !!", DoubleUseList(p)), "Double Used !!\nC4 F2 ");
}

TEST(ElementText, OneFormForEveryCell) {
  // ContactText reads any contact slot the same way and gives "" for an empty one. CoilText reads
  // from the coil's type-byte offset. ElementRefText reads a table field, and a blank field gives
  // "".
  LadderProgram p;
  test::Rung(p, 0, "I1", "mA", "D-", "T3");
  Contact(p, 1, 0, "--");
  Contact(p, 1, 1, "d-");
  EXPECT_EQ(ContactText(p.Line(0)), "I1");
  EXPECT_EQ(ContactText(p.Line(0) + 3), "mA");
  EXPECT_EQ(ContactText(p.Line(0) + 6), "D-");
  EXPECT_EQ(ContactText(p.Line(1)), "--");
  EXPECT_EQ(ContactText(p.Line(1) + 3), "d-");
  EXPECT_EQ(ContactText(p.Line(1) + 6), "");
  EXPECT_EQ(CoilText(p.Line(0) + kCoilTypeOffset), "T3");
  EXPECT_EQ(CoilText(p.Line(1) + kCoilTypeOffset), "");
  EXPECT_EQ(ElementRefText(&p.TimerTable[1].d[5]), "");
  EXPECT_EQ(ElementRefText(&p.CounterTable[1].d[3]), "I1");
}

TEST(Bcd, PairsRoundTrip) {
  // Each byte holds two decimal digits, high pair first, so 1234 gives 0x12 and 0x34.
  uint8_t hi = 0, lo = 0;
  IntToBcdPair(1234, hi, lo);
  EXPECT_EQ(hi, 0x12);
  EXPECT_EQ(lo, 0x34);
  EXPECT_EQ(BcdPairToInt(hi, lo), 1234);
  IntToBcdPair(65000, hi, lo);  // lowest four digits only
  EXPECT_EQ(BcdPairToInt(hi, lo), 5000);
}

TEST(LadderCommands, ChangesMarkTheProjectRefusalsDoNot) {
  ProjectData project;
  EXPECT_FALSE(DeleteCommentLine(project, 0));
  EXPECT_FALSE(project.ProjectModified);
  Coil(project.Ladder, 39, "Q1");
  EXPECT_FALSE(InsertProgramLine(project, 0));
  EXPECT_FALSE(project.ProjectModified);
  EXPECT_TRUE(InsertCommentLine(project, 0));
  EXPECT_TRUE(project.ProjectModified);
  project.ProjectModified = false;
  ClearProgram(project);
  EXPECT_TRUE(project.ProjectModified);
  EXPECT_EQ(project.Ladder.CommentLineCount, 0);
  EXPECT_EQ(project.Ladder.Line(0)[2], junction::None);  // rebuilt
}

}  // namespace
}  // namespace fv
