// Comparisons of parameter sets without windows: marking the rows in which the sets differ, the
// value texts of the listed rows, the columns of the comparison page by kind, loading parameter
// files as sources (kinds 2 and 3), the station source of kind 1 and the common finish.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "project/ProjectData.h"
#include "project/RunState.h"

namespace fv::parameters {

enum CompareKindId : int {
    kCompareInverterDefault = 1,  // source 1 read from a station, against the defaults
    kCompareFileFile = 2,         // file 1 against file 2
    kCompareFilesDefault = 3,     // files 1..3 (those chosen) against the defaults
};

inline constexpr int kCompareSources = 3;
inline constexpr int kTextStation = 1047;        // "Station", for the kind-1 source name
inline constexpr int kTextModelStatus = 1025;    // "Model:%s"

// ---- marking ---------------------------------------------------------------------------------

// Walks the 156 table rows in table order and marks entry e of row list 1 when row e passes the
// kind's test (scaled integers, never texts); ParameterRowCount becomes the number marked. List
// 1 is first rewritten to the table order, so a source file whose row list is out of order or
// damaged can never make entry e name a row other than the one tested. An unknown kind marks
// nothing. Returns the count.
int MarkDifferingRows(ProjectData& project, int kind);

// ---- texts -----------------------------------------------------------------------------------

inline constexpr std::size_t kCompareValueWidth = 8;

struct CompareRow {
    int Group = -1;  // -1 for an empty slot
    int Index = -1;
    std::string Description;  // <= 59
    std::string Code;         // <= 7
    std::string Default;      // <= 9
    std::array<std::string, kCompareSources> Values{  // 8 characters each
        std::string(kCompareValueWidth, ' '), std::string(kCompareValueWidth, ' '),
        std::string(kCompareValueWidth, ' ')};
};

using CompareTexts = std::array<CompareRow, kViewRowSlots>;

// Slot i holds the i-th marked entry of row list 1 (entries 0..155); the setting, second and
// third value of every listed row are formatted whichever sources take part. Later slots are
// empty. Entries that name no table row are skipped.
void BuildCompareTexts(const ProjectData& project, CompareTexts& out);

// ---- columns of the comparison page ----------------------------------------------------------

struct CompareHeader {
    int X = 0;
    int TextId = 0;  // a string-table text, or 0: the name of Source
    int Source = 0;  // 1..3
    int Width = 0;   // room for the text from X to the cell's right edge
};

struct CompareColumn {
    int X = 0;
    int Source = 0;  // 0: the default text (red); 1..3: value k
};

struct CompareLayout {
    std::vector<int> Lines;                        // vertical lines, x
    std::vector<std::pair<int, int>> HeaderCells;  // grey cells, x from..to (y 10..36)
    std::vector<CompareHeader> Headers;            // all at y 15
    std::vector<CompareColumn> Columns;            // value columns of each row
};

// Columns by CompareKind. A kind a file brought from outside 1..3 shows the columns of kind 3
// (the default and every present source), so nothing the file holds is hidden or misread. The
// value columns are 180 pixels wide for kinds 1 and 2 and 90 for kind 3 (the table ends at 750).
// Given `textWidth` (the pixel width of a text in the header font), a source column whose file
// name does not fit grows to fit it, the columns right of it moving along, as far as the table's
// right edge may go (`right`) and then into the columns of sources not chosen (kind 3), which
// narrow to 20 pixels; a name that still does not fit is shortened where it is drawn.
CompareLayout LayoutOfComparison(const ProjectData& project,
                                 const std::function<int(const std::string&)>& textWidth = {}, int right = 750);
// The header's text: the whole name of its source (empty for a source not chosen).
std::string HeaderText(const ProjectData& project, const CompareHeader& header);

// ---- kinds 2 and 3: parameter files as sources -----------------------------------------------

// What the file dialogs chose. Nothing goes into the project before every chosen file was read,
// so a file that cannot be opened leaves the open project exactly as it was.
struct ComparisonRequest {
    int Kind = kCompareFileFile;  // 2 or 3
    std::array<std::string, kCompareSources> Names{};        // empty: source not chosen
    std::array<std::string, kCompareSources> Directories{};
    int ModelCode = kDefaultHorsepowerCode;  // kind 3: the defaults' model
    bool Base50Hz = false;                   // kind 3: the defaults' basis
};

// The path of source k (1..3): directory and name; just the name when there is no directory.
std::string SourcePath(const ComparisonRequest& request, int k);

struct ComparisonSources {
    std::array<std::vector<std::uint8_t>, kCompareSources> Bytes;
    std::array<bool, kCompareSources> Present{};
    int FailedSource = 0;  // 1..3: the first chosen file that could not be read
};

// Reads every chosen file whole, in order 1..3; false (and FailedSource) at the first that
// cannot be opened.
bool ReadComparisonSources(const ComparisonRequest& request, ComparisonSources& out);

// The project part of loading read sources: kind, names, directories, presence, each source's
// row list and values (with the version upgrade and corrections of the file reader), for kind 3
// the model, basis and defaults (keeping the values), the marking, and Finish. The caller has
// switched the document to the parameter page before.
void ApplyComparisonSources(ProjectData& project, RunState& run, const ComparisonRequest& request,
                            const ComparisonSources& sources);

// Both steps, for callers without windows. False when a file cannot be opened (nothing changed);
// failedPath names it.
bool LoadComparison(ProjectData& project, RunState& run, const ComparisonRequest& request,
                    std::string* failedPath = nullptr);

// ---- kind 1: a station against the defaults -------------------------------------------------

// The page kind kind 1 sets aside while the station is read, and gives back when the read
// fails or is cancelled.
struct PageKindMemo {
    bool LadderPage = false;
    bool CompareDocument = false;
};
PageKindMemo BeginStationRead(ProjectData& project);
void RestorePageKind(ProjectData& project, const PageKindMemo& memo);

// "Station_005" for station 5; stationWord is string 1047.
std::string StationSourceName(int station, std::string_view stationWord);

// After a successful read: kind 1 and the source name (the other names and the presence flags
// stay as they were).
void SetStationSource(ProjectData& project, int station, std::string_view stationWord);

// The values the read left in its staging area, 16 groups x 30 slots, scaled.
using StationValues = std::array<std::array<std::int32_t, kSlotsPerGroup>, kGroupCount>;

// The values become the settings, the page becomes the comparison, the rows differing from the
// defaults are marked, then Finish. The defaults are those the read set for the drive's model.
void ApplyStationValues(ProjectData& project, const StationValues& values);

// ---- finish ----------------------------------------------------------------------------------

// Every kind: "None"/"None.cmp", a name the program chose (the first Save confirms it through
// Save As), modified and never saved, tables not loaded.
void FinishComparison(ProjectData& project);

// The model field of the status bar after a comparison: kind 3 the model of the defaults, the
// others the unknown-model text. format is string 1025.
std::string ComparisonStatusModel(const ProjectData& project, std::string_view format);

} // namespace fv::parameters
