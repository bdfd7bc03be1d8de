// Program-changing operations on the open project, with the modified mark.
#include "ladder/LadderCommands.h"

namespace fv {

namespace {

// Passes the operation's result through and sets the modified mark only when it is true, so an
// insert or delete that changed nothing leaves the project unmarked.
bool Mark(ProjectData& project, bool changed) {
  if (changed) project.ProjectModified = true;
  return changed;
}

}  // namespace

bool InsertProgramLine(ProjectData& project, int display) {
  return Mark(project, project.Ladder.InsertProgramLine(display));
}

bool DeleteProgramLine(ProjectData& project, int display) {
  return Mark(project, project.Ladder.DeleteProgramLine(display));
}

bool InsertCommentLine(ProjectData& project, int display) {
  return Mark(project, project.Ladder.InsertCommentLine(display));
}

bool DeleteCommentLine(ProjectData& project, int display) {
  return Mark(project, project.Ladder.DeleteCommentLine(display));
}

// Unlike the line operations, this marks the project modified even when the program was already
// empty. The junctions are rebuilt after the clear so they match the emptied cells.
void ClearProgram(ProjectData& project) {
  project.Ladder.ClearProgram();
  project.Ladder.RebuildJunctions();
  project.ProjectModified = true;
}

void ClearComments(ProjectData& project) {
  project.Ladder.ClearComments();
  project.Ladder.RebuildJunctions();
  project.ProjectModified = true;
}

}  // namespace fv
