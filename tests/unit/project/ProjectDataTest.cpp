// Records, packed values, Reset for New and the re-initialisation of the document tables.
#include <gtest/gtest.h>

#include <memory>

#include "project/ParameterTable.h"
#include "project/ProjectData.h"
#include "project/ProjectReset.h"

namespace fv {
namespace {

struct PackCase {
    const char* name;
    std::int32_t value;
    PackedValue bytes;
};

class PackTest : public ::testing::TestWithParam<PackCase> {};

// Each value is packed as five decimal digits, one per nibble, after a leading zero nibble: 65000
// gives the nibbles 0 6 5 0 0 0, which is {0x06, 0x50, 0x00}.
TEST_P(PackTest, PacksFiveDigits)
{
    EXPECT_EQ(PackParameterValue(GetParam().value), GetParam().bytes);
}

// The cases cover the edges: a six-digit value keeps only its last five digits (123456 packs 2 3 4
// 5 6), and a negative value packs like its magnitude because the packer writes no sign nibble.
INSTANTIATE_TEST_SUITE_P(
    Values, PackTest,
    ::testing::Values(PackCase{"Zero", 0, {0x00, 0x00, 0x00}}, PackCase{"Five", 5, {0x00, 0x00, 0x05}},
                      PackCase{"Frequency", 6000, {0x00, 0x60, 0x00}},
                      PackCase{"FiveDigits", 65000, {0x06, 0x50, 0x00}},
                      PackCase{"SixDigitsKeepLastFive", 123456, {0x02, 0x34, 0x56}},
                      PackCase{"NegativeHasNoSign", -5, {0x00, 0x00, 0x05}}),
    [](const auto& info) { return std::string(info.param.name); });

// On reading, the top nibble carries the sign: 0x1 there makes 0x11 0x23 0x45 read as -12345,
// while 0x0 gives +12345.
TEST(PackTest, UnpacksSignBitAsNegative)
{
    EXPECT_EQ(UnpackParameterValue({0x11, 0x23, 0x45}), -12345);
    EXPECT_EQ(UnpackParameterValue({0x01, 0x23, 0x45}), 12345);
    // Every non-negative value up to the five-digit maximum 99999 must come back unchanged after a
    // pack and then an unpack.
    for (std::int32_t v : {0, 1, 99, 1000, 4400, 36000, 65535, 99999})
        EXPECT_EQ(UnpackParameterValue(PackParameterValue(v)), v);
}

// AssignText cuts longer input to the cap. Shorter input replaces the field's old contents whole
// and is never padded.
TEST(TextTest, CapCutsNeverGrows)
{
    std::string field;
    AssignText(field, std::string(100, 'x'), kFileNameLength);
    EXPECT_EQ(field.size(), kFileNameLength);
    AssignText(field, "short", kFileNameLength);
    EXPECT_EQ(field, "short");
}

// Each test gets a fresh ProjectData and a default RunState, so flags set in one test never reach
// another.
class ResetTest : public ::testing::Test {
protected:
    std::unique_ptr<ProjectData> project = std::make_unique<ProjectData>();
    RunState run;
};

// Every flag that ResetForNew must clear is set first, along with leftover texts, to show which
// fields a new ladder project wipes and which it keeps.
TEST_F(ResetTest, NewLadderProject)
{
    project->LadderPage = true;
    project->ProjectModified = true;
    project->TablesLoaded = true;
    project->PrintTitles[5] = "old";
    SetFixedText(project->Ladder.Symbols.label[0], "START");
    project->StationDescriptions[3] = "kept for a ladder project";
    run.SimulationActive = run.LadderLive = run.MonitorMode = run.LadderRunning = true;

    ResetForNew(*project, run);

    EXPECT_TRUE(run.DocumentOpen);
    EXPECT_FALSE(run.SimulationActive || run.LadderLive || run.MonitorMode || run.LadderRunning);
    EXPECT_TRUE(project->NeverSaved);
    EXPECT_FALSE(project->TablesLoaded);
    EXPECT_FALSE(project->ProjectModified);
    // A ladder project is named None.plc, yet ParameterRowCount still returns to 156.
    EXPECT_EQ(project->ProjectFileName, "None.plc");
    EXPECT_EQ(project->ProjectTitle, "None");
    EXPECT_EQ(project->ParameterRowCount, 156);
    EXPECT_EQ(project->PrintTitles[5], "");
    EXPECT_EQ(project->Ladder.Symbols.label[0][0], '\0');
    // Station descriptions survive a ladder reset. The next test shows that a parameter reset
    // clears them.
    EXPECT_EQ(project->StationDescriptions[3], "kept for a ladder project");
}

// The fixture leaves LadderPage false, so the first reset names the file None.qpr. Setting
// CompareDocument switches the name to None.cmp while the title stays None.
TEST_F(ResetTest, NewParameterAndComparisonProjects)
{
    project->StationDescriptions[3] = "Pump";
    ResetForNew(*project, run);
    EXPECT_EQ(project->ProjectFileName, "None.qpr");
    EXPECT_EQ(project->StationDescriptions[3], "");

    project->CompareDocument = true;
    ResetForNew(*project, run);
    EXPECT_EQ(project->ProjectFileName, "None.cmp");
    EXPECT_EQ(project->ProjectTitle, "None");
    EXPECT_TRUE(project->NeverSaved);
}

// An image slot, a row of the second row list and a ladder cell are dirtied first, so the
// expectations show that reinitialising overwrites old contents.
TEST_F(ResetTest, ReinitialiseFillsRowListAndDefaults)
{
    project->ParameterImage[1].At(3, 3) = {9, 9, 9};
    project->ParameterRowList[2][0] = ParameterRow::Make(true, 1, 1);
    project->Ladder.Line(0)[0] = 'I';
    ReinitialiseDocumentTables(*project);

    EXPECT_EQ(project->ParameterImage[1].At(3, 3), (PackedValue{0, 0, 0}));
    EXPECT_EQ(project->ParameterRowList[2][0], ParameterRow{});
    EXPECT_EQ(project->Ladder.Line(0)[0], ' ');
    // The first row list receives the 156 used rows in group-then-index order. Group 0 takes rows
    // 0 to 8, so row 9 is 1-00, row 155 is 15-06, and row 156 onward stays empty.
    const auto& list = project->ParameterRowList[0];
    EXPECT_EQ(list[0], ParameterRow::Make(true, 0, 0));
    EXPECT_EQ(list[9], ParameterRow::Make(true, 1, 0));
    EXPECT_EQ(list[155], ParameterRow::Make(true, 15, 6));
    EXPECT_EQ(list[156], ParameterRow{});
    // Defaults come from the parameter table: 3-02 holds 100, shown as "10.0" padded to eight
    // characters. Codes are five characters with the group right-aligned, as in " 3-11".
    EXPECT_EQ(project->ParameterTable[3][2].Setting, 100);
    EXPECT_EQ(project->ParameterTable[3][2].DefaultText, "10.0    ");
    EXPECT_EQ(project->ParameterTable[3][11].Code, " 3-11");
    EXPECT_EQ(project->ParameterTable[15][6].DescriptionId, 8162);
}

// Once TablesLoaded is set, reinitialising leaves both the ladder cells and the parameter settings
// as they are.
TEST_F(ResetTest, ReinitialiseLeavesLoadedTablesAlone)
{
    project->TablesLoaded = true;
    project->Ladder.Line(0)[0] = 'I';
    project->ParameterTable[3][2].Setting = 7;
    ReinitialiseDocumentTables(*project);
    EXPECT_EQ(project->Ladder.Line(0)[0], 'I');
    EXPECT_EQ(project->ParameterTable[3][2].Setting, 7);
}

} // namespace
} // namespace fv
