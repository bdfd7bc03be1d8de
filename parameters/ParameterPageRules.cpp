// Parameter page transitions and entry rules.
#include "parameters/ParameterPageRules.h"

#include "project/ParameterTable.h"

namespace fv::parameters {

void AfterParametersRead(ProjectData& project, Navigation& view) {
  // The navigation is reset only when a comparison page is being left.
  if (project.CompareDocument) view = {};
  project.CompareDocument = false;
  // Every used row is listed again after a read.
  project.ParameterRowCount = kUsedRowCount;
  ApplyDefaults(project, false);
}

void AfterParametersLoaded(ProjectData& project) { ApplyDefaults(project, true); }

// 15-06 has its own not-editable text (6020); every other row uses 6019.
int NotEditableTextId(int group, int index) { return group == 15 && index == 6 ? 6020 : 6019; }

// Storing 0 into 15-06 sends no online write; every other entry does.
bool SendsOnlineWrite(int group, int index, std::int32_t value) { return !(group == 15 && index == 6 && value == 0); }

void StoreEnteredValue(ProjectData& project, int group, int index, std::int32_t value) {
  project.ParameterTable[static_cast<size_t>(group)][static_cast<size_t>(index)].Setting = value;
  project.ProjectModified = true;
}

}  // namespace fv::parameters
