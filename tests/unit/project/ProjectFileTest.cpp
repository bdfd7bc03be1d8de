// Project files: round trips, byte layout, version upgrades, value corrections, header recognition,
// text fields, short and malformed files, row-list repair and the safe replace on save.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "project/ParameterTable.h"
#include "project/ProjectFile.h"
#include "project/ProjectReset.h"

namespace fv {
namespace {

namespace fs = std::filesystem;
// Size of one parameter image in bytes: three packed bytes for every slot of every group.
constexpr int kImageBytes = kGroupCount * kSlotsPerGroup * 3;

// Views the string's bytes in place for the byte-based readers. The span is valid only while s
// lives unchanged.
std::span<const std::uint8_t> AsBytes(const std::string& s)
{
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Moving past the inserted text stops a replacement that contains from from being matched again,
// so the loop always ends.
std::string ReplaceAll(std::string s, const std::string& from, const std::string& to)
{
    for (std::size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size()) s.replace(at, from.size(), to);
    return s;
}

// Index of the first differing element (or the shorter length), -1 when equal: keeps failure
// messages short for long byte strings and row lists.
template <class A>
long FirstDifference(const A& a, const A& b)
{
    const auto n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if (!(a[i] == b[i])) return static_cast<long>(i);
    return a.size() == b.size() ? -1 : static_cast<long>(n);
}

// Each test works in its own temporary folder, named from the random seed and the test name. SetUp
// removes any leftover before creating the folder, and TearDown deletes it.
class ProjectFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("fv_project_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Builds a project the way New does. The kind flags and model are set first because
    // ResetForNew and ReinitialiseDocumentTables take the name and tables from them.
    std::unique_ptr<ProjectData> NewProject(bool ladder, bool comparison = false, int model = 201)
    {
        auto p = std::make_unique<ProjectData>();
        p->LadderPage = ladder;
        p->CompareDocument = comparison;
        p->HorsepowerCode = model;
        ResetForNew(*p, run);
        ReinitialiseDocumentTables(*p);
        return p;
    }

    // A loaded project of the same kind the file would be read into.
    std::unique_ptr<ProjectData> Load(const std::string& bytes, bool ladderOpen = false, bool compareOpen = false,
                                      ReadOutcome* outcome = nullptr)
    {
        auto p = NewProject(ladderOpen, compareOpen);
        const ReadOutcome o = ReadProjectBytes(AsBytes(bytes), *p, run);
        if (outcome) *outcome = o;
        // Every read through Load must succeed. Tests of failing input call ReadProjectBytes
        // directly instead.
        EXPECT_EQ(o.Status, ReadStatus::Ok);
        return p;
    }

    std::string Slurp(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        // Reads the whole file as bytes; binary mode leaves the CR bytes as they are.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir;
    RunState run;
};

void FillLadder(ProjectData& p)
{
    LadderProgram& lp = p.Ladder;
    std::uint8_t* line = lp.Line(2);
    line[0] = 'I'; line[1] = '1'; line[3] = 'm'; line[4] = 'A';
    line[9] = 0xEF; line[10] = 'T'; line[11] = '3';
    lp.LineFlags(2)[2] = 3;
    lp.CommentLineCount = 2;
    lp.DisplayLineKind[0] = 1;
    lp.DisplayLineKind[5] = 1;
    SetFixedText(lp.LineComments[5].text[3], std::string(51, 'c'));
    lp.TimerTable[3].d[1] = 0x12;
    lp.ControlBlockTable[8].d[14] = 0x99;
    SetFixedText(lp.Symbols.label[51], "LAST-SYMBOL1");
    p.PrintTitles[7] = std::string(50, 't');
}

// Fills settings at range edges (65000 for 6-08) and texts at their full widths, such as 64 bytes
// for a station description.
void FillParameters(ProjectData& p)
{
    p.ParameterTable[3][2].Setting = 250;
    p.ParameterTable[6][8].Setting = 65000;
    p.ParameterTable[15][0].Setting = 201;
    p.StationDescriptions[254] = std::string(64, 'd');
    p.StationDescriptions[1] = "Pump";
    p.PrintTitles[0] = "Plant";
}

// Builds a comparison with only row 30 shown and distinct second and third values, so each image
// is checked on its own.
void FillComparison(ProjectData& p)
{
    p.CompareKind = 2;
    p.CompareSourcePresent = {true, true, false};
    p.CompareSourceNames[0] = "a.qpr";
    p.CompareSourceNames[1] = std::string(79, 'n');
    p.ParameterRowCount = 1;
    for (auto& r : p.ParameterRowList[0]) r.Shown = 0;
    p.ParameterRowList[0][30].Shown = 1;
    p.ParameterTable[3][2].SecondValue = 300;
    p.ParameterTable[3][2].ThirdValue = 400;
    // Loading mends a 5-10 of 0, so a comparison never holds one.
    p.ParameterTable[5][10].SecondValue = p.ParameterTable[5][10].ThirdValue = 1000;
}

struct KindCase {
    const char* name;
    bool ladder;
    bool comparison;
    void (*fill)(ProjectData&);
    const char* header;
};

class RoundTripTest : public ProjectFileTest, public ::testing::WithParamInterface<KindCase> {};

// Writing must clear ProjectModified and start the file with the header of its kind. Reading back
// must set kind, names and flags from the file alone, and re-encoding the loaded project must give
// the file byte for byte.
TEST_P(RoundTripTest, WritesAndReadsBackTheSameProject)
{
    const KindCase& c = GetParam();
    auto original = NewProject(c.ladder, c.comparison);
    c.fill(*original);
    original->ProjectModified = true;
    const fs::path path = dir / (std::string("Plant") + (c.ladder ? ".plc" : c.comparison ? ".cmp" : ".qpr"));

    const WriteOutcome w = WriteProject(path.string(), *original);
    ASSERT_TRUE(w.Ok) << w.Error;
    EXPECT_FALSE(original->ProjectModified);
    EXPECT_EQ(Slurp(path).substr(0, 14), c.header);

    // Read into a project of the other page kind: the header decides.
    auto loaded = NewProject(!c.ladder);
    loaded->ProjectModified = true;
    // OnlineEdit is set so the expectation below can show that a successful read turns it off.
    run.OnlineEdit = true;
    const ReadOutcome r = ReadProject(path.string(), *loaded, run);
    ASSERT_EQ(r.Status, ReadStatus::Ok);
    EXPECT_EQ(loaded->LadderPage, c.ladder);
    EXPECT_EQ(loaded->CompareDocument, c.comparison);
    EXPECT_TRUE(loaded->TablesLoaded);
    EXPECT_FALSE(loaded->ProjectModified);
    EXPECT_FALSE(run.OnlineEdit);
    EXPECT_EQ(loaded->ProjectFileName, path.filename().string());
    EXPECT_EQ(loaded->ProjectTitle, "Plant");
    EXPECT_EQ(loaded->ProjectDirectory, dir.string());
    EXPECT_EQ(FirstDifference(EncodeProject(*loaded), Slurp(path)), -1);
    EXPECT_EQ(loaded->PrintTitles, original->PrintTitles);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RoundTripTest,
    ::testing::Values(KindCase{"Ladder", true, false, FillLadder, " ZUTH Ver:1.00"},
                      KindCase{"Parameter", false, false, FillParameters, "VZUTH Ver:1.70"},
                      KindCase{"Comparison", false, true, FillComparison, "MZUTH Ver:1.70"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectFileTest, LadderByteLayout)
{
    auto p = NewProject(true);
    FillLadder(*p);
    const std::string disk = EncodeProject(*p);
    // The 21-byte head is the 14-byte header, the four-digit model (HorsepowerCode 201) and a
    // three-digit count, here 002, the CommentLineCount that FillLadder sets.
    EXPECT_EQ(disk.substr(0, 21), " ZUTH Ver:1.00" "0201" "002");
    // Cell then flag byte for each position.
    EXPECT_EQ(disk[21 + 2 * 24], 'I');
    EXPECT_EQ(static_cast<std::uint8_t>(disk[21 + 2 * (24 + 2) + 1]), 3);
    // The display-line kinds follow the 962 bytes of cells and flags, one byte each, so
    // DisplayLineKind[5] sits five bytes in.
    EXPECT_EQ(disk[21 + 962 + 5], 1);
    // Function blocks: entry n of T, C, G, H, F, tag first.
    const std::size_t blocks = 21 + 962 + 160;
    // Each 80-byte block holds five 16-byte entries, a tag followed by 15 data bytes. Block n-1
    // holds entry n tagged 0x80 + n, so the first tag is 0x81 and TimerTable[3].d[1] lies at block
    // 2, offset 2.
    EXPECT_EQ(static_cast<std::uint8_t>(disk[blocks]), 0x81);
    EXPECT_EQ(static_cast<std::uint8_t>(disk[blocks + 80 * 2 + 2]), 0x12);
    // ControlBlockTable[8] is the fifth entry of block 7: its tag 0x88 sits at offset 64 and its
    // d[14] at 64 + 1 + 14 = 79.
    EXPECT_EQ(static_cast<std::uint8_t>(disk[blocks + 80 * 7 + 64]), 0x88);
    EXPECT_EQ(static_cast<std::uint8_t>(disk[blocks + 80 * 7 + 79]), 0x99);

    // Text starts after the head, the cells, the display-line kinds and 1200 bytes of blocks. The
    // first line is the empty label of symbol I1, so it is only the terminator.
    const std::size_t text = 14 + 4 + 3 + 962 + 160 + 1200;
    EXPECT_EQ(disk.substr(text, 3), "\r\r\n");  // symbol I1 is empty
    std::size_t lines = 0, textBytes = 0;
    // Walks every line ended by CR CR LF. A tail without a terminator fails the assert.
    for (std::size_t at = text; at < disk.size(); ++lines) {
        const std::size_t end = disk.find("\r\r\n", at);
        ASSERT_NE(end, std::string::npos);
        textBytes += end - at;
        at = end + 3;
    }
    // The counts are 52 symbol labels (label[51] is the last), 640 further lines and 8 print
    // titles. The size check shows that nothing lies between or after the lines.
    EXPECT_EQ(lines, 52u + 640u + 8u);
    EXPECT_EQ(disk.size(), text + textBytes + 3 * lines);
    EXPECT_EQ(disk.find('\n'), disk.find("\r\r\n") + 2);  // no bare 10 before the first text line
}

// A row list as an older version stored it: the current rows without those it did not know.
std::string OldRowList(int entries, const std::vector<int>& missingRows)
{
    // Starts from the current full list and drops the rows the old version lacked, then pads or
    // cuts with zero bytes to the entry count. Each entry is a shown flag, a group tag and an
    // index tag.
    ParameterRowArray full;
    FillFullRowList(full, true);
    std::string out;
    for (int row = 0; row < kUsedRowCount; ++row) {
        if (std::find(missingRows.begin(), missingRows.end(), row) != missingRows.end()) continue;
        out += static_cast<char>(full[row].Shown);
        out += static_cast<char>(full[row].GroupTag);
        out += static_cast<char>(full[row].IndexTag);
    }
    out.resize(entries * 3, '\0');
    return out;
}

// An old parameter file is the header, model 0201, the three-digit row count, the row list and one
// image, with only two settings non-zero.
std::string OldParameterFile(const char* version, int entries, const std::vector<int>& missing, int count)
{
    std::string f = std::string("VZUTH Ver:") + version + "0201";
    char c[8];
    std::snprintf(c, sizeof c, "%03d", count);
    f += c;
    f += OldRowList(entries, missing);
    std::string image(kImageBytes, '\0');
    // Image offsets are (group * 30 + slot) * 3. A middle byte of 0x01 packs the digits 0 0 1 0 0,
    // which is 100.
    image[(3 * 30 + 2) * 3 + 1] = 0x01;  // 3-02 = 100 (10.0 s)
    image[(3 * 30 + 11) * 3 + 1] = 0x03; // 3-11 = 300, out of range
    f += image;
    return f;
}

struct VersionCase {
    const char* name;
    const char* version;
    int entries;
    std::vector<int> missing;
    int count;
};

class VersionTest : public ProjectFileTest, public ::testing::WithParamInterface<VersionCase> {};

// Each old row list must come back as the full 156-row list, with an old-version notice and the
// project marked modified. Loading also corrects values: 3-11 of 300 reads as 50, 5-10 of 0
// becomes 1000 in both setting and image, and the re-inserted row 2-08 holds 0.
TEST_P(VersionTest, OlderRowListsGainTheNewRows)
{
    const VersionCase& c = GetParam();
    ReadOutcome o;
    auto p = Load(OldParameterFile(c.version, c.entries, c.missing, c.count), false, false, &o);
    EXPECT_TRUE(o.OldVersionNotice);
    EXPECT_TRUE(p->ProjectModified);
    EXPECT_EQ(p->ParameterRowCount, 156);
    ParameterRowArray full;
    FillFullRowList(full, true);
    EXPECT_EQ(FirstDifference(p->ParameterRowList[0], full), -1);
    EXPECT_EQ(p->ParameterTable[3][2].Setting, 100);
    EXPECT_EQ(p->ParameterTable[3][11].Setting, 50);
    EXPECT_EQ(p->ParameterTable[5][10].Setting, 1000);
    EXPECT_EQ(p->ParameterTable[2][8].Setting, 0);
    EXPECT_EQ(p->ParameterImage[0].At(5, 10), (PackedValue{0x00, 0x10, 0x00}));
}

// Version 1.00 lacked six rows (150 of 156), 1.10 lacked five and 1.20 lacked two. Entries past
// those rows are zero padding.
INSTANTIATE_TEST_SUITE_P(
    Versions, VersionTest,
    ::testing::Values(VersionCase{"V100", "1.00", 150, {25, 62, 73, 74, 137, 138}, 150},
                      VersionCase{"V110", "1.10", 155, {62, 73, 74, 137, 138}, 151},
                      VersionCase{"V120", "1.20", 180, {73, 74}, 154}),
    [](const auto& info) { return std::string(info.param.name); });

// A version 1.00 comparison has no model field. After the count come the compare kind byte, three
// presence bytes, three source-name lines (the second one empty), the row list and three images.
TEST_F(ProjectFileTest, ComparisonFileUpgradeInsertsHiddenRows)
{
    std::string f = "MZUTH Ver:1.00" "002";
    f += '\3';
    f += std::string("\1\0\1", 3);
    f += "a.qpr\r\n\r\nc.qpr\r\n";
    f += OldRowList(150, {25, 62, 73, 74, 137, 138});
    f += std::string(3 * kImageBytes, '\0');
    ReadOutcome o;
    auto p = Load(f, false, false, &o);
    // The M header makes the file a comparison even though it was opened in a parameter project.
    // Comparisons give no old-version notice.
    EXPECT_EQ(o.Kind, ProjectFileKind::Comparison);
    EXPECT_FALSE(o.OldVersionNotice);
    EXPECT_EQ(p->ParameterRowCount, 2);
    EXPECT_EQ(p->CompareKind, 3);
    EXPECT_EQ(p->CompareSourcePresent, (std::array<bool, 3>{true, false, true}));
    EXPECT_EQ(p->CompareSourceNames[2], "c.qpr");
    // Rows missing from the old list are inserted hidden, such as 2-08 at row 25; the 3-00 row
    // after it stays shown.
    EXPECT_EQ(p->ParameterRowList[0][25], ParameterRow::Make(false, 2, 8));
    EXPECT_EQ(p->ParameterRowList[0][26], ParameterRow::Make(true, 3, 0));
    // Every image is corrected: 5-10 of 0 becomes 1.000.
    EXPECT_EQ(p->ParameterTable[5][10].SecondValue, 1000);
    EXPECT_EQ(p->ParameterTable[5][10].ThirdValue, 1000);
}

TEST_F(ProjectFileTest, DcBrakeLevelAboveTwentyPercentReadsAsFive)
{
    // A stored 200 is kept, 201 reads as 50 in both the setting and its image, and 0 is left
    // alone.
    for (auto [stored, loaded] : {std::pair{200, 200}, {201, 50}, {0, 0}}) {
        auto p = NewProject(false);
        p->ParameterTable[3][11].Setting = stored;
        auto q = Load(EncodeProject(*p));
        EXPECT_EQ(q->ParameterTable[3][11].Setting, loaded) << stored;
        EXPECT_EQ(UnpackParameterValue(q->ParameterImage[0].At(3, 11)), loaded);
    }
}

TEST_F(ProjectFileTest, HeaderRecognition)
{
    auto params = NewProject(false);
    params->StationDescriptions[1] = "Pump";
    std::string file = EncodeProject(*params);

    file[0] = 'X';  // neither V nor M: read as the open project's kind
    auto asParameter = Load(file, false, false);
    EXPECT_FALSE(asParameter->LadderPage);
    EXPECT_EQ(asParameter->StationDescriptions[1], "Pump");
    ReadOutcome o;
    // When the same file is opened in a ladder project, both the outcome kind and the page become
    // ladder.
    auto asLadder = Load(file, true, false, &o);
    EXPECT_EQ(o.Kind, ProjectFileKind::Ladder);
    EXPECT_TRUE(asLadder->LadderPage);

    // These inputs are refused: a header missing its space, a header cut short, an empty file, and
    // a file with a 0x1A byte in front. Each must leave the open project's kind, its modified flag
    // and TablesLoaded unchanged.
    for (std::string bad : {std::string("XZUTHVer:1.70") + std::string(3000, '0'), std::string(" ZUT"),
                            std::string(), std::string("\x1a ZUTH Ver:1.00")}) {
        auto p = NewProject(true);
        p->ProjectModified = true;
        const ReadOutcome r = ReadProjectBytes(AsBytes(bad), *p, run);
        EXPECT_EQ(r.Status, ReadStatus::NotRecognised);
        EXPECT_TRUE(p->LadderPage);
        EXPECT_TRUE(p->ProjectModified);
        EXPECT_FALSE(p->TablesLoaded);
    }
    auto p = NewProject(false);
    // A missing file is reported as OpenFailed.
    EXPECT_EQ(ReadProject((dir / "missing.qpr").string(), *p, run).Status, ReadStatus::OpenFailed);
    // an endless device is refused instead of read until memory runs out
    EXPECT_EQ(ReadProject("/dev/zero", *p, run).Status, ReadStatus::OpenFailed);
}

// 64 bytes for a station description and 50 for a print title are the full widths and come back
// whole.
TEST_F(ProjectFileTest, LongTextsAreCutAndLinesStayInStep)
{
    auto p = NewProject(false);
    p->StationDescriptions[1] = std::string(64, 'a');
    p->StationDescriptions[2] = "next";
    p->PrintTitles[5] = std::string(50, 'b');
    p->PrintTitles[6] = "after";
    std::string file = EncodeProject(*p);
    auto q = Load(file);
    EXPECT_EQ(q->StationDescriptions[1], std::string(64, 'a'));
    EXPECT_EQ(q->StationDescriptions[2], "next");
    EXPECT_EQ(q->PrintTitles[5], std::string(50, 'b'));
    EXPECT_EQ(q->PrintTitles[6], "after");

    // A line longer than its field is cut; the next field still starts on the next line.
    file = ReplaceAll(file, std::string(64, 'a'), std::string(90, 'a'));
    // The 90-byte line is cut to 64 and the rest of it is dropped, so description 2 is still read
    // from its own line.
    auto r = Load(file);
    EXPECT_EQ(r->StationDescriptions[1], std::string(64, 'a'));
    EXPECT_EQ(r->StationDescriptions[2], "next");
}

// A 51-character comment is kept whole next to another one, and the symbol labels after them still
// line up.
TEST_F(ProjectFileTest, LadderCommentOfFiftyOneCharacters)
{
    auto p = NewProject(true);
    FillLadder(*p);
    SetFixedText(p->Ladder.LineComments[5].text[2], std::string(51, 'x'));
    auto q = Load(EncodeProject(*p), true);
    EXPECT_EQ(std::string(q->Ladder.LineComments[5].text[2]), std::string(51, 'x'));
    EXPECT_EQ(std::string(q->Ladder.LineComments[5].text[3]), std::string(51, 'c'));
    EXPECT_EQ(std::string(q->Ladder.Symbols.label[51]), "LAST-SYMBOL1");
    EXPECT_EQ(q->Ladder.CommentLineCount, 2);
}

// Using CR LF or a bare LF in place of CR CR LF must read to the same project, so re-encoding
// gives the original bytes.
TEST_F(ProjectFileTest, AcceptsLinesEndingInCrLfOrLf)
{
    auto p = NewProject(true);
    FillLadder(*p);
    const std::string file = EncodeProject(*p);
    for (const char* ending : {"\r\n", "\n"}) {
        auto q = Load(ReplaceAll(file, "\r\r\n", ending), true);
        EXPECT_EQ(FirstDifference(EncodeProject(*q), file), -1) << "ending of " << std::strlen(ending) << " bytes";
    }
}

TEST_F(ProjectFileTest, ShortFilesReadFFBytesAndEmptyLines)
{
    auto p = NewProject(false);
    FillParameters(*p);
    const std::string file = EncodeProject(*p);
    // Cut inside the settings; a byte 26 cuts the same way.
    for (const std::string& cut : {file.substr(0, 21 + 540 + 30), file.substr(0, 21 + 540 + 30) + '\x1a' + file.substr(600)}) {
        auto q = Load(cut);
        // The first ten slots came from the file and hold 0. Later slots read the missing bytes as
        // 0xFF.
        EXPECT_EQ(q->ParameterTable[0][0].Setting, 0);
        // An F in the top nibble makes the value negative, and each digit nibble counts 15: 15 *
        // 11111 = 166665.
        EXPECT_EQ(UnpackParameterValue(q->ParameterImage[0].At(15, 6)), -166665);  // 0xFF 0xFF 0xFF
        EXPECT_EQ(q->ParameterTable[15][6].Setting, -166665);
        // Texts past the end read as empty lines, and the row count stays at the 156 from the
        // head.
        EXPECT_EQ(q->StationDescriptions[1], "");
        EXPECT_EQ(q->PrintTitles[0], "");
        EXPECT_EQ(q->ParameterRowCount, 156);
    }
    // A ladder file cut inside its cells keeps a consistent display-line table.
    auto l = NewProject(true);
    FillLadder(*l);
    // 500 bytes end among the cells, before the display-line kinds. Even so, the kinds marked as
    // comment lines add up to the CommentLineCount from the head.
    auto q = Load(EncodeProject(*l).substr(0, 500), true);
    EXPECT_EQ(q->Ladder.CommentLineCount, 2);
    int comments = 0;
    for (auto k : q->Ladder.DisplayLineKind) comments += k;
    EXPECT_EQ(comments, 2);
}

TEST_F(ProjectFileTest, RowListOutsideTheTableIsRepaired)
{
    auto p = NewProject(false);
    std::string file = EncodeProject(*p);
    // Row entry i starts after the 21-byte head. Each entry is a shown flag, then 0x80 + group,
    // then 0x80 + index.
    auto entry = [&](int i) { return 21 + 3 * i; };
    file.replace(18, 3, "999");                                      // row count past the view's slots
    file.replace(entry(0), 3, std::string("\x01\x90\x80", 3));       // group 16
    file.replace(entry(1), 3, std::string("\x01\x80\x89", 3));       // 0-09 does not exist
    file.replace(entry(2), 3, std::string("\x07\x80\x82", 3));       // odd shown flag
    file.replace(entry(170), 3, std::string("\x01\x83\x81", 3));     // past the 160 slots
    file.replace(entry(171), 3, std::string("\x01\x7f\x81", 3));     // below 0x80
    auto q = Load(file);
    const auto& list = q->ParameterRowList[0];
    // A count of 999 is capped at kViewRowSlots, and the negative count below becomes 0.
    EXPECT_EQ(q->ParameterRowCount, kViewRowSlots);
    // Entries that name a group above 15 or a parameter that does not exist, or that have a tag
    // below 0x80, are cleared to empty rows.
    EXPECT_EQ(list[0], ParameterRow{});
    EXPECT_EQ(list[1], ParameterRow{});
    // An odd shown byte reads as shown. Beyond the 160 slots, a shown entry keeps its row but is
    // hidden.
    EXPECT_EQ(list[2], ParameterRow::Make(true, 0, 2));
    EXPECT_EQ(list[3], ParameterRow::Make(true, 0, 3));
    EXPECT_EQ(list[170], ParameterRow::Make(false, 3, 1));
    EXPECT_EQ(list[171], ParameterRow{});

    file.replace(18, 3, "-05");
    EXPECT_EQ(Load(file)->ParameterRowCount, 0);
}

// Source 2 fills SecondValue, row list 1 and image 1, corrected as on a load (3-11 of 250 reads as
// 50). The open project's own settings keep their defaults.
TEST_F(ProjectFileTest, CompareSourceFillsItsListImageAndValue)
{
    auto p = NewProject(false);
    p->ParameterTable[3][2].Setting = 555;
    p->ParameterTable[3][11].Setting = 250;
    const fs::path path = dir / "source.qpr";
    ASSERT_TRUE(WriteProject(path.string(), *p).Ok);

    auto q = NewProject(false);
    ASSERT_TRUE(ReadCompareSource(path.string(), 2, *q));
    EXPECT_EQ(q->ParameterTable[3][2].SecondValue, 555);
    EXPECT_EQ(q->ParameterTable[3][11].SecondValue, 50);
    EXPECT_EQ(q->ParameterTable[3][2].Setting, 100);
    EXPECT_EQ(FirstDifference(q->ParameterRowList[1], p->ParameterRowList[0]), -1);
    EXPECT_EQ(UnpackParameterValue(q->ParameterImage[1].At(3, 2)), 555);

    // An old source gets the same upgrade as a load: the full row list in list 2, and 5-10 of 0
    // read as 1000 in ThirdValue.
    auto old = NewProject(false);
    ASSERT_TRUE(ReadCompareSourceBytes(AsBytes(OldParameterFile("1.00", 150, {25, 62, 73, 74, 137, 138}, 150)), 3, *old));
    ParameterRowArray full;
    FillFullRowList(full, true);
    EXPECT_EQ(FirstDifference(old->ParameterRowList[2], full), -1);
    EXPECT_EQ(old->ParameterTable[5][10].ThirdValue, 1000);

    // A missing file fails, and so does source number 4; sources run from 1 to 3.
    EXPECT_FALSE(ReadCompareSource((dir / "missing.qpr").string(), 1, *q));
    EXPECT_FALSE(ReadCompareSource(path.string(), 4, *q));
}

TEST_F(ProjectFileTest, FailedSaveKeepsThePreviousFileAndReports)
{
    auto p = NewProject(false);
    p->ProjectModified = true;

    // A write into a folder that does not exist fails with a message and leaves the project marked
    // modified.
    const fs::path missingDir = dir / "no" / "such" / "x.qpr";
    WriteOutcome w = WriteProject(missingDir.string(), *p);
    EXPECT_FALSE(w.Ok);
    EXPECT_FALSE(w.Error.empty());
    EXPECT_TRUE(p->ProjectModified);

    // The target cannot be replaced (it is a folder): it stays, and no temporary file is left.
    const fs::path blocked = dir / "blocked.qpr";
    fs::create_directory(blocked);
    fs::create_directory(blocked / "inside");
    w = WriteProject(blocked.string(), *p);
    EXPECT_FALSE(w.Ok);
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    // Only blocked remains in dir, so no temporary file from the replace is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    // A successful save replaces the old file whole and keeps its permissions.
    const fs::path target = dir / "plant.qpr";
    { std::ofstream(target) << "old contents"; }
    // Non-default permissions are set so the check below can show they carry over to the replaced
    // file.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    w = WriteProject(target.string(), *p);
    ASSERT_TRUE(w.Ok) << w.Error;
    EXPECT_FALSE(p->ProjectModified);
    EXPECT_EQ(FirstDifference(Slurp(target), EncodeProject(*p)), -1);
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The folder holds exactly blocked and plant.qpr.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

// A file marked read-only is the user's "do not overwrite": refused, even for a user whose
// rights would let the rename through, and nothing is left beside it.
TEST_F(ProjectFileTest, ReadOnlyTargetIsRefusedAndKept)
{
    auto p = NewProject(false);
    p->ProjectModified = true;
    const fs::path target = dir / "locked.qpr";
    { std::ofstream(target) << "old contents"; }
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const WriteOutcome w = WriteProject(target.string(), *p);
    EXPECT_FALSE(w.Ok);
    EXPECT_FALSE(w.Error.empty());
    EXPECT_TRUE(p->ProjectModified);
    EXPECT_EQ(Slurp(target), "old contents");
    // Only locked.qpr remains in the folder, unchanged.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// Saving through a symbolic link writes the file it names (also a chain of links, and a link whose
// file does not exist yet); the links stay links and no temporary file is left anywhere.
TEST_F(ProjectFileTest, SymbolicLinksAreFollowedAndKept)
{
    auto p = NewProject(false);
    fs::create_directory(dir / "real");
    const fs::path real = dir / "real" / "plant.qpr";
    { std::ofstream(real) << "old contents"; }
    // plant.qpr is a relative link, chain.qpr links to that link, and later.qpr names a file that
    // does not exist yet.
    fs::create_symlink("real/plant.qpr", dir / "plant.qpr");
    fs::create_symlink(dir / "plant.qpr", dir / "chain.qpr");
    fs::create_symlink("real/later.qpr", dir / "later.qpr");

    for (const char* link : {"plant.qpr", "chain.qpr", "later.qpr"}) {
        SCOPED_TRACE(link);
        const WriteOutcome w = WriteProject((dir / link).string(), *p);
        ASSERT_TRUE(w.Ok) << w.Error;
        EXPECT_TRUE(fs::is_symlink(dir / link));
    }
    EXPECT_EQ(fs::read_symlink(dir / "plant.qpr"), fs::path("real/plant.qpr"));
    EXPECT_EQ(FirstDifference(Slurp(real), EncodeProject(*p)), -1);
    EXPECT_EQ(FirstDifference(Slurp(dir / "real" / "later.qpr"), EncodeProject(*p)), -1);
    // dir holds real and the three links. real holds plant.qpr and the newly written later.qpr.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 4);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "real"), fs::directory_iterator()), 2);
}

// LF, 0x1A and CR inside a text would break its line, so each is written as a space, which gives
// "a b c ".
TEST_F(ProjectFileTest, ControlBytesInTextsDoNotBreakTheLayout)
{
    auto p = NewProject(false);
    p->StationDescriptions[1] = std::string("a\nb\x1a" "c\r", 6);
    p->StationDescriptions[2] = "next";
    auto q = Load(EncodeProject(*p));
    EXPECT_EQ(q->StationDescriptions[1], "a b c ");
    EXPECT_EQ(q->StationDescriptions[2], "next");
}

} // namespace
} // namespace fv
