// What a command means for the undo history: the step name of a command that edits the
// project, and the commands that replace the project (their history starts anew).
#pragma once

#include "project/UndoHistory.h"

namespace fv::app {

// The step a command's edit is called when nothing inside named it (text 0 for none).
EditStep StepOfCommand(int id);

// New, Open, the recent files, Read and the three comparisons.
bool ReplacesProject(int id);

}  // namespace fv::app
