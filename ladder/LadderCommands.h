// The program-changing operations as the editor and the menu run them on the open project: each
// marks the project modified when it changed something and leaves the junctions rebuilt.
#pragma once

#include "project/ProjectData.h"

namespace fv {

bool InsertProgramLine(ProjectData& project, int display);
bool DeleteProgramLine(ProjectData& project, int display);
bool InsertCommentLine(ProjectData& project, int display);
bool DeleteCommentLine(ProjectData& project, int display);
// Edit > Clear Program: cells, flags, the five function-block tables, then Clear Comments.
void ClearProgram(ProjectData& project);
// Edit > Clear Comments. The caller then tells the view (NotifyResetView) and an open preview
// (PreviewRecalc).
void ClearComments(ProjectData& project);

}  // namespace fv
