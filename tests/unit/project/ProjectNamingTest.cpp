// Project names: path split, the record's byte widths, the name a read file leaves, when Save
// asks for a name (also after the program renamed the project), and Save As taking the old
// name back after a failed write.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "project/ProjectFile.h"
#include "project/ProjectNaming.h"
#include "project/ProjectReset.h"

namespace fv {
namespace {

namespace fs = std::filesystem;

// Each test starts from a new parameter project in its own temporary folder, reset and
// reinitialised as New leaves it.
class ProjectNamingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("fv_naming_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        project.LadderPage = false;
        ResetForNew(project, run);
        ReinitialiseDocumentTables(project);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    ProjectData project;
    RunState run;
};

TEST(SplitProjectPath, NameFolderAndTitle)
{
    struct Case {
        const char* path;
        ProjectName expected;
    };
    const Case cases[] = {
        {"/home/j\xC3\xBCrgen/Pr\xC3\xBC" "fstand.qpr", {"/home/j\xC3\xBCrgen", "Pr\xC3\xBC" "fstand.qpr", "Pr\xC3\xBC" "fstand"}},
        {"/line.plc", {"/", "line.plc", "line"}},
        {"/work/./a/../b/x.cmp", {"/work/b", "x.cmp", "x"}},
        {"/work/README", {"/work", "README", "README"}},
        {"/work/a.qp", {"/work", "a.qp", "a.qp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(SplitProjectPath(c.path), c.expected);
    }
    // A relative path is resolved against the current directory.
    const ProjectName relative = SplitProjectPath("rel.qpr");
    EXPECT_EQ(relative.Directory, fs::current_path().string());
    EXPECT_EQ(relative.FileName, "rel.qpr");
}

// Widths count bytes: 79 of name, 299 of folder.
TEST(FitsProjectRecord, ByteWidths)
{
    const std::string u = "\xC3\xBC";  // one character, two bytes
    struct Case {
        std::string directory, name;
        bool fits;
    };
    // 75 + 4 = 79 bytes fits and 80 does not. 37 two-byte characters plus "a.qpr" also make 79
    // bytes. A folder of 1 + 298 = 299 bytes fits, and 300 does not.
    const Case cases[] = {
        {"/d", std::string(75, 'n') + ".qpr", true},
        {"/d", std::string(76, 'n') + ".qpr", false},
        {"/d", [&] { std::string s; for (int i = 0; i < 37; ++i) s += u; return s; }() + "a.qpr", true},   // 79 bytes
        {"/d", [&] { std::string s; for (int i = 0; i < 38; ++i) s += u; return s; }() + ".qpr", false},   // 80 bytes
        {"/" + std::string(298, 'd'), "x.qpr", true},
        {"/" + std::string(299, 'd'), "x.qpr", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.size());
        EXPECT_EQ(FitsProjectRecord(SplitProjectPath(fs::path(c.directory) / c.name)), c.fits);
    }
}

// A file whose name (86 + 4 = 90 bytes) or folder (over 299 bytes) does not fit is still read. The
// project then keeps no file name or folder, so Save must ask for one, and the title is cut to
// kFileNameLength.
TEST_F(ProjectNamingTest, ReadFileWhoseNameOrFolderDoesNotFitKeepsNoFileName)
{
    struct Case {
        fs::path folder;
        std::string name;
        bool fits;
    };
    const fs::path deep = dir / std::string(150, 'a') / std::string(150, 'b');
    const Case cases[] = {
        {dir, std::string(75, 'L') + ".qpr", true},
        {dir, std::string(86, 'L') + ".qpr", false},
        {deep, "x.qpr", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(c.folder);
        ProjectData source;
        source.ParameterTable[3][0].Setting = 1234;
        ASSERT_TRUE(WriteProject(c.folder / c.name, source).Ok);
        project.NeverSaved = true;
        ASSERT_EQ(ReadProject(c.folder / c.name, project, run).Status, ReadStatus::Ok);
        EXPECT_EQ(project.ParameterTable[3][0].Setting, 1234);
        EXPECT_TRUE(project.TablesLoaded);
        EXPECT_EQ(SaveNeedsName(project), !c.fits);
        if (c.fits) {
            EXPECT_EQ(ProjectFilePath(project), c.folder / c.name);
            EXPECT_EQ(project.ProjectTitle, std::string(75, 'L'));
        } else {
            EXPECT_EQ(project.ProjectFileName, "");
            EXPECT_EQ(project.ProjectDirectory, "");
            EXPECT_LE(project.ProjectTitle.size(), kFileNameLength);
        }
    }
}

// Save asks for a name for a new project (NeverSaved with nothing loaded) or when the stored file
// name is empty.
TEST_F(ProjectNamingTest, SaveNeedsANameOnlyForANewProjectOrNoStoredName)
{
    EXPECT_TRUE(SaveNeedsName(project));  // new: NeverSaved, nothing loaded
    project.TablesLoaded = true;          // read from a drive or a file
    EXPECT_FALSE(SaveNeedsName(project));
    project.ProjectFileName.clear();
    EXPECT_TRUE(SaveNeedsName(project));
}

// Save As stores the new folder, name and title and clears NeverSaved and ProjectModified. A later
// Save then writes under that name without asking.
TEST_F(ProjectNamingTest, SaveAsWritesUnderTheNewNameAndSaveReusesIt)
{
    project.ProjectModified = true;
    const SaveAsOutcome o = SaveProjectAs(dir / "plant.qpr", project);
    ASSERT_EQ(o.Status, SaveAsStatus::Written) << o.Error;
    EXPECT_EQ(NameOf(project), (ProjectName{dir.string(), "plant.qpr", "plant"}));
    EXPECT_FALSE(project.NeverSaved);
    EXPECT_FALSE(project.ProjectModified);
    EXPECT_TRUE(fs::is_regular_file(dir / "plant.qpr"));
    EXPECT_FALSE(SaveNeedsName(project));
    project.ProjectModified = true;
    EXPECT_TRUE(SaveProject(project).Ok);
    EXPECT_FALSE(project.ProjectModified);
}

// A name over 79 bytes is refused before anything is written. The name and NeverSaved stay as they
// were, and the folder stays empty.
TEST_F(ProjectNamingTest, SaveAsRefusesANameThatDoesNotFitBeforeWriting)
{
    const ProjectName before = NameOf(project);
    const SaveAsOutcome o = SaveProjectAs(dir / (std::string(80, 'n') + ".qpr"), project);
    EXPECT_EQ(o.Status, SaveAsStatus::NameTooLong);
    EXPECT_EQ(NameOf(project), before);
    EXPECT_TRUE(project.NeverSaved);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 0);
}

// A failed write under a new name leaves the project named as before and still modified.
TEST_F(ProjectNamingTest, FailedSaveAsKeepsTheNameTheProjectIsStoredUnder)
{
    ASSERT_EQ(SaveProjectAs(dir / "kept.qpr", project).Status, SaveAsStatus::Written);
    project.ProjectModified = true;
    const SaveAsOutcome o = SaveProjectAs(dir / "missing" / "other.qpr", project);
    EXPECT_EQ(o.Status, SaveAsStatus::WriteFailed);
    EXPECT_FALSE(o.Error.empty());
    EXPECT_EQ(NameOf(project), (ProjectName{dir.string(), "kept.qpr", "kept"}));
    EXPECT_TRUE(project.ProjectModified);
}

TEST_F(ProjectNamingTest, FailedSaveAsAfterARenameStillAsksForAName)
{
    // conveyor.plc turned into a parameter project: its .qpr name is the program's choice, and a
    // Save As that could not write must not make it the user's (the next Save would overwrite).
    ASSERT_EQ(SaveProjectAs(dir / "conveyor.plc", project).Status, SaveAsStatus::Written);
    // RenameForKind marks the .qpr name as the program's choice, so Save asks even though a file
    // was stored.
    RenameForKind(project, false);
    ASSERT_TRUE(SaveNeedsName(project));
    const SaveAsOutcome o = SaveProjectAs(dir / "missing" / "x.qpr", project);
    EXPECT_EQ(o.Status, SaveAsStatus::WriteFailed);
    // The failed Save As keeps the renamed name and its mark, and no file was written under that
    // name.
    EXPECT_EQ(NameOf(project), (ProjectName{dir.string(), "conveyor.qpr", "conveyor"}));
    EXPECT_TRUE(SaveNeedsName(project));
    EXPECT_FALSE(fs::exists(dir / "conveyor.qpr"));
}

// Renaming back to the stored kind still asks. Only a successful Save As clears the mark, and a
// rename to the same kind sets none.
TEST_F(ProjectNamingTest, AChangeOfKindRenamesAndSaveThenAsksUntilTheUserConfirms)
{
    // Pump.qpr read as a ladder becomes Pump.plc (the example of the Read command).
    ASSERT_EQ(SaveProjectAs(dir / "Pump.qpr", project).Status, SaveAsStatus::Written);
    ASSERT_FALSE(SaveNeedsName(project));
    RenameForKind(project, true);
    EXPECT_EQ(project.ProjectFileName, "Pump.plc");
    EXPECT_EQ(project.ProjectTitle, "Pump");
    EXPECT_EQ(project.ProjectDirectory, dir.string());
    EXPECT_TRUE(SaveNeedsName(project));
    RenameForKind(project, false);
    EXPECT_EQ(project.ProjectFileName, "Pump.qpr");
    EXPECT_TRUE(SaveNeedsName(project));  // still the program's choice, not the user's
    ASSERT_EQ(SaveProjectAs(dir / "Pump.qpr", project).Status, SaveAsStatus::Written);
    EXPECT_FALSE(SaveNeedsName(project));
    RenameForKind(project, false);  // no change of kind: nothing to confirm
    EXPECT_FALSE(SaveNeedsName(project));
    RenameForKind(project, true);
    ResetForNew(project, run);  // New forgets the program's choice with the name
    // TablesLoaded is set so the result depends on the stored name alone, not on the earlier
    // rename.
    project.TablesLoaded = true;
    EXPECT_FALSE(SaveNeedsName(project));
}

} // namespace
} // namespace fv
