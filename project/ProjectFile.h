// Reader and writer of the three project file kinds: ladder (.plc), parameter (.qpr) and
// comparison (.cmp), and the loading of a parameter file as a comparison source.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "project/ProjectData.h"
#include "project/RunState.h"

namespace fv {

enum class ProjectFileKind { Ladder, Parameter, Comparison };

inline constexpr const char* kLadderHeader = " ZUTH Ver:1.00";
inline constexpr const char* kParameterHeader = "VZUTH Ver:1.70";
inline constexpr const char* kComparisonHeader = "MZUTH Ver:1.70";
inline constexpr int kHeaderLength = 14;

enum class ReadStatus {
    Ok,
    OpenFailed,     // string 1010
    NotRecognised,  // string 1015; nothing was changed
};

struct ReadOutcome {
    ReadStatus Status = ReadStatus::OpenFailed;
    ProjectFileKind Kind = ProjectFileKind::Ladder;
    bool OldVersionNotice = false;  // parameter file older than 1.70: show string 1033
    std::string Header;             // the 14 header bytes as read
    bool RowListUpgraded = false;   // a 1.00, 1.10 or 1.20 row list was converted on loading
};

// Loads the file into the project. The caller shows the messages, lays out the window, resets the
// print range and sends the notifications; this sets the data, file name, title and directory
// (TakeNameOfReadFile), TablesLoaded, ProjectModified (only for the old-version notice) and
// clears OnlineEdit. Paths are the file system's bytes.
ReadOutcome ReadProject(const std::filesystem::path& path, ProjectData& project, RunState& run);
// Whether ReadProject would load the file (it opens and has a project header); changes nothing.
ReadStatus ProbeProjectFile(const std::filesystem::path& path);
// The same on the bytes of a file as they are on disk; the file name is left alone.
ReadOutcome ReadProjectBytes(std::span<const std::uint8_t> disk, ProjectData& project, RunState& run);

// The whole file as it lies on disk, for loading later; false when it cannot be opened or read
// (or is far larger than any project file).
bool ReadFileBytes(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes);

// Loads a parameter file as comparison source k (1..3): row list k, image k and the matching
// value of every record, with the version upgrade and the 3-11 / 5-10 corrections. The header is
// not checked. False only when the file cannot be opened (or k is out of range).
bool ReadCompareSource(const std::filesystem::path& path, int k, ProjectData& project);
bool ReadCompareSourceBytes(std::span<const std::uint8_t> disk, int k, ProjectData& project);

struct WriteOutcome {
    bool Ok = false;
    std::string Error;  // what failed, for the message shown by the caller
};

// The file bytes of the open project (its kind from LadderPage / CompareDocument). Packs the
// records' values into the three images first.
std::string EncodeProject(ProjectData& project);

// Saves through ReplaceFile (SafeFile.h): the previous file stays whole until the new one is on
// the disk, so neither a failed save nor a power cut costs it. A symbolic link is followed and stays a link; a
// target marked read-only is refused. Clears ProjectModified on success only.
WriteOutcome WriteProject(const std::filesystem::path& path, ProjectData& project);

// Rows of a list that may be shown by a view: repairs what a file may have put there.
void RepairRowList(ParameterRowArray& list);

} // namespace fv
