// Reset for New and the re-initialisation of the document tables.
#include "project/ProjectReset.h"

#include <filesystem>
#include <system_error>

#include "project/ParameterTable.h"

namespace fv {

void ResetForNew(ProjectData& project, RunState& run)
{
    // The run flags are cleared so that no simulation, monitoring or running ladder carries over
    // from the document that was open before.
    run.DocumentOpen = true;
    run.SimulationActive = false;
    run.LadderLive = false;
    run.MonitorMode = false;
    run.LadderRunning = false;

    project.NeverSaved = true;
    project.TablesLoaded = false;
    project.ProjectModified = false;
    project.ParameterRowCount = kUsedRowCount;
    project.Ladder.CommentLineCount = 0;
    // The ladder page is tested first, so a project with both LadderPage and CompareDocument set
    // gets "None.plc".
    const char* name = project.LadderPage        ? "None.plc"
                       : project.CompareDocument ? "None.cmp"
                                                 : "None.qpr";
    AssignText(project.ProjectFileName, name, kFileNameLength);
    AssignText(project.ProjectTitle, "None", kFileNameLength);
    project.NameChosenByProgram = false;
    std::error_code ec;
    const auto here = std::filesystem::current_path(ec);
    // When the current folder cannot be read, the directory is stored empty and New still
    // completes.
    AssignText(project.ProjectDirectory, ec ? std::string() : here.string(), kDirectoryLength);

    // Only the content of the chosen kind is cleared: symbols and comments for a ladder, station
    // descriptions otherwise; print titles in both cases.
    if (project.LadderPage) {
        project.Ladder.Symbols = SymbolTable{};
        project.Ladder.ClearComments();
    } else {
        for (auto& d : project.StationDescriptions) d.clear();
    }
    for (auto& t : project.PrintTitles) t.clear();
}

void ReinitialiseDocumentTables(ProjectData& project)
{
    // ResetForNew clears TablesLoaded, so after New the next call here does rebuild the tables.
    if (project.TablesLoaded) return;
    project.Ladder.ClearProgram();
    for (auto& image : project.ParameterImage) image.Clear();
    for (auto& list : project.ParameterRowList) list = {};
    FillFullRowList(project.ParameterRowList[0], true);
    LoadParameterCatalogue(project);
    ApplyDefaults(project, false);
}

} // namespace fv
