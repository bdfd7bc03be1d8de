// Where a project is stored: its file name, title and folder as the project record and the
// recent-file lists keep them, and the renaming done by Save As. Names are the file system's
// bytes; the record's widths (79 and 299) count bytes.
#pragma once

#include <filesystem>
#include <string>

#include "project/ProjectData.h"
#include "project/ProjectFile.h"

namespace fv {

struct ProjectName {
    std::string Directory;  // the folder, without a final separator ("/" for the root)
    std::string FileName;   // the last component
    std::string Title;      // the file name less its extension (a dot and three characters)

    bool operator==(const ProjectName&) const = default;
};

// The parts of a path, made absolute and normal first.
ProjectName SplitProjectPath(const std::filesystem::path& path);

// Save As refuses a title of 256 or more characters; the record holds less than that, and a name
// or folder it cannot hold whole would be written under one name and remembered under another.
bool FitsProjectRecord(const ProjectName& name);

ProjectName NameOf(const ProjectData& project);
void SetProjectName(ProjectData& project, const ProjectName& name);
std::filesystem::path ProjectFilePath(const ProjectData& project);

// What the project is changed (a ladder project became a parameter project or back): the file
// name becomes the old one less its last four characters plus ".plc" or ".qpr", and counts as
// chosen by the program until the user confirms it in Save As.
void RenameForKind(ProjectData& project, bool ladder);

// After reading a file: the project takes its name. A name the record cannot hold is not cut:
// the project keeps no file name, so Save asks for one instead of writing to a cut name.
void TakeNameOfReadFile(ProjectData& project, const std::filesystem::path& path);

// Save asks for a name (Save As) for a new project never saved, for a project that has no file
// name it may be written under, and for one whose name the program chose.
bool SaveNeedsName(const ProjectData& project);

// Save: writes the project under its stored name.
WriteOutcome SaveProject(ProjectData& project);

enum class SaveAsStatus { Written, NameTooLong, WriteFailed };

struct SaveAsOutcome {
    SaveAsStatus Status = SaveAsStatus::WriteFailed;
    std::string Error;  // what failed when the write did
};

// Save As: a name the record cannot hold is refused before anything is written (string 1013);
// otherwise the project takes the new name and is written under it, and when the write fails it
// keeps the name it is really stored under.
SaveAsOutcome SaveProjectAs(const std::filesystem::path& path, ProjectData& project);

} // namespace fv
