// Starting a new project in place and re-initialising the document tables of the open project.
#pragma once

#include "project/ProjectData.h"
#include "project/RunState.h"

namespace fv {

// New: the kind comes from LadderPage and CompareDocument as the caller set them. The print range
// (1..40) belongs to the print settings and is reset by the caller.
void ResetForNew(ProjectData& project, RunState& run);

// Clears the ladder and the parameter images and row lists, refills row list 1 and applies the
// defaults for the current model (settings included). Does nothing while TablesLoaded, so a
// freshly loaded file survives the document window's re-initialisation.
void ReinitialiseDocumentTables(ProjectData& project);

} // namespace fv
