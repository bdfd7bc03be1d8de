// Parameter rows, model- and frequency-dependent defaults, edit kinds, limits and value texts.
#include <gtest/gtest.h>

#include <memory>
#include <numeric>

#include "project/ParameterTable.h"
#include "project/ProjectReset.h"

namespace fv {
namespace {

// Checks the parameter table: rows run group by group with each group's row count, and a group and
// index map to one row and one code. Edit kinds must agree with each row's decimals, and limits
// and range texts are looked up by code. ComputeDefault gives the default text and stored value
// for a model and a 50 or 60 Hz basis, and ApplyDefaults either keeps the settings or overwrites
// them. FormatSettingText and FormatCompareText print values as 8-character, left-aligned texts,
// blanking some group-15 rows.
TEST(ParameterTableTest, RowsAreInTableOrderWithTheirGroupCounts)
{
    // The group counts must add up to kUsedRowCount, the number of rows in ParameterRows.
    EXPECT_EQ(std::accumulate(kGroupRowCounts.begin(), kGroupRowCounts.end(), 0), kUsedRowCount);
    int row = 0;
    for (int g = 0; g < kGroupCount; ++g)
        for (int i = 0; i < kGroupRowCounts[g]; ++i, ++row) {
            const ParameterRowInfo& s = ParameterRows()[row];
            ASSERT_EQ(s.Group, g);
            ASSERT_EQ(s.Index, i);
            EXPECT_EQ(RowOfSlot(g, i), row);
        }
    // (0, 9) and (16, 0) are not rows, so RowOfSlot gives -1.
    EXPECT_EQ(RowOfSlot(0, 9), -1);
    EXPECT_EQ(RowOfSlot(16, 0), -1);
    // A code is group * 100 + index, so 311 names row 3-11.
    EXPECT_EQ(FindParameter(311), &ParameterRows()[RowOfSlot(3, 11)]);
}

TEST(ParameterTableTest, EditKindDecimalsAgreeWithTheTable)
{
    for (const ParameterRowInfo& s : ParameterRows()) {
        const std::uint8_t kind = EditKindOfCode(s.Code());
        // Four-digit kinds are skipped; only the other kinds' decimal counts are compared with the
        // table.
        if (EditKindFourDigits(kind)) continue;
        EXPECT_EQ(EditKindDecimals(kind), s.Decimals) << "code " << s.Code();
    }
    EXPECT_EQ(EditKindOfCode(510), 37);
    EXPECT_EQ(EditKindDecimals(37), 3);
    EXPECT_TRUE(EditKindFourDigits(EditKindOfCode(1500)));
    EXPECT_EQ(EditKindOfCode(1300), 193);
    // A code with no row, such as 9999, still gets kind 1.
    EXPECT_EQ(EditKindOfCode(9999), 1);
}

TEST(ParameterTableTest, LimitsByCode)
{
    EXPECT_EQ(LimitsOfCode(311).Max, 200);
    EXPECT_EQ(LimitsOfCode(1300).Min, 1);
    EXPECT_EQ(LimitsOfCode(1506).Max, 1112);
    EXPECT_EQ(LimitsOfCode(1700).Max, 0);
    // Range texts are padded to 14 characters; a row without a range shows dashes.
    EXPECT_EQ(RangeTextOf(*FindParameter(300)), "0.01~650.00   ");
    EXPECT_EQ(RangeTextOf(*FindParameter(1)), " -----------  ");
    // The group is right-aligned to two characters: " 3-11" and "15-00".
    EXPECT_EQ(CodeText(3, 11), " 3-11");
    EXPECT_EQ(CodeText(15, 0), "15-00");
}

// name is the test's suffix, model the model code, base50 the frequency basis, text the
// 8-character default column and value the stored integer.
struct DefaultCase {
    const char* name;
    int model;
    bool base50;
    int code;
    const char* text;
    std::int32_t value;
};

class DefaultTest : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(DefaultTest, ComputedForModelAndBasis)
{
    const DefaultCase& c = GetParam();
    // For example, code 4 on 1205 prints "14/17.10" in both bases, but the value follows the
    // basis: 1710 at 60 Hz and 1400 at 50 Hz.
    const DefaultOfRow d = ComputeDefault(*FindParameter(c.code), c.model, c.base50);
    EXPECT_EQ(d.Text, c.text);
    EXPECT_EQ(d.Value, c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Models, DefaultTest,
    ::testing::Values(
        DefaultCase{"M1205_60_RatedVoltage", 1205, false, 1, "220.0   ", 2200},
        DefaultCase{"M1205_60_RatedCurrent", 1205, false, 2, "1.9     ", 19},
        DefaultCase{"M1205_60_Speed", 1205, false, 4, "14/17.10", 1710},
        DefaultCase{"M1205_50_Speed", 1205, true, 4, "14/17.00", 1400},
        DefaultCase{"M1205_60_LineVoltage", 1205, false, 7, "220.0   ", 2200},
        DefaultCase{"M1205_60_Magnetizing", 1205, false, 1403, "7200    ", 7200},
        DefaultCase{"M1205_50_UpperLimit", 1205, true, 300, "50/60.00", 5000},
        DefaultCase{"M1205_60_UpperLimit", 1205, false, 300, "50/60.00", 6000},
        DefaultCase{"M1205_50_VHzPattern", 1205, true, 1000, "0/9     ", 0},
        DefaultCase{"M1205_60_VHzPattern", 1205, false, 1000, "0/9     ", 9},
        DefaultCase{"M1205_50_MidFrequency", 1205, true, 1006, "25/30.00", 2500},
        DefaultCase{"M1205_60_MinFrequency", 1205, false, 1008, "0.5/0.60", 60},
        DefaultCase{"M1205_HorsepowerCode", 1205, false, 1500, "1205    ", 1205},
        DefaultCase{"M201_HorsepowerCode", 201, true, 1500, "0201    ", 201},
        DefaultCase{"M203_60_Power", 203, false, 3, "2.2     ", 22},
        DefaultCase{"M215_60_PowerAsM203", 215, false, 3, "2.2     ", 22},
        DefaultCase{"M215_60_SpeedAsM203", 215, false, 4, "14/17.35", 1735},
        DefaultCase{"M215_NoLoadAsM203", 215, false, 1002, "4.4     ", 44},
        DefaultCase{"M215_StatorAsM203", 215, false, 1400, "280     ", 280},
        DefaultCase{"M215_RotorAsM203", 215, true, 1401, "240     ", 240},
        DefaultCase{"M215_OwnCurrent", 215, false, 2, "37.0    ", 370},
        DefaultCase{"M415_Power", 415, false, 3, "11.0    ", 110},
        DefaultCase{"M420_PowerAsM415", 420, true, 3, "11.0    ", 110},
        DefaultCase{"M475_60_RatedVoltage", 475, false, 1, "440.0   ", 4400},
        DefaultCase{"M475_Current", 475, false, 2, "108.0   ", 1080},
        DefaultCase{"M475_60_Speed", 475, false, 4, "14/17.75", 1775},
        DefaultCase{"M475_LineVoltage", 475, true, 7, "440.0   ", 4400},
        DefaultCase{"Unknown_RatedVoltage", 999, false, 1, "        ", 0},
        DefaultCase{"Unknown_Current", 999, false, 2, "        ", 0},
        DefaultCase{"Unknown_50_Speed", 999, true, 4, "14/17.00", 1400},
        DefaultCase{"Fixed_Carrier", 999, true, 322, "10      ", 10},
        DefaultCase{"Fixed_BlankFaultLog", 201, false, 1502, "        ", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DefaultTest, KeepSettingsChangesOnlyTheDefaultColumn)
{
    auto project = std::make_unique<ProjectData>();
    project->HorsepowerCode = 201;
    ReinitialiseDocumentTables(*project);
    // Reinitialising with model 201 fills settings with that model's defaults; 15-00 holds the
    // model code.
    EXPECT_EQ(project->ParameterTable[0][2].Setting, 34);
    EXPECT_EQ(project->ParameterTable[15][0].Setting, 201);

    project->HorsepowerCode = 475;
    project->Base50Hz = true;
    // With true, ApplyDefaults recomputes only the defaults for model 475 at 50 Hz: 0-02's default
    // becomes 1080 while its setting stays 34, and 3-00's default drops to 5000 while its setting
    // stays 6000.
    ApplyDefaults(*project, true);
    EXPECT_EQ(project->ParameterTable[0][2].DefaultValue, 1080);
    EXPECT_EQ(project->ParameterTable[0][2].Setting, 34);
    EXPECT_EQ(project->ParameterTable[3][0].DefaultValue, 5000);
    EXPECT_EQ(project->ParameterTable[3][0].Setting, 6000);
    // 15-00 follows its setting.
    EXPECT_EQ(project->ParameterTable[15][0].DefaultText, "0201    ");

    // With false the settings take the new defaults, including 15-00, which becomes 475.
    ApplyDefaults(*project, false);
    EXPECT_EQ(project->ParameterTable[0][2].Setting, 1080);
    EXPECT_EQ(project->ParameterTable[15][0].Setting, 475);
}

// group and index select the row, value is the stored integer and linked chooses whether some
// group-15 rows are printed.
struct FormatCase {
    const char* name;
    int group, index;
    std::int32_t value;
    bool linked;
    const char* text;
};

class FormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTest, SettingColumn)
{
    const FormatCase& c = GetParam();
    // The row's decimals place the point: 250 reads "25.0" with one decimal, "2.50" with two and
    // "0.250" with three, padded to 8 characters.
    EXPECT_EQ(FormatSettingText(c.group, c.index, c.value, c.linked), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FormatTest,
    ::testing::Values(FormatCase{"OneDecimal", 3, 2, 250, false, "25.0    "},
                      FormatCase{"TwoDecimals", 3, 1, 250, false, "2.50    "},
                      FormatCase{"ThreeDecimals", 5, 10, 250, false, "0.250   "},
                      FormatCase{"SmallTwoDecimals", 3, 1, 5, false, "0.05    "},
                      FormatCase{"ZeroTwoDecimals", 3, 1, 0, false, "0.00    "},
                      FormatCase{"Integer", 4, 4, 1800, false, "1800    "},
                      FormatCase{"Largest", 3, 1, 65000, false, "650.00  "},
                      FormatCase{"HorsepowerFourDigits", 15, 0, 201, false, "0201    "},
                      FormatCase{"VersionUnlinked", 15, 1, 123, false, "        "},
                      FormatCase{"VersionLinked", 15, 1, 123, true, "1.23    "},
                      FormatCase{"FaultLogUnlinked", 15, 2, 12, false, "        "},
                      FormatCase{"HoursUnlinked", 15, 3, 12, false, "        "},
                      FormatCase{"HoursLinked", 15, 4, 12, true, "12      "},
                      FormatCase{"TimeModeAlwaysShown", 15, 5, 1, false, "1       "},
                      FormatCase{"ResetCode", 15, 6, 1110, false, "1110    "}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fv

namespace fv {
namespace {

TEST(FormatTest, CompareColumnsShowDriveRowsUnlinked)
{
    // Compare columns ignore the linked flag: 15-01 is blank for 0 but prints 123 as "1.23", and
    // 15-00 prints 201 without the leading zero that the setting column adds.
    EXPECT_EQ(FormatCompareText(15, 1, 0), "        ");
    EXPECT_EQ(FormatCompareText(15, 1, 123), "1.23    ");
    EXPECT_EQ(FormatCompareText(15, 2, 12), "12      ");
    EXPECT_EQ(FormatCompareText(15, 0, 201), "201     ");
    EXPECT_EQ(FormatCompareText(3, 1, 250), "2.50    ");
}

} // namespace
} // namespace fv
