// Column texts of the parameter page and its row navigation.
#include "parameters/ParameterView.h"

#include <algorithm>

#include "project/ParameterTable.h"

namespace fv::parameters {

// The count is clamped into 0..kViewRowSlots, so a negative ParameterRowCount lists nothing and a
// larger one lists only as many rows as the view has slots.
int ListedRowCount(const ProjectData& project)
{
    return std::clamp(project.ParameterRowCount, 0, kViewRowSlots);
}

void BuildViewTexts(const ProjectData& project, bool stationLinked, ViewTexts& out)
{
    // Every slot is cleared first, so slots past the count and rows skipped below keep empty
    // texts.
    out = {};
    const int count = ListedRowCount(project);
    for (int r = 0; r < count && r < kRowListCapacity; ++r) {
        const ParameterRow& row = project.ParameterRowList[0][static_cast<std::size_t>(r)];
        const int group = row.Group();
        const int index = row.Index();
        // A row whose group or index falls outside the table is skipped and its slot stays empty,
        // while later rows still fill their own slots.
        if (group < 0 || group >= kGroupCount || index < 0 || index >= kSlotsPerGroup) continue;
        const ParameterRecord& rec = project.ParameterTable[group][index];
        ViewRow& v = out[static_cast<std::size_t>(r)];
        v.Group = group;
        v.Index = index;
        v.Description = CapText(rec.Description, kDescriptionLength);
        v.Code = CapText(rec.Code, kCodeTextLength);
        v.Range = CapText(rec.Range, kRangeTextLength);
        v.Default = CapText(rec.DefaultText, kDefaultTextLength);
        // The setting's text depends on whether a station is linked, and it is capped to the width
        // of the default column.
        v.Setting = CapText(FormatSettingText(group, index, rec.Setting, stationLinked),
                            kDefaultTextLength);
    }
}

void Navigation::LineUp(bool comparison)
{
    // With Top 5 and Cursor 0, the cursor drops to -1, so it is pinned to 0 and Top becomes 4. In
    // a comparison every step takes this branch.
    if (--Cursor < 0 || comparison) {
        Cursor = 0;
        if (Top > 0) --Top;
    }
}

void Navigation::LineDown(int rows, int count, bool comparison)
{
    // With rows 10, count 30, Top 20 and Cursor 9, the cursor reaches 10, so it is pinned to 9.
    // Top stays 20 because 20 is not below 30 - 10.
    if (++Cursor > rows - 1 || comparison) {
        Cursor = rows - 1;
        if (Top < count - rows) ++Top;
    }
}

void Navigation::PageUp(int rows)
{
    for (int i = 0; i < rows; ++i) {
        if (Top == 0) {
            Cursor = 0;
            return;
        }
        --Top;
    }
}

void Navigation::PageDown(int rows, int count)
{
    for (int i = 0; i < rows; ++i) {
        // Top moves one row at a time, at most one page. The cursor only jumps to the last page
        // row once the list can scroll no further.
        if (Top >= count - rows) {
            Cursor = rows - 1;
            return;
        }
        ++Top;
    }
}

void Navigation::Thumb(int position, int rows, int count)
{
    // With position 25, Cursor 3, rows 10 and count 30, Top is 22 and is capped to 20, then Cursor
    // becomes 5. When count is less than rows, a negative Top is raised to 0.
    Top = position - Cursor;
    if (Top > count - rows) Top = count - rows;
    if (Top < 1) Top = 0;
    Cursor = position - Top;
}

} // namespace fv::parameters
