// Comparisons of parameter sets: which rows are listed and in what order for each kind, the value
// texts, the columns by kind, loading files (missing, old-version corrections, damaged row
// lists), the kind-1 station source, and a saved comparison read back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "parameters/Comparison.h"
#include "project/ParameterTable.h"
#include "project/ProjectFile.h"
#include "project/ProjectNaming.h"
#include "project/ProjectReset.h"

namespace fv::parameters {
namespace {

namespace fs = std::filesystem;

// Builds a heap-held project with the given model code and base frequency (model 201 at 60 Hz
// unless told otherwise), set up as a parameter page rather than a ladder page. The three fields
// are set before ResetForNew and ReinitialiseDocumentTables run, so both calls see this model and
// frequency. The RunState they need is local, so its changes are dropped.
std::unique_ptr<ProjectData> NewParameterProject(int model = 201, bool base50Hz = false)
{
    auto p = std::make_unique<ProjectData>();
    RunState run;
    p->LadderPage = false;
    p->HorsepowerCode = model;
    p->Base50Hz = base50Hz;
    ResetForNew(*p, run);
    ReinitialiseDocumentTables(*p);
    return p;
}

// Codes ("g-ii") of the listed rows, in slot order.
std::vector<std::string> ListedCodes(const ProjectData& project)
{
    // BuildCompareTexts fills one CompareRow per slot. Slots past the listed rows carry Group -1,
    // as the nothing-differing case checks, so the filter keeps only listed rows. Group and index
    // are written without padding: row 12-05 becomes "12-5" and 3-00 becomes "3-0".
    auto texts = std::make_unique<CompareTexts>();
    BuildCompareTexts(project, *texts);
    std::vector<std::string> codes;
    for (const CompareRow& row : *texts)
        if (row.Group >= 0) codes.push_back(std::to_string(row.Group) + "-" + std::to_string(row.Index));
    return codes;
}

// Each case gets a directory of its own under the system temp directory, named from the process id
// and the test name. Cases and concurrent runs therefore never write into one another's files.
class ComparisonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("fv_compare_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything an earlier run left at this path, so every case starts from an empty
        // directory.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // remove_all deletes the directory together with every file a case wrote, including rewritten
    // sources and saved comparisons.
    void TearDown() override { fs::remove_all(dir); }

    // A parameter file of the model's defaults with the changes applied, written as `name`.
    std::string WriteQpr(const std::string& name, int model, bool base50Hz,
                         const std::function<void(ProjectData&)>& change = {})
    {
        // Starting from NewParameterProject means an unchanged file holds exactly that model's
        // defaults. The change, if any, is applied before writing.
        auto p = NewParameterProject(model, base50Hz);
        if (change) change(*p);
        const fs::path path = dir / name;
        // EXPECT rather than ASSERT: a failed write marks the case failed but still returns the
        // name, and the later load then fails on the missing file.
        EXPECT_TRUE(WriteProject(path.string(), *p).Ok);
        // Only the bare name is returned; Request pairs it with the fixture directory.
        return name;
    }

    // Builds a load request of the given kind for up to three sources. A directory is set only
    // where a name is given, so an empty name means that source is not chosen: Request(2,
    // {"a.qpr", "b.qpr", ""}) fills Directories[0] and [1] and leaves [2] as ComparisonRequest
    // starts it. ModelCode and Base50Hz are left for the caller.
    ComparisonRequest Request(int kind, std::array<std::string, 3> names)
    {
        ComparisonRequest r;
        r.Kind = kind;
        r.Names = names;
        for (int k = 0; k < 3; ++k)
            if (!names[k].empty()) r.Directories[k] = dir.string();
        return r;
    }

    fs::path dir;
    // Run state handed to LoadComparison; the first case checks that a load clears its OnlineEdit
    // flag.
    RunState run;
};

TEST_F(ComparisonTest, FileWithFileListsExactlyTheDifferingRowsInTableOrder)
{
    WriteQpr("a.qpr", 201, false);
    // Changed out of table order on purpose.
    WriteQpr("b.qpr", 201, false, [](ProjectData& p) {
        // Adding 1 changes 12-05 relative to whatever its default is, so the row differs without
        // the case depending on that value.
        p.ParameterTable[12][5].Setting += 1;
        p.ParameterTable[1][2].Setting = 1;
        p.ParameterTable[3][0].Setting = 1234;
    });
    auto project = NewParameterProject();
    // Set beforehand so the last check shows LoadComparison turning online editing off.
    run.OnlineEdit = true;
    // ASSERT stops the case here if loading fails, since every later check reads the loaded
    // project.
    ASSERT_TRUE(LoadComparison(*project, run, Request(2, {"a.qpr", "b.qpr", ""})));

    EXPECT_EQ(ListedCodes(*project), (std::vector<std::string>{"1-2", "3-0", "12-5"}));
    // ParameterRowCount counts the listed rows: the three changed ones.
    EXPECT_EQ(project->ParameterRowCount, 3);
    EXPECT_EQ(project->CompareKind, 2);
    EXPECT_TRUE(project->CompareDocument);
    EXPECT_FALSE(project->LadderPage);
    EXPECT_EQ(project->CompareSourcePresent, (std::array<bool, 3>{true, true, false}));
    EXPECT_EQ(project->CompareSourceNames[0], "a.qpr");
    EXPECT_EQ(project->CompareSourceNames[1], "b.qpr");
    EXPECT_EQ(project->CompareSourceDirectories[0], dir.string());
    // The second source's value of each row lands in SecondValue, so b.qpr's 1234 for 3-00 appears
    // here.
    EXPECT_EQ(project->ParameterTable[3][0].SecondValue, 1234);
    // Finish: an unsaved comparison that Save must ask a name for.
    EXPECT_EQ(project->ProjectFileName, "None.cmp");
    EXPECT_EQ(project->ProjectTitle, "None");
    EXPECT_TRUE(project->ProjectModified);
    EXPECT_TRUE(project->NeverSaved);
    EXPECT_FALSE(project->TablesLoaded);
    EXPECT_FALSE(run.OnlineEdit);
}

// Kind 3 compares each chosen file with a model's defaults. A row is listed when any chosen source
// differs from that default, even if another source agrees with it.
TEST_F(ComparisonTest, FilesWithDefaultListsARowThatDiffersInAnyChosenSourceOnly)
{
    // Model 401 on 50 Hz: files of that model's defaults differ from it nowhere.
    WriteQpr("one.qpr", 401, true, [](ProjectData& p) { p.ParameterTable[6][0].Setting = 700; });
    WriteQpr("three.qpr", 401, true, [](ProjectData& p) { p.ParameterTable[2][1].Setting = 10; });
    // The project starts as model 1205 at 60 Hz, so the checks below show the request's ModelCode
    // and Base50Hz replacing both.
    auto project = NewParameterProject(1205, false);
    // Source 2 is left empty, so only files 1 and 3 are chosen.
    ComparisonRequest r = Request(3, {"one.qpr", "", "three.qpr"});
    r.ModelCode = 401;
    r.Base50Hz = true;
    ASSERT_TRUE(LoadComparison(*project, run, r));

    EXPECT_EQ(project->HorsepowerCode, 401);
    EXPECT_TRUE(project->Base50Hz);
    EXPECT_EQ(project->CompareSourcePresent, (std::array<bool, 3>{true, false, true}));
    // 2-01 differs in source 3 only, 6-00 in source 1 only.
    EXPECT_EQ(ListedCodes(*project), (std::vector<std::string>{"2-1", "6-0"}));
    EXPECT_EQ(project->ParameterTable[0][1].DefaultValue, 4400);  // the chosen model's defaults
    // Row 15-00's default is the model code itself, 401 here.
    EXPECT_EQ(project->ParameterTable[15][0].DefaultValue, 401);
}

// Comparing a model-201 file with model 401's defaults lists every row whose default differs
// between the two models, even though f.qpr holds only unchanged defaults.
TEST_F(ComparisonTest, FilesWithDefaultOfAnotherModelListsTheModelRows)
{
    WriteQpr("f.qpr", 201, false);
    auto project = NewParameterProject();
    ComparisonRequest r = Request(3, {"", "f.qpr", ""});
    r.ModelCode = 401;
    ASSERT_TRUE(LoadComparison(*project, run, r));
    const std::vector<std::string> codes = ListedCodes(*project);
    // 0-01 (220.0 against 440.0) and 15-00 (0201 against 0401) among them.
    EXPECT_NE(std::find(codes.begin(), codes.end(), "0-1"), codes.end());
    // 15-00 comes last because rows are listed in table order and no later row differs here.
    EXPECT_EQ(codes.back(), "15-0");
}

// The same file given as both sources of kind 2 differs in no row, even with a changed setting,
// because kind 2 compares only the sources with each other.
TEST_F(ComparisonTest, NothingDifferingListsNoRowAndEmptiesEverySlot)
{
    WriteQpr("same.qpr", 205, false, [](ProjectData& p) { p.ParameterTable[3][2].Setting = 555; });
    auto project = NewParameterProject();
    ASSERT_TRUE(LoadComparison(*project, run, Request(2, {"same.qpr", "same.qpr", ""})));
    EXPECT_EQ(project->ParameterRowCount, 0);

    auto texts = std::make_unique<CompareTexts>();
    BuildCompareTexts(*project, *texts);
    // Every slot, not only the first, is cleared: Group -1, empty description, code and default,
    // and each value eight blanks, the width every value text is padded to.
    for (const CompareRow& row : *texts) {
        EXPECT_EQ(row.Group, -1);
        EXPECT_TRUE(row.Description.empty() && row.Code.empty() && row.Default.empty());
        for (const std::string& v : row.Values) EXPECT_EQ(v, "        ");
    }
    // Saved, the row count is "000".
    const std::string bytes = EncodeProject(*project);
    EXPECT_EQ(bytes.substr(0, 17), "MZUTH Ver:1.70000");
}

TEST_F(ComparisonTest, OverRangeSlipOfOldFilesIsComparedAsCorrected)
{
    // 3-11 above 20.0 % reads as 5.0 %, the default: it differs from no one.
    WriteQpr("old.qpr", 201, false, [](ProjectData& p) { p.ParameterTable[3][11].Setting = 250; });
    WriteQpr("new.qpr", 201, false);
    auto project = NewParameterProject();
    ASSERT_TRUE(LoadComparison(*project, run, Request(2, {"old.qpr", "new.qpr", ""})));
    // The corrected 50 is what lands in Setting, the first source's column, so the comparison
    // holds 5.0 % rather than the 25.0 % stored in the file.
    EXPECT_EQ(project->ParameterTable[3][11].Setting, 50);
    // With both sources at 50, the row is not listed.
    EXPECT_EQ(project->ParameterRowCount, 0);
}

// Every value text is left-aligned and padded with blanks to eight characters, and the row sets
// the number of decimals.
TEST_F(ComparisonTest, ValueTextsFollowTheFormattingRules)
{
    struct Case {
        int group, index, value;
        const char* text;
    };
    const Case cases[] = {
        {6, 0, 5, "0.05    "},     // two decimals, a zero before the point
        {2, 3, 7, "7       "},     // integer, unpadded on the left
        {4, 4, 1800, "1800    "},  // integer
        {15, 0, 201, "201     "},  // no leading zero, unlike the Setting column
        {15, 1, 0, "        "},    // 15-01 at 0 is blank
        {15, 1, 123, "1.23    "},
        {15, 3, 12, "12      "},   // an integer whether or not a station is linked
        {5, 10, 250, "0.250   "},  // three decimals
        {2, 1, 10, "1.0     "},    // one decimal
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the row code to any failure reported in this iteration.
        SCOPED_TRACE(std::to_string(c.group) + "-" + std::to_string(c.index));
        // A fresh project per case keeps each case's row the only one changed.
        auto project = NewParameterProject();
        ParameterRecord& r = project->ParameterTable[c.group][c.index];
        r.Setting = c.value;
        r.SecondValue = c.value;
        r.ThirdValue = c.value;
        r.DefaultValue = c.value + 1;  // listed by kind 1
        // Each value sits one below its DefaultValue, so this row becomes the only listed one and
        // lands in slot 0.
        MarkDifferingRows(*project, kCompareInverterDefault);
        auto texts = std::make_unique<CompareTexts>();
        BuildCompareTexts(*project, *texts);
        // ASSERT prevents misleading value checks when the wrong row was listed.
        ASSERT_EQ((*texts)[0].Group, c.group);
        ASSERT_EQ((*texts)[0].Index, c.index);
        // All three sources hold the same number, so every value column must show the same text.
        for (const std::string& v : (*texts)[0].Values) EXPECT_EQ(v, c.text);
    }
}

// Besides its values, a listed row carries its description, a code with the group right-aligned in
// two characters and the index in two digits (" 3-00"), and its default as text, which need not be
// a single number.
TEST_F(ComparisonTest, ListedRowCarriesDescriptionCodeAndDefaultText)
{
    auto project = NewParameterProject(201, false);
    project->ParameterTable[3][0].Description = "Frequency Command 1 (Hz)";
    // 4000 differs from the row's default, so 3-00 is listed; at two decimals it shows as "40.00".
    project->ParameterTable[3][0].Setting = 4000;
    MarkDifferingRows(*project, kCompareInverterDefault);
    auto texts = std::make_unique<CompareTexts>();
    BuildCompareTexts(*project, *texts);
    EXPECT_EQ((*texts)[0].Description, "Frequency Command 1 (Hz)");
    EXPECT_EQ((*texts)[0].Code, " 3-00");
    EXPECT_EQ((*texts)[0].Default, "50/60.00");
    EXPECT_EQ((*texts)[0].Values[0], "40.00   ");
    // Only one row differs, so slot 1 is already empty.
    EXPECT_EQ((*texts)[1].Group, -1);
}

// A source that cannot be read makes the whole load fail before anything changes. The project
// keeps its earlier comparison kind, frequency, source names, settings, row count and unmodified
// state.
TEST_F(ComparisonTest, MissingFileLoadsNothing)
{
    WriteQpr("here.qpr", 201, false, [](ProjectData& p) { p.ParameterTable[1][0].Setting = 2; });
    auto project = NewParameterProject(205, true);
    // The project is given a distinct earlier state so each check below can show that it was left
    // alone.
    project->CompareDocument = true;
    project->CompareKind = 3;
    project->CompareSourceNames = {"x.qpr", "", ""};
    project->ParameterTable[3][2].Setting = 321;
    project->ParameterRowCount = 7;
    project->ProjectModified = false;

    std::string failed;
    ComparisonRequest r = Request(2, {"here.qpr", "gone.qpr", ""});
    r.Directories[1] = dir.string();
    // The optional last argument receives the full path of the file that failed.
    EXPECT_FALSE(LoadComparison(*project, run, r, &failed));
    EXPECT_EQ(failed, (dir / "gone.qpr").string());
    EXPECT_EQ(project->CompareKind, 3);
    EXPECT_TRUE(project->Base50Hz);
    EXPECT_EQ(project->CompareSourceNames[0], "x.qpr");
    EXPECT_EQ(project->ParameterTable[1][0].Setting, 0);  // file 1 was not loaded either
    EXPECT_EQ(project->ParameterTable[3][2].Setting, 321);
    EXPECT_EQ(project->ParameterRowCount, 7);
    EXPECT_FALSE(project->ProjectModified);

    // ReadComparisonSources numbers the failed source from 1: gone.qpr is Names[1] and is reported
    // as source 2.
    ComparisonSources sources;
    EXPECT_FALSE(ReadComparisonSources(r, sources));
    EXPECT_EQ(sources.FailedSource, 2);
}

// A source whose stored row list is out of order still yields the row that actually differs, 9-01,
// and only that row.
TEST_F(ComparisonTest, DamagedRowListOfASourceStillListsTheTestedRows)
{
    WriteQpr("a.qpr", 201, false, [](ProjectData& p) { p.ParameterTable[9][1].Setting = 150; });
    WriteQpr("b.qpr", 201, false);
    // Reverse the row list of a.qpr on disk: entry 0 then names 15-06, and so on.
    std::string bytes;
    {
        // Binary mode keeps every byte as stored, since the offsets below index into the raw file.
        std::ifstream in(dir / "a.qpr", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The row list is taken to start at byte 21 and to hold 156 entries of three bytes each.
    const std::size_t listAt = 14 + 4 + 3;
    // Swapping entry e with entry 155 - e for e from 0 to 77 reverses all 156 entries. The last
    // swap trades 77 with 78, so no entry stays in place.
    for (int e = 0; e < 78; ++e)
        for (int b = 0; b < 3; ++b) std::swap(bytes[listAt + 3 * e + b], bytes[listAt + 3 * (155 - e) + b]);
    // The temporary stream truncates the file and closes at the end of this statement, so the load
    // below reads the changed bytes.
    std::ofstream(dir / "a.qpr", std::ios::binary) << bytes;

    auto project = NewParameterProject();
    ASSERT_TRUE(LoadComparison(*project, run, Request(2, {"a.qpr", "b.qpr", ""})));
    EXPECT_EQ(ListedCodes(*project), (std::vector<std::string>{"9-1"}));
}

// Layout without a text measurer or page width. Lines are the x positions of the vertical rules,
// and each header cell ends one pixel past its right rule. Each Columns entry says where a
// source's values go: Source 0 is the Default column and Source k is the k-th file.
TEST_F(ComparisonTest, ColumnsByKind)
{
    auto project = NewParameterProject();
    project->CompareSourceNames = {"first-file-with-a-long-name.qpr", "b.qpr", "c.qpr"};

    project->CompareKind = 1;
    // Kind 1 has four cells: description, code, Default and one source.
    CompareLayout l = LayoutOfComparison(*project);
    EXPECT_EQ(l.Lines, (std::vector<int>{10, 340, 390, 570, 750}));
    EXPECT_EQ(l.HeaderCells, (std::vector<std::pair<int, int>>{{10, 341}, {341, 391}, {391, 571}, {571, 751}}));
    ASSERT_EQ(l.Headers.size(), 4u);
    EXPECT_EQ(l.Headers[0].TextId, 8002);
    EXPECT_EQ(l.Headers[1].X, 347);
    EXPECT_EQ(l.Headers[2].TextId, 8005);
    EXPECT_EQ(l.Headers[3].X, 576);
    EXPECT_EQ(HeaderText(*project, l.Headers[3]), "first-file-with-a-long-name.qpr");  // whole, drawn as it fits
    // The long name keeps the base width of 170 (180 minus 10 of margins), since this call
    // measures no text.
    EXPECT_EQ(l.Headers[3].Width, 180 - 10);
    // Default values go at 396, and values of source 1, named by CompareSourceNames[0], go at 576.
    ASSERT_EQ(l.Columns.size(), 2u);
    EXPECT_EQ(l.Columns[0].X, 396);
    EXPECT_EQ(l.Columns[0].Source, 0);
    EXPECT_EQ(l.Columns[1].X, 576);
    EXPECT_EQ(l.Columns[1].Source, 1);

    // Kind 2 keeps the same four cells but puts the two files where kind 1 had Default and the
    // source; their headers take CompareSourceNames[0] and [1].
    project->CompareKind = 2;
    l = LayoutOfComparison(*project);
    EXPECT_EQ(l.Lines, (std::vector<int>{10, 340, 390, 570, 750}));
    EXPECT_EQ(HeaderText(*project, l.Headers[2]), "first-file-with-a-long-name.qpr");
    EXPECT_EQ(l.Headers[2].X, 396);
    EXPECT_EQ(HeaderText(*project, l.Headers[3]), "b.qpr");
    ASSERT_EQ(l.Columns.size(), 2u);
    EXPECT_EQ(l.Columns[0].Source, 1);
    EXPECT_EQ(l.Columns[0].X, 396);
    EXPECT_EQ(l.Columns[1].Source, 2);
    EXPECT_EQ(l.Columns[1].X, 576);

    // Kind 3 with only file 2: the default and the column at 576; the other headers are empty.
    project->CompareKind = 3;
    project->CompareSourceNames = {"", "only-two-is-long.qpr", ""};
    project->CompareSourcePresent = {false, true, false};
    l = LayoutOfComparison(*project);
    // Kind 3 splits the same 360 pixels into four 90-pixel columns: Default, then files 1 to 3.
    EXPECT_EQ(l.Lines, (std::vector<int>{10, 340, 390, 480, 570, 660, 750}));
    EXPECT_EQ(l.HeaderCells, (std::vector<std::pair<int, int>>{
                                 {10, 341}, {341, 391}, {391, 481}, {481, 571}, {571, 661}, {661, 751}}));
    ASSERT_EQ(l.Headers.size(), 6u);
    EXPECT_EQ(l.Headers[2].TextId, 8005);
    EXPECT_EQ(l.Headers[3].X, 486);
    // File 1 is not chosen, so its header shows nothing.
    EXPECT_EQ(HeaderText(*project, l.Headers[3]), "");
    EXPECT_EQ(l.Headers[4].X, 576);
    EXPECT_EQ(HeaderText(*project, l.Headers[4]), "only-two-is-long.qpr");
    // 90 minus 10 of margins; without a measurer the 20-character name does not widen its column.
    EXPECT_EQ(l.Headers[4].Width, 90 - 10);
    EXPECT_EQ(l.Headers[5].X, 666);
    ASSERT_EQ(l.Columns.size(), 2u);
    EXPECT_EQ(l.Columns[0].Source, 0);
    EXPECT_EQ(l.Columns[1].X, 576);
    EXPECT_EQ(l.Columns[1].Source, 2);
}

// A file name wider than its column widens the column (and moves the ones right of it) as far
// as the page reaches and then into the column of a source not chosen; the Default column keeps
// its width.
TEST_F(ComparisonTest, SourceColumnsWidenForTheirNames)
{
    auto project = NewParameterProject();
    project->CompareKind = 3;
    project->CompareSourceNames = {"conveyor_original.qpr", "conveyor.qpr", ""};
    project->CompareSourcePresent = {true, true, false};
    // At 8 pixels per character, "conveyor_original.qpr" needs 168 and "conveyor.qpr" 96. Adding
    // 10 of margins gives 178 and 106, against a base width of 90.
    const auto eightPerCharacter = [](const std::string& text) { return 8 * static_cast<int>(text.size()); };

    // Room enough: 21 characters take 168 pixels and the cell's margins 10.
    CompareLayout l = LayoutOfComparison(*project, eightPerCharacter, 1000);
    // With room on a 1000-pixel page, File 1 grows to 178 (480 to 658) and File 2 to 106 (658 to
    // 764). File 3 keeps its 90 after them.
    EXPECT_EQ(l.Lines, (std::vector<int>{10, 340, 390, 480, 658, 764, 854}));
    EXPECT_EQ(l.HeaderCells, (std::vector<std::pair<int, int>>{
                                 {10, 341}, {341, 391}, {391, 481}, {481, 659}, {659, 765}, {765, 855}}));
    ASSERT_EQ(l.Headers.size(), 6u);
    EXPECT_EQ(l.Headers[3].X, 486);
    EXPECT_EQ(l.Headers[3].Width, 168);
    EXPECT_EQ(l.Headers[4].X, 664);
    EXPECT_EQ(l.Headers[4].Width, 96);
    EXPECT_EQ(l.Headers[5].X, 770);
    EXPECT_EQ(l.Headers[5].Width, 80);
    // Three value columns now: Default and both chosen files.
    ASSERT_EQ(l.Columns.size(), 3u);
    EXPECT_EQ(l.Columns[1].X, 486);
    EXPECT_EQ(l.Columns[2].X, 664);

    // A page ending at 800: its 50 pixels and 54 of the unused File 3 column make room for both
    // names (88 and 16 pixels more).
    l = LayoutOfComparison(*project, eightPerCharacter, 800);
    // File 3 is left with 36 pixels, from 764 to 800.
    EXPECT_EQ(l.Lines, (std::vector<int>{10, 340, 390, 480, 658, 764, 800}));
    EXPECT_EQ(l.Headers[3].Width, 168);
    EXPECT_EQ(l.Headers[4].Width, 96);
    EXPECT_EQ(l.Headers[5].X, 770);
    EXPECT_EQ(l.Columns[2].X, 664);

    // A page no wider than the table: File 3 gives all but 20 of its 90 pixels to the first name.
    l = LayoutOfComparison(*project, eightPerCharacter, 750);
    // The first name wants 88 more pixels but only 70 are free, so its column reaches 160 and its
    // header 150. The second name gets nothing: it stays at 90 with a header width of 80, and File
    // 3 keeps 20.
    EXPECT_EQ(l.Lines, (std::vector<int>{10, 340, 390, 480, 640, 730, 750}));
    EXPECT_EQ(l.Headers[3].Width, 150);
    EXPECT_EQ(l.Headers[4].Width, 80);

    // Every source chosen: nothing to take from, the columns keep their widths.
    project->CompareSourceNames = {"conveyor_original.qpr", "conveyor.qpr", "c.qpr"};
    project->CompareSourcePresent = {true, true, true};
    l = LayoutOfComparison(*project, eightPerCharacter, 750);
    // The rules fall where they do for kind 3 without a measurer.
    EXPECT_EQ(l.Lines, (std::vector<int>{10, 340, 390, 480, 570, 660, 750}));
}

// A kind read from a file that is none of 1 to 3 lays out like kind 3 with every present source:
// seven rules and four value columns, Default plus three files, the last at 666.
TEST_F(ComparisonTest, KindOutsideOneToThreeFromAFileShowsEveryPresentSource)
{
    for (int kind : {0, 4, 255}) {
        auto project = NewParameterProject();
        project->CompareKind = kind;
        project->CompareSourcePresent = {true, true, true};
        const CompareLayout l = LayoutOfComparison(*project);
        EXPECT_EQ(l.Lines.size(), 7u);
        ASSERT_EQ(l.Columns.size(), 4u);
        EXPECT_EQ(l.Columns[3].X, 666);
        // Marking with such a kind lists nothing rather than guessing.
        project->ParameterTable[1][0].Setting = 3;
        // MarkDifferingRows returns the number of rows it lists; for these kinds it returns 0 even
        // with 1-00 changed.
        EXPECT_EQ(MarkDifferingRows(*project, kind), 0);
    }
}

// Station values turn the page into a kind-1 comparison with the model's defaults, listing only
// the rows whose station value differs.
TEST_F(ComparisonTest, StationComparisonListsTheRowsChangedOnTheDrive)
{
    auto project = NewParameterProject(205, true);
    project->LadderPage = true;  // whatever the project was before
    project->CompareDocument = false;
    // BeginStationRead clears the ladder flag before any values arrive.
    BeginStationRead(*project);
    EXPECT_FALSE(project->LadderPage);

    // StationValues{} starts at zero. The loop copies every row's default into it, so only the two
    // values changed below differ.
    StationValues values{};
    for (int g = 0; g < kGroupCount; ++g)
        for (int s = 0; s < kSlotsPerGroup; ++s) values[g][s] = project->ParameterTable[g][s].DefaultValue;
    values[3][2] = 50;
    values[8][2] = 9;
    // The station number is padded to three digits in the source name: 5 gives "Station_005".
    SetStationSource(*project, 5, "Station");
    ApplyStationValues(*project, values);

    EXPECT_EQ(project->CompareKind, 1);
    EXPECT_EQ(project->CompareSourceNames[0], "Station_005");
    EXPECT_TRUE(project->CompareDocument);
    EXPECT_FALSE(project->LadderPage);
    EXPECT_EQ(ListedCodes(*project), (std::vector<std::string>{"3-2", "8-2"}));
    EXPECT_EQ(project->ProjectFileName, "None.cmp");
    EXPECT_TRUE(project->NeverSaved);
}

// A comparison made over a project saved under the user's own name: "None.cmp" is the
// program's choice, which Save confirms through Save As whatever else the project says.
TEST_F(ComparisonTest, AComparisonsNameIsConfirmedBeforeItIsWritten)
{
    auto project = NewParameterProject();
    project->ProjectDirectory = "/work/plant";
    project->ProjectFileName = "pump.qpr";
    project->NeverSaved = false;
    project->TablesLoaded = true;
    project->NameChosenByProgram = false;
    // A project that is user-named, saved once and loaded can be saved without asking for a name.
    ASSERT_FALSE(SaveNeedsName(*project));

    // FinishComparison puts the program's name "None.cmp" in place and marks it as chosen by the
    // program. That mark alone is enough to make Save ask.
    FinishComparison(*project);
    EXPECT_EQ(project->ProjectFileName, "None.cmp");
    EXPECT_TRUE(project->NameChosenByProgram);
    EXPECT_TRUE(SaveNeedsName(*project));
    // Still so once the tables count as loaded and the project as saved once.
    project->TablesLoaded = true;
    project->NeverSaved = false;
    EXPECT_TRUE(SaveNeedsName(*project));
}

// For each of the four ladder and comparison combinations, BeginStationRead clears both flags and
// returns their earlier values. RestorePageKind then puts them back, which is what a failed read
// needs.
TEST_F(ComparisonTest, FailedStationReadGivesThePageKindBack)
{
    for (bool ladder : {false, true})
        for (bool compare : {false, true}) {
            auto project = NewParameterProject();
            project->LadderPage = ladder;
            project->CompareDocument = compare;
            const PageKindMemo memo = BeginStationRead(*project);
            EXPECT_FALSE(project->LadderPage || project->CompareDocument);
            RestorePageKind(*project, memo);
            EXPECT_EQ(project->LadderPage, ladder);
            EXPECT_EQ(project->CompareDocument, compare);
        }
    // A three-digit station number fills the field exactly, so 254 gives "Station_254" with no
    // padding.
    EXPECT_EQ(StationSourceName(5, "Station"), "Station_005");
    EXPECT_EQ(StationSourceName(254, "Station"), "Station_254");
}

// The status text names the model only for kind 3, the kind compared with a model's defaults;
// kinds 1 and 2 show a run of x's. The result has a blank after "Model:" that the format itself
// lacks.
TEST_F(ComparisonTest, StatusModelByKind)
{
    auto project = NewParameterProject(401);
    project->CompareKind = 3;
    EXPECT_EQ(ComparisonStatusModel(*project, "Model:%s"), "Model: ZUTHA3400075");
    project->CompareKind = 2;
    EXPECT_EQ(ComparisonStatusModel(*project, "Model:%s"), "Model: xxxxxxxxxxxx");
    project->CompareKind = 1;
    EXPECT_EQ(ComparisonStatusModel(*project, "Model:%s"), "Model: xxxxxxxxxxxx");
}

// A comparison written as a .cmp file and read into a fresh project comes back with the same kind,
// sources, row count, print title and listed rows, and with the same code and value texts slot by
// slot.
TEST_F(ComparisonTest, SavedComparisonReadsBackTheSameRowsAndTexts)
{
    WriteQpr("a.qpr", 201, false);
    WriteQpr("b.qpr", 201, false, [](ProjectData& p) {
        p.ParameterTable[0][0].Setting = 2;
        p.ParameterTable[10][4].Setting = 5500;
    });
    WriteQpr("c.qpr", 201, false, [](ProjectData& p) { p.ParameterTable[7][0].Setting = 150; });
    auto project = NewParameterProject();
    ComparisonRequest r = Request(3, {"a.qpr", "b.qpr", "c.qpr"});
    r.ModelCode = 201;
    ASSERT_TRUE(LoadComparison(*project, run, r));
    // A print title is set so the read-back shows that titles are saved with the comparison.
    project->PrintTitles[0] = "Line 3";
    // 0-00 differs in b.qpr, 7-00 in c.qpr and 10-04 in b.qpr.
    ASSERT_EQ(project->ParameterRowCount, 3);

    const fs::path saved = dir / "saved.cmp";
    ASSERT_TRUE(WriteProject(saved.string(), *project).Ok);
    auto back = NewParameterProject();
    // A separate RunState keeps the read from seeing anything the load left in run.
    RunState run2;
    ASSERT_EQ(ReadProject(saved.string(), *back, run2).Status, ReadStatus::Ok);
    EXPECT_TRUE(back->CompareDocument);
    EXPECT_EQ(back->CompareKind, 3);
    EXPECT_EQ(back->CompareSourcePresent, project->CompareSourcePresent);
    EXPECT_EQ(back->CompareSourceNames, project->CompareSourceNames);
    EXPECT_EQ(back->ParameterRowCount, 3);
    EXPECT_EQ(back->PrintTitles[0], "Line 3");
    EXPECT_EQ(ListedCodes(*back), (std::vector<std::string>{"0-0", "7-0", "10-4"}));

    auto before = std::make_unique<CompareTexts>();
    auto after = std::make_unique<CompareTexts>();
    BuildCompareTexts(*project, *before);
    BuildCompareTexts(*back, *after);
    for (std::size_t i = 0; i < before->size(); ++i) {
        EXPECT_EQ((*after)[i].Code, (*before)[i].Code);
        EXPECT_EQ((*after)[i].Values, (*before)[i].Values);
    }
    // Values[1] holds b.qpr's values: 0-00's 2 reads as an integer, and 10-04's 5500 shows with
    // two decimals as "55.00".
    EXPECT_EQ((*after)[0].Values[1], "2       ");
    EXPECT_EQ((*after)[2].Values[1], "55.00   ");
}

} // namespace
} // namespace fv::parameters
