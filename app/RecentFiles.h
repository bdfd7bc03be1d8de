// The list of the four most recent project files, kept in "lastfile.cpu" (names) and
// "lastfile.dir" (directories) in the start directory, and the texts of its File-menu items.
#pragma once

#include <array>
#include <filesystem>
#include <string>

namespace fv::app {

constexpr size_t kRecentNameChars = 79;
constexpr size_t kRecentDirectoryChars = 299;
inline constexpr const char* kRecentNamesFile = "lastfile.cpu";
inline constexpr const char* kRecentDirectoriesFile = "lastfile.dir";

struct RecentFiles {
  std::array<std::string, 4> Names;        // entry 1 is index 0; empty = unused
  std::array<std::string, 4> Directories;

  bool operator==(const RecentFiles&) const = default;
};

// Start-up read: directories from lastfile.dir (all empty when it does not open), names from
// lastfile.cpu. When lastfile.cpu cannot be opened both files are (re)created with four empty
// lines each and the list is empty. Long lines are cut to the field sizes; blank names are
// skipped with their directories, so the entries come filled from the top. Names and
// directories are the file system's bytes.
RecentFiles LoadRecentFiles(const std::filesystem::path& startDirectory);

// "&1. dir/name": the text of entry k (1..4) in the File menu as built at start-up.
std::string RecentMenuText(int entry, const std::string& directory, const std::string& name);
// "&1 dir/name": the same item as rebuilt after a save (no period after the number).
std::string RecentMenuTextAfterSave(int entry, const std::string& directory,
                                    const std::string& name);

// A saved project becomes entry 1: found as entry k it moves up and entries 1..k-1 move down,
// otherwise every entry moves down and entry 4 falls off.
void PromoteRecentFile(RecentFiles& files, const std::string& name, const std::string& directory);
// Rewrites both list files, one line per entry. False when either cannot be written.
bool SaveRecentFiles(const RecentFiles& files, const std::filesystem::path& startDirectory);

}  // namespace fv::app
