// Saves that survive a power cut: the new file reaches the disk before it replaces the old one,
// the rename reaches the disk after, and a failure at any step keeps the old file and says so.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/RecentFiles.h"
#include "project/ProjectData.h"
#include "project/ProjectFile.h"
#include "project/ProjectReset.h"
#include "project/RunState.h"
#include "project/SafeFile.h"

namespace fv {
namespace {

namespace fs = std::filesystem;
using Step = SafeFileStep;

std::string Slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class SafeFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("fv_safefile_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    long Entries() const { return std::distance(fs::directory_iterator(dir), fs::directory_iterator()); }

    fs::path dir;
};

// The order that makes a save survive a power cut: data synced before the rename, the folder
// after it.
TEST_F(SafeFileTest, SyncsTheFileBeforeTheRenameAndTheFolderAfter)
{
    std::vector<Step> steps;
    ScopedSafeFileFault record([&](Step s, int) {
        steps.push_back(s);
        return 0;
    });
    const fs::path target = dir / "plant.qpr";
    ASSERT_TRUE(ReplaceFile(target.string(), "new contents").Ok);
    EXPECT_EQ(Slurp(target), "new contents");
    EXPECT_EQ(steps, (std::vector<Step>{Step::Create, Step::Write, Step::Sync, Step::Close, Step::Rename,
                                        Step::SyncFolder}));
}

struct FaultCase {
    const char* name;
    Step step;
    int error;
};

class SafeFileFaultTest : public SafeFileTest, public ::testing::WithParamInterface<FaultCase> {};

// A full disk or a failing device at any step before the rename: the old file is kept byte for
// byte, nothing is left beside it, and the error gives the system's reason.
TEST_P(SafeFileFaultTest, OldFileKept)
{
    const fs::path target = dir / "plant.qpr";
    { std::ofstream(target) << "old contents"; }
    ScopedSafeFileFault fail([](Step s, int) { return s == GetParam().step ? GetParam().error : 0; });
    const SafeFileOutcome outcome = ReplaceFile(target.string(), std::string(5000, 'x'));
    EXPECT_FALSE(outcome.Ok);
    EXPECT_NE(outcome.Error.find(std::strerror(GetParam().error)), std::string::npos) << outcome.Error;
    EXPECT_EQ(Slurp(target), "old contents");
    EXPECT_EQ(Entries(), 1);
}

INSTANTIATE_TEST_SUITE_P(Steps, SafeFileFaultTest,
                         ::testing::Values(FaultCase{"CreateNoSpace", Step::Create, ENOSPC},
                                           FaultCase{"WriteNoSpace", Step::Write, ENOSPC},
                                           FaultCase{"WriteIo", Step::Write, EIO},
                                           FaultCase{"SyncNoSpace", Step::Sync, ENOSPC},
                                           FaultCase{"SyncIo", Step::Sync, EIO},
                                           FaultCase{"CloseIo", Step::Close, EIO},
                                           FaultCase{"RenameIo", Step::Rename, EIO},
                                           FaultCase{"RenameNoSpace", Step::Rename, ENOSPC}),
                         [](const auto& info) { return std::string(info.param.name); });

// Once renamed, the old file cannot come back; a folder that does not reach the disk is still
// reported, so the caller does not call it saved.
TEST_F(SafeFileTest, FolderSyncFailureIsReported)
{
    const fs::path target = dir / "plant.qpr";
    { std::ofstream(target) << "old contents"; }
    ScopedSafeFileFault fail([](Step s, int) { return s == Step::SyncFolder ? EIO : 0; });
    const SafeFileOutcome outcome = ReplaceFile(target.string(), "new contents");
    EXPECT_FALSE(outcome.Ok);
    EXPECT_EQ(Entries(), 1);
}

// A save of the project through any failing step leaves it marked as not saved and the file on
// disk as it was.
TEST_F(SafeFileTest, ProjectSaveFailureKeepsTheFileAndTheMark)
{
    auto owned = std::make_unique<ProjectData>();
    ProjectData& project = *owned;
    RunState run;
    project.LadderPage = true;
    ResetForNew(project, run);
    project.ProjectModified = true;
    const fs::path target = dir / "conveyor.plc";
    { std::ofstream(target) << "old program"; }
    for (Step step : {Step::Write, Step::Sync, Step::Rename}) {
        ScopedSafeFileFault fail([step](Step s, int) { return s == step ? ENOSPC : 0; });
        const WriteOutcome w = WriteProject(target, project);
        EXPECT_FALSE(w.Ok);
        EXPECT_TRUE(project.ProjectModified);
        EXPECT_EQ(Slurp(target), "old program");
    }
    EXPECT_EQ(Entries(), 1);
}

// The recent-file lists: the second of the two files failing keeps it whole and reports.
TEST_F(SafeFileTest, RecentListsKeptWhenTheSecondWriteFails)
{
    app::RecentFiles files;
    files.Names[0] = "conveyor.plc";
    files.Directories[0] = "/plant";
    ASSERT_TRUE(app::SaveRecentFiles(files, dir));
    const std::string names = Slurp(dir / "lastfile.cpu");
    const std::string dirs = Slurp(dir / "lastfile.dir");

    app::RecentFiles other = files;
    other.Names[0] = "pump.qpr";
    other.Directories[0] = "/other";
    ScopedSafeFileFault fail([](Step s, int count) { return s == Step::Sync && count == 2 ? EIO : 0; });
    EXPECT_FALSE(app::SaveRecentFiles(other, dir));
    EXPECT_EQ(Slurp(dir / "lastfile.dir"), dirs);
    EXPECT_NE(Slurp(dir / "lastfile.cpu"), names);  // the first was written before the fault
    EXPECT_EQ(Entries(), 2);
}

// A writer that produced its own file and never committed it leaves the old file alone and no
// temporary file behind; a commit that fails at the sync does the same.
TEST_F(SafeFileTest, PendingFileWithoutCommitOrWithFailedCommit)
{
    const fs::path target = dir / "listing.pdf";
    { std::ofstream(target) << "old pdf"; }
    {
        PendingFile pending(target.string());
        ASSERT_TRUE(pending.Ok()) << pending.Error();
        std::ofstream(pending.TempPath()) << "half a pdf";
    }
    EXPECT_EQ(Slurp(target), "old pdf");
    EXPECT_EQ(Entries(), 1);

    {
        PendingFile pending(target.string());
        std::ofstream(pending.TempPath()) << "whole pdf";
        ScopedSafeFileFault fail([](Step s, int) { return s == Step::Sync ? EIO : 0; });
        EXPECT_FALSE(pending.Commit().Ok);
    }
    EXPECT_EQ(Slurp(target), "old pdf");
    EXPECT_EQ(Entries(), 1);

    PendingFile pending(target.string());
    std::ofstream(pending.TempPath()) << "whole pdf";
    ASSERT_TRUE(pending.Commit().Ok);
    EXPECT_EQ(Slurp(target), "whole pdf");
}

} // namespace
} // namespace fv
