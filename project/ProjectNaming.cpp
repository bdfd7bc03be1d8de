// Project names from paths, their fit in the record, and Save / Save As around the file writer.
#include "project/ProjectNaming.h"

#include <system_error>

namespace fv {

namespace {

// The title may be up to 255 bytes here, though SetProjectName keeps at most 79 of them.
constexpr std::size_t kMaxTitleCharacters = 255;

std::string TitleOf(const std::string& name)
{
    // Only a dot in the fourth byte from the end counts as an extension, and the name must be
    // longer than 4 bytes. "Pump.qpr" gives "Pump", while "a.qp" and "x.b" stay whole.
    const bool hasExtension = name.size() > 4 && name[name.size() - 4] == '.';
    return hasExtension ? name.substr(0, name.size() - 4) : name;
}

// Cut to at most cap bytes without splitting a UTF-8 sequence.
std::string CutAtCharacter(const std::string& text, std::size_t cap)
{
    if (text.size() <= cap) return text;
    std::size_t end = cap;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

} // namespace

ProjectName SplitProjectPath(const std::filesystem::path& path)
{
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    // If no absolute path can be formed, the path is used as given.
    if (ec) full = path;
    full = full.lexically_normal();
    ProjectName n;
    n.FileName = full.filename().string();
    n.Directory = full.parent_path().string();
    n.Title = TitleOf(n.FileName);
    return n;
}

bool FitsProjectRecord(const ProjectName& name)
{
    return name.Title.size() <= kMaxTitleCharacters && name.FileName.size() <= kFileNameLength &&
           name.Directory.size() <= kDirectoryLength;
}

ProjectName NameOf(const ProjectData& project)
{
    return {project.ProjectDirectory, project.ProjectFileName, project.ProjectTitle};
}

void SetProjectName(ProjectData& project, const ProjectName& name)
{
    AssignText(project.ProjectTitle, name.Title, kFileNameLength);
    AssignText(project.ProjectFileName, name.FileName, kFileNameLength);
    AssignText(project.ProjectDirectory, name.Directory, kDirectoryLength);
    project.NameChosenByProgram = false;
}

void RenameForKind(ProjectData& project, bool ladder)
{
    const std::string& old = project.ProjectFileName;
    // The last 4 bytes are dropped whether or not they are an extension. "Pump.cmp" becomes
    // "Pump.plc" or "Pump.qpr"; a name shorter than 4 bytes becomes just the extension.
    const std::string renamed =
        CapText(old.substr(0, old.size() >= 4 ? old.size() - 4 : 0) + (ladder ? ".plc" : ".qpr"), kFileNameLength);
    if (renamed == old) return;
    project.ProjectFileName = renamed;
    project.NameChosenByProgram = true;
}

std::filesystem::path ProjectFilePath(const ProjectData& project)
{
    return std::filesystem::path(project.ProjectDirectory) / project.ProjectFileName;
}

void TakeNameOfReadFile(ProjectData& project, const std::filesystem::path& path)
{
    ProjectName name = SplitProjectPath(path);
    if (!FitsProjectRecord(name)) {
        // The title is only ever shown, so it may be shortened; the file name may not.
        name = {{}, {}, CutAtCharacter(name.Title, kFileNameLength)};
    }
    SetProjectName(project, name);
}

bool SaveNeedsName(const ProjectData& project)
{
    return (project.NeverSaved && !project.TablesLoaded) || project.ProjectFileName.empty() ||
           project.NameChosenByProgram;
}

WriteOutcome SaveProject(ProjectData& project)
{
    const WriteOutcome w = WriteProject(ProjectFilePath(project), project);
    if (w.Ok) project.NeverSaved = false;
    return w;
}

SaveAsOutcome SaveProjectAs(const std::filesystem::path& path, ProjectData& project)
{
    const ProjectName name = SplitProjectPath(path);
    if (!FitsProjectRecord(name)) return {SaveAsStatus::NameTooLong, {}};
    const ProjectName old = NameOf(project);
    // Saved because SetProjectName clears it, and the restore below needs the old value back.
    const bool oldChosenByProgram = project.NameChosenByProgram;
    SetProjectName(project, name);
    const WriteOutcome w = SaveProject(project);
    if (!w.Ok) {
        // A name the program chose stays unconfirmed, so the next Save still asks for one.
        SetProjectName(project, old);
        project.NameChosenByProgram = oldChosenByProgram;
        return {SaveAsStatus::WriteFailed, w.Error};
    }
    return {SaveAsStatus::Written, {}};
}

} // namespace fv
