// Undo step names of the editing commands and the project-replacing commands.
#include "app/CommandSteps.h"

#include "app/CommandIds.h"

namespace fv::app {

// A command without a step of its own falls back to StepEdit; the second member is always left
// empty.
EditStep StepOfCommand(int id) {
  switch (id) {
    case CmClearProgram: return {StepClearProgram, {}};
    case CmClearComments: return {StepClearComments, {}};
    case CmStationTitle: return {StepStationTitle, {}};
    case CmPrintTitle: return {StepPrintTitle, {}};
    case CmSymbol: return {StepSymbol, {}};
    case CmReplace: return {StepReplace, {}};
    default: return {StepEdit, {}};
  }
}

bool ReplacesProject(int id) {
  switch (id) {
    case CmNew:
    case CmOpen:
    case CmRead:
    case CmCompareInverterDefault:
    case CmCompareFileFile:
    case CmCompareFilesDefault:
      return true;
    default:
      // The four recent-file items 890..893 replace the project too.
      return IsRecentFileCommand(id);
  }
}

}  // namespace fv::app
