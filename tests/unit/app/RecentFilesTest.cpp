// Start-up read of lastfile.cpu / lastfile.dir, their creation, and the menu texts.
#include "app/RecentFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fv::app {
namespace {

namespace fs = std::filesystem;

// Each test gets its own directory under the temp path, named from the random seed and the test
// name. It is removed before creation to drop leftovers from earlier runs, and removed again
// afterwards.
class RecentFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("fv_recent_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Writes in binary so "\r\n" reaches the file unchanged. The temporary stream flushes and closes
  // at the end of the statement.
  void Write(const char* file, const std::string& content) {
    std::ofstream(dir_ / file, std::ios::binary) << content;
  }
  // Reads the whole file in binary, so line endings are compared exactly.
  std::string Read(const char* file) {
    std::ifstream in(dir_ / file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_;
};

// A missing names file resets both lists. The stale directories file is rewritten as well, each
// file holding four empty lines, one per slot.
TEST_F(RecentFilesTest, MissingNamesFileCreatesBothEmpty) {
  Write(kRecentDirectoriesFile, "/old\n");
  const RecentFiles r = LoadRecentFiles(dir_);
  EXPECT_EQ(r, RecentFiles{});
  EXPECT_EQ(Read(kRecentNamesFile), "\n\n\n\n");
  EXPECT_EQ(Read(kRecentDirectoriesFile), "\n\n\n\n");
}

// There are four slots; slots with no entry come back as empty strings.
TEST_F(RecentFilesTest, TwoNamesWithDirectories) {
  Write(kRecentNamesFile, "a.plc\nb.qpr\n\n\n");
  Write(kRecentDirectoriesFile, "/home/u/one\n/home/u/two\n\n\n");
  const RecentFiles r = LoadRecentFiles(dir_);
  EXPECT_EQ(r.Names, (std::array<std::string, 4>{"a.plc", "b.qpr", "", ""}));
  EXPECT_EQ(r.Directories, (std::array<std::string, 4>{"/home/u/one", "/home/u/two", "", ""}));
}

TEST_F(RecentFilesTest, MissingDirectoriesFileGivesEmptyDirectories) {
  Write(kRecentNamesFile, "a.plc\n");
  const RecentFiles r = LoadRecentFiles(dir_);
  EXPECT_EQ(r.Names[0], "a.plc");
  EXPECT_EQ(r.Directories, (std::array<std::string, 4>{}));
  EXPECT_FALSE(fs::exists(dir_ / kRecentDirectoriesFile));  // only a missing name file recreates
  // With an empty directory the text still puts "/" before the name: "&1. " + "" + "/" + "a.plc".
  EXPECT_EQ(RecentMenuText(1, r.Directories[0], r.Names[0]), "&1. /a.plc");
}

// Command 889+k opens entry k, so a hand-edited list with blank lines is read filled from the
// top: a blank name (empty, blanks only, or a lone CR) is skipped together with its directory.
TEST_F(RecentFilesTest, BlankNamesAreSkippedAndCrIsDropped) {
  Write(kRecentNamesFile, "\r\nsecond.plc\r\n  \nfourth.qpr\n");
  Write(kRecentDirectoriesFile, "/d1\n/d2\n/d3\n/d4\n");
  const RecentFiles r = LoadRecentFiles(dir_);
  EXPECT_EQ(r.Names, (std::array<std::string, 4>{"second.plc", "fourth.qpr", "", ""}));
  EXPECT_EQ(r.Directories, (std::array<std::string, 4>{"/d2", "/d4", "", ""}));
}

// Overlong lines are cut to kRecentNameChars and kRecentDirectoryChars. The cut-off rest is not
// read as another entry, so "b.plc" and "/two" stay in slot 1.
TEST_F(RecentFilesTest, LongLinesAreCutWithoutShiftingLaterEntries) {
  Write(kRecentNamesFile, std::string(100, 'n') + "\nb.plc\n");
  Write(kRecentDirectoriesFile, std::string(400, 'd') + "\n/two\n");
  const RecentFiles r = LoadRecentFiles(dir_);
  EXPECT_EQ(r.Names[0], std::string(kRecentNameChars, 'n'));
  EXPECT_EQ(r.Names[1], "b.plc");
  EXPECT_EQ(r.Directories[0], std::string(kRecentDirectoryChars, 'd'));
  EXPECT_EQ(r.Directories[1], "/two");
}

// The text is an ampersand before the number, a period and a space, then the directory and the
// name joined by "/".
TEST(RecentMenuText, NumberPeriodDirectoryName) {
  EXPECT_EQ(RecentMenuText(3, "/work/p", "line.plc"), "&3. /work/p/line.plc");
}

}  // namespace
}  // namespace fv::app
