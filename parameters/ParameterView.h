// The parameter page without the window: the five column texts of each listed row and the row
// cursor's navigation (top row, cursor row) by keys and scroll bar.
#pragma once

#include <array>
#include <string>

#include "project/ProjectData.h"

namespace fv::parameters {

struct ViewRow {
    int Group = 0;
    int Index = 0;
    std::string Description;  // <= 59
    std::string Code;         // <= 7
    std::string Range;        // <= 19
    std::string Default;      // <= 9
    std::string Setting;      // <= 9
};

using ViewTexts = std::array<ViewRow, kViewRowSlots>;

// Rows 0..ParameterRowCount-1 of the shown row list; slots past the count stay empty.
void BuildViewTexts(const ProjectData& project, bool stationLinked, ViewTexts& out);
// Rows the page lists (ParameterRowCount capped at the view's slots).
int ListedRowCount(const ProjectData& project);

// Top row and cursor row of a page of R rows over N listed rows. In a comparison the line steps
// always scroll and pin the cursor to the page edge.
struct Navigation {
    int Top = 0;
    int Cursor = 0;

    void LineUp(bool comparison);
    void LineDown(int rows, int count, bool comparison);
    void PageUp(int rows);
    void PageDown(int rows, int count);
    void Thumb(int position, int rows, int count);
    int Selected() const { return Top + Cursor; }
};

} // namespace fv::parameters
