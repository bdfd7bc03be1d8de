// Marking, texts, columns and loading of parameter comparisons.
#include "parameters/Comparison.h"

#include <algorithm>

#include <cstdio>

#include "project/ModelCatalogue.h"
#include "project/ParameterTable.h"
#include "project/ProjectFile.h"

namespace fv::parameters {

namespace {

// Compares scaled integers only. Kind 1 compares the setting with the default, and kind 2 compares
// the setting with the second value. Kind 3 counts a row when any present source differs from the
// default, and absent sources never count. Any other kind returns false, so nothing is marked.
bool Differs(const ProjectData& project, const ParameterRecord& r, int kind)
{
    switch (kind) {
    case kCompareInverterDefault:
        return r.Setting != r.DefaultValue;
    case kCompareFileFile:
        return r.Setting != r.SecondValue;
    case kCompareFilesDefault: {
        const auto& present = project.CompareSourcePresent;
        return (present[0] && r.Setting != r.DefaultValue) ||
               (present[1] && r.SecondValue != r.DefaultValue) ||
               (present[2] && r.ThirdValue != r.DefaultValue);
    }
    default:
        return false;
    }
}

} // namespace

// Rewrites row list 0 into table order first, so that entry e is table row e when it is marked; e
// runs across all groups, so entry e is the e-th row counted group by group.
int MarkDifferingRows(ProjectData& project, int kind)
{
    ParameterRowArray& list = project.ParameterRowList[0];
    FillFullRowList(list, false);
    int count = 0;
    int e = 0;
    for (int g = 0; g < kGroupCount; ++g) {
        for (int i = 0; i < kGroupRowCounts[g]; ++i, ++e) {
            if (!Differs(project, project.ParameterTable[g][i], kind)) continue;
            list[e].Shown = 1;
            ++count;
        }
    }
    // The stored count is the number of rows marked, which can be zero for identical sets or an
    // unknown kind.
    project.ParameterRowCount = count;
    return count;
}

// A slot advances only for a marked entry that names a valid table row. The loop stops once every
// slot is filled, so marked entries beyond kViewRowSlots are dropped.
void BuildCompareTexts(const ProjectData& project, CompareTexts& out)
{
    std::size_t slot = 0;
    const ParameterRowArray& list = project.ParameterRowList[0];
    for (int e = 0; e < kUsedRowCount && slot < out.size(); ++e) {
        const ParameterRow& entry = list[e];
        if (!entry.Shown) continue;
        const int g = entry.Group();
        const int i = entry.Index();
        if (!IsValidSlot(g, i)) continue;
        const ParameterRecord& r = project.ParameterTable[g][i];
        CompareRow& row = out[slot++];
        row.Group = g;
        row.Index = i;
        AssignText(row.Description, r.Description, kDescriptionLength);
        AssignText(row.Code, r.Code, kCodeTextLength);
        AssignText(row.Default, r.DefaultText, kDefaultTextLength);
        row.Values[0] = FormatCompareText(g, i, r.Setting);
        row.Values[1] = FormatCompareText(g, i, r.SecondValue);
        row.Values[2] = FormatCompareText(g, i, r.ThirdValue);
    }
    // Unused slots are reset to a default CompareRow: Group -1 and blank 8-character values. This
    // stops rows from an earlier, longer comparison staying behind.
    for (; slot < out.size(); ++slot) out[slot] = CompareRow{};
}

namespace {

// A cell of the header row and the column under it.
struct CompareCell {
    // Pixel x of the cell's left line and its width; the layout later recomputes Left from the
    // widths.
    int Left = 0, Width = 0;
    int TextId = 0;     // header: a string-table text, or 0 for the name of Source
    int Source = 0;     // 1..3: its header names source k
    int Values = -1;    // the column's values: -1 none, 0 the default text, 1..3 value k
};

constexpr int kTextInset = 6;  // text starts this far right of a cell's left line
constexpr int kTextEnd = 4;    // and keeps this far from its right line
constexpr int kUnusedColumnWidth = 20;  // what the column of a source not chosen keeps

}  // namespace

CompareLayout LayoutOfComparison(const ProjectData& project, const std::function<int(const std::string&)>& textWidth,
                                 int right)
{
    // String-table ids of the fixed headers.
    constexpr int kTextDescription = 8002, kTextCode = 8003, kTextDefault = 8005;
    std::vector<CompareCell> cells;
    switch (project.CompareKind) {
    case kCompareInverterDefault:
        // Kind 1 has a default column 390..570 and a source 1 column 570..750, so the table ends
        // at 750.
        cells = {{390, 180, kTextDefault, 0, 0}, {570, 180, 0, 1, 1}};
        break;
    case kCompareFileFile:
        cells = {{390, 180, 0, 1, 1}, {570, 180, 0, 2, 2}};
        break;
    default:  // kind 3, and whatever a file brought
        // Kind 3 has the default at 390..480 and sources 1..3 at 480, 570 and 660, each 90 wide,
        // ending at 750. A source not chosen keeps its header cell but gets Values -1, so it has
        // no value column.
        cells = {{390, 90, kTextDefault, 0, 0}};
        for (int k = 1; k <= kCompareSources; ++k)
            cells.push_back({390 + 90 * k, 90, 0, k, project.CompareSourcePresent[k - 1] ? k : -1});
        break;
    }
    // Columns grow for the names they head, left to right, first into the room the page has
    // right of the table, then into the columns of sources not chosen, which hold nothing.
    int end = cells.back().Left + cells.back().Width;
    if (textWidth) {
        // A column is unused when it heads a source but shows no values. Only kind 3 can produce
        // one.
        const auto unused = [](const CompareCell& c) { return c.Source != 0 && c.Values < 0; };
        // Room is the free width between the table's end and `right`, and never negative.
        int room = std::max(0, right - end);
        int spare = 0;
        for (const CompareCell& c : cells)
            if (unused(c)) spare += c.Width - kUnusedColumnWidth;
        for (CompareCell& c : cells) {
            if (c.Source == 0 || unused(c)) continue;
            const int need = textWidth(project.CompareSourceNames[c.Source - 1]) + kTextInset + kTextEnd;
            // Example: a name needing 130 in a 90 column wants 40. With room 0 and one unused
            // column (spare 70), the column grows by 40, all taken from the unused column, which
            // drops to 50.
            const int grow = std::min(need - c.Width, room + spare);
            if (grow <= 0) continue;
            c.Width += grow;
            const int fromRoom = std::min(grow, room);
            room -= fromRoom;
            int taken = grow - fromRoom;
            spare -= taken;
            // Width is taken from unused columns starting at the rightmost.
            for (auto u = cells.rbegin(); u != cells.rend() && taken > 0; ++u) {
                if (!unused(*u)) continue;
                const int give = std::min(taken, u->Width - kUnusedColumnWidth);
                u->Width -= give;
                taken -= give;
            }
        }
        // Lefts are recomputed from the new widths, so columns right of a grown one move along
        // while the first stays at 390.
        for (size_t i = 1; i < cells.size(); ++i) cells[i].Left = cells[i - 1].Left + cells[i - 1].Width;
        end = cells.back().Left + cells.back().Width;
    }

    CompareLayout l;
    // The description column (10..340) and code column (340..390) are fixed. Their header cells
    // start one pixel right of each line, and the code text is inset 7 instead of 6.
    l.Lines = {10, 340};
    l.HeaderCells = {{10, 341}, {341, 391}};
    l.Headers = {{16, kTextDescription, 0, 330 - kTextInset - kTextEnd}, {347, kTextCode, 0, 50 - 7 - kTextEnd}};
    for (const CompareCell& c : cells) {
        l.Lines.push_back(c.Left);
        l.HeaderCells.push_back({c.Left + 1, c.Left + c.Width + 1});
        l.Headers.push_back({c.Left + kTextInset, c.TextId, c.Source, c.Width - kTextInset - kTextEnd});
        // Only columns that show values produce a value column, so headers can outnumber columns.
        if (c.Values >= 0) l.Columns.push_back({c.Left + kTextInset, c.Values});
    }
    // The closing line at the table's right end.
    l.Lines.push_back(end);
    return l;
}

std::string HeaderText(const ProjectData& project, const CompareHeader& header)
{
    // Fixed-text headers (Source 0) and out-of-range sources have no name.
    if (header.Source < 1 || header.Source > kCompareSources) return {};
    return project.CompareSourceNames[header.Source - 1];
}

std::string SourcePath(const ComparisonRequest& request, int k)
{
    const std::string& dir = request.Directories[k - 1];
    const std::string& name = request.Names[k - 1];
    // A '/' is added only when the directory does not already end in one, so "a" and "b.par" give
    // "a/b.par".
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + '/' + name;
}

bool ReadComparisonSources(const ComparisonRequest& request, ComparisonSources& out)
{
    // Resetting first leaves every source not present until it is read.
    out = {};
    for (int k = 1; k <= kCompareSources; ++k) {
        if (request.Names[k - 1].empty()) continue;
        if (!ReadFileBytes(SourcePath(request, k), out.Bytes[k - 1])) {
            // Stops at the first unreadable file without reading later ones; the project is not
            // touched here.
            out.FailedSource = k;
            return false;
        }
        out.Present[k - 1] = true;
    }
    return true;
}

void ApplyComparisonSources(ProjectData& project, RunState& run, const ComparisonRequest& request,
                            const ComparisonSources& sources)
{
    project.LadderPage = false;
    project.CompareDocument = true;
    project.CompareKind = request.Kind;
    for (int k = 0; k < kCompareSources; ++k) {
        // All three names and directories are copied, so a source not chosen takes the request's
        // empty name.
        AssignText(project.CompareSourceNames[k], request.Names[k], kFileNameLength);
        AssignText(project.CompareSourceDirectories[k], request.Directories[k], kDirectoryLength);
        project.CompareSourcePresent[k] = sources.Present[k];
    }
    for (int k = 1; k <= kCompareSources; ++k)
        if (sources.Present[k - 1]) ReadCompareSourceBytes(sources.Bytes[k - 1], k, project);
    if (request.Kind == kCompareFilesDefault) {
        project.Base50Hz = request.Base50Hz;
        project.HorsepowerCode = request.ModelCode;
        ApplyDefaults(project, true);
        // Keeping the settings makes 15-00's default follow source 1 (or whatever the project
        // held when source 1 is not chosen); the files are compared with the chosen model.
        if (const ParameterRowInfo* info = FindParameter(1500)) {
            // Group 15, index 0 is row 15-00, the row of code 1500.
            ParameterRecord& r = project.ParameterTable[15][0];
            const DefaultOfRow d = ComputeDefault(*info, project.HorsepowerCode, project.Base50Hz);
            AssignText(r.DefaultText, d.Text, kDefaultTextLength);
            r.DefaultValue = d.Value;
        }
    }
    // Marking comes after the defaults, so kind 3 is compared against the defaults of the chosen
    // model.
    MarkDifferingRows(project, request.Kind);
    FinishComparison(project);
    run.OnlineEdit = false;
}

bool LoadComparison(ProjectData& project, RunState& run, const ComparisonRequest& request,
                    std::string* failedPath)
{
    ComparisonSources sources;
    if (!ReadComparisonSources(request, sources)) {
        // FailedSource is the first chosen file that failed, so the path names that file.
        if (failedPath) *failedPath = SourcePath(request, sources.FailedSource);
        return false;
    }
    ApplyComparisonSources(project, run, request, sources);
    return true;
}

PageKindMemo BeginStationRead(ProjectData& project)
{
    // The flags are captured before they are cleared, so RestorePageKind gives back the previous
    // page kind.
    const PageKindMemo memo{project.LadderPage, project.CompareDocument};
    project.LadderPage = false;
    project.CompareDocument = false;
    return memo;
}

void RestorePageKind(ProjectData& project, const PageKindMemo& memo)
{
    project.LadderPage = memo.LadderPage;
    project.CompareDocument = memo.CompareDocument;
}

std::string StationSourceName(int station, std::string_view stationWord)
{
    char text[32];
    // "%03d" pads to three digits: 5 gives "_005", while 1234 prints all four digits.
    std::snprintf(text, sizeof text, "_%03d", station);
    return CapText(std::string(stationWord) + text, kFileNameLength);
}

void SetStationSource(ProjectData& project, int station, std::string_view stationWord)
{
    // Only source 1's name changes; the other names and the presence flags keep their earlier
    // values.
    project.CompareKind = kCompareInverterDefault;
    project.CompareSourceNames[0] = StationSourceName(station, stationWord);
}

void ApplyStationValues(ProjectData& project, const StationValues& values)
{
    // Every slot of every group is overwritten, not only the used rows.
    for (int g = 0; g < kGroupCount; ++g)
        for (int s = 0; s < kSlotsPerGroup; ++s) project.ParameterTable[g][s].Setting = values[g][s];
    project.LadderPage = false;
    project.CompareDocument = true;
    // Always tested as kind 1 against the current defaults, whatever CompareKind holds.
    MarkDifferingRows(project, kCompareInverterDefault);
    FinishComparison(project);
}

void FinishComparison(ProjectData& project)
{
    project.TablesLoaded = false;
    AssignText(project.ProjectTitle, "None", kFileNameLength);
    AssignText(project.ProjectFileName, "None.cmp", kFileNameLength);
    // The program chose that name, in whatever folder the project was: as after Read's rename,
    // the first Save confirms it through Save As before anything is written.
    project.NameChosenByProgram = true;
    // Marking the project modified and never saved makes a comparison count as unsaved work.
    project.ProjectModified = true;
    project.NeverSaved = true;
}

std::string ComparisonStatusModel(const ProjectData& project, std::string_view format)
{
    // Only the defaults of kind 3 belong to a model the user chose.
    constexpr int kNoModel = 0;
    // Kinds 1, 2 and anything else pass model code 0.
    return ModelStatusText(project.CompareKind == kCompareFilesDefault ? project.HorsepowerCode : kNoModel,
                           format);
}

} // namespace fv::parameters
